"""Writing 8-bit Windows bitmaps: a 14-byte file header, a 40-byte BITMAPINFOHEADER,
the full 256-entry colour table, and the rows bottom-up, each padded to four bytes."""
import struct


def encode(width, height, rows, table):
    stride = (width + 3) & ~3
    pixels = b"".join(bytes(row) + b"\x00" * (stride - width) for row in reversed(rows))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in table)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info) + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + colours + pixels


def decode(data):
    """(width, height, top-down index rows, table) of a file that encode wrote."""
    width, height = struct.unpack_from("<ii", data, 18)
    offset = struct.unpack_from("<I", data, 10)[0]
    table = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(256)]
    stride = (width + 3) & ~3
    rows = [bytearray(data[offset + y * stride:offset + y * stride + width]) for y in range(height)]
    return width, height, list(reversed(rows)), table
