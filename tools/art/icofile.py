"""Writing a one-image icon file: 32 x 32 pixels, 4 bits per pixel (16 colours),
the colour image followed by its transparency mask, both bottom-up."""
import struct


def encode(rows, table, transparent=0):
    size = len(rows)
    if size != 32 or len(table) != 16:
        raise ValueError("icon: 32 x 32 pixels and 16 colours")
    colour = b""
    mask = b""
    for row in reversed(rows):
        colour += bytes((row[x] << 4) | row[x + 1] for x in range(0, size, 2))
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (1 if row[x] == transparent else 0)
        mask += struct.pack(">I", bits)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in table)
    # The height counts the colour image and the mask together.
    info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = info + colours + colour + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image
