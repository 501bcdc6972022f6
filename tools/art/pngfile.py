"""Reading the PNG files rsvg-convert writes and writing our own, with the standard library only."""
import struct
import subprocess
import zlib


def _chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def read_rgba(path):
    """Returns (width, height, rows) with rows a list of bytes of RGBA pixels.

    ImageMagick unpacks the file; rsvg-convert writes plain 8-bit RGBA, so nothing is lost."""
    with open(path, "rb") as f:
        data = f.read()
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
            break
    raw = subprocess.run(["convert", path, "-depth", "8", "RGBA:-"], check=True, capture_output=True).stdout
    stride = 4 * width
    if len(raw) != stride * height:
        raise ValueError(f"{path}: {len(raw)} bytes of pixels for {width} x {height}")
    return width, height, [raw[y * stride:(y + 1) * stride] for y in range(height)]


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def encode_rgb(width, height, rows, alpha=False):
    """A PNG of 8-bit RGB (or RGBA) rows; no time or text chunks, so equal pictures give equal bytes."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))


def encode_indexed(width, height, rows, table):
    """A palette PNG of 8-bit index rows and a table of (r, g, b)."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    plte = b"".join(bytes(rgb) for rgb in table)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"PLTE", plte)
            + _chunk(b"IDAT", zlib.compress(raw, 6)) + _chunk(b"IEND", b""))
