"""Writing icon files: the game's own one-image icon (32 x 32 pixels, 16 colours), and
the many-size true-colour icon Explorer shows for the program."""
import struct

import pngfile

_DIRECTORY = "<HHH"
_ENTRY = "<BBBBHHII"


def _file(images):
    """An icon file of (width, height, colours, bits per pixel, image bytes) entries."""
    at = struct.calcsize(_DIRECTORY) + struct.calcsize(_ENTRY) * len(images)
    head = struct.pack(_DIRECTORY, 0, 1, len(images))
    body = b""
    for width, height, colours, bits, image in images:
        # A side of 256 is written as 0.
        head += struct.pack(_ENTRY, width % 256, height % 256, colours, 0, 1, bits, len(image), at + len(body))
        body += image
    return head + body


def _mask(rows, width, transparent):
    """The transparency mask, bottom-up, each row padded to 32 bits."""
    mask = b""
    for row in reversed(rows):
        bits = bytearray((width + 31) // 32 * 4)
        for x, clear in enumerate(transparent(row)):
            if clear:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return mask


def encode(rows, table, transparent=0):
    """32 x 32 index rows of a 16-colour table: the colour image followed by its
    transparency mask, both bottom-up."""
    size = len(rows)
    if size != 32 or len(table) != 16:
        raise ValueError("icon: 32 x 32 pixels and 16 colours")
    colour = b"".join(bytes((row[x] << 4) | row[x + 1] for x in range(0, size, 2)) for row in reversed(rows))
    mask = _mask(rows, size, lambda row: (index == transparent for index in row))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in table)
    # The height counts the colour image and the mask together.
    info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return _file([(size, size, 16, 4, info + colours + colour + mask)])


def encode_true_colour(pictures):
    """Square RGBA pictures, each (side, rows), smallest first: 32-bit images with their
    alpha (and a mask for systems that ignore it), the 256-pixel one as a PNG, as the
    shell reads it since Windows Vista and as it keeps the file small."""
    images = []
    for side, rows in pictures:
        if side == 256:
            images.append((side, side, 0, 32, pngfile.encode_rgb(side, side, rows, alpha=True)))
            continue
        # Rows of RGBA become bottom-up rows of BGRA.
        colour = b"".join(bytes(b for x in range(0, len(row), 4) for b in (row[x + 2], row[x + 1], row[x], row[x + 3]))
                          for row in reversed(rows))
        mask = _mask(rows, side, lambda row: (row[x + 3] < 128 for x in range(0, len(row), 4)))
        info = struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
        images.append((side, side, 0, 32, info + colour + mask))
    return _file(images)
