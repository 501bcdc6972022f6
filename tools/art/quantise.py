"""Maps rendered RGBA pixels onto the shared colour table.

A sprite pixel less than half covered becomes entry 0, black, the transparent colour;
every other sprite pixel takes the nearest colour of the table other than black, so a
figure never gets a black pixel that the game would punch through. Sprites are never
dithered; the background may blend (see Blender).
"""
import array
import heapq

from palette import TABLE, TRANSPARENT_INDEX as TRANSPARENT


def _distance(a, b):
    # Weighted by the mean red, a cheap approximation of how different two colours look.
    mean_red = (a[0] + b[0]) / 2
    dr, dg, db = a[0] - b[0], a[1] - b[1], a[2] - b[2]
    return (2 + mean_red / 256) * dr * dr + 4 * dg * dg + (2 + (255 - mean_red) / 256) * db * db


class Quantiser:
    def __init__(self, table=TABLE, reserved=(TRANSPARENT,)):
        self.table = table
        self.entries = [(i,) + tuple(table[i]) for i in range(len(table)) if i not in reserved]
        self.cache = {}

    def distances(self, rgb):
        """(distance, index) of every usable entry; _distance written out, for speed."""
        r, g, b = rgb
        return (((2 + (r + pr) / 512) * (r - pr) ** 2 + 4 * (g - pg) ** 2
                 + (2 + (255 - (r + pr) / 2) / 256) * (b - pb) ** 2, i) for i, pr, pg, pb in self.entries)

    def nearest(self, rgb):
        found = self.cache.get(rgb)
        if found is None:
            found = self.cache[rgb] = min(self.distances(rgb))[1]
        return found

    def image(self, rows, opaque=False):
        """Index rows from RGBA rows; with opaque, coverage is ignored (screens, background)."""
        out = []
        pixels = {}
        for row in rows:
            words = array.array("I")
            words.frombytes(bytes(row))
            line = bytearray(len(words))
            for x, word in enumerate(words):
                index = pixels.get(word)
                if index is None:
                    r, g, b, a = word.to_bytes(4, "little")
                    index = TRANSPARENT if not opaque and a < 128 else self.nearest((r, g, b))
                    pixels[word] = index
                line[x] = index
            out.append(line)
        return out


# A 4 x 4 ordered-dither matrix, as thresholds in [0, 1).
BAYER = [[(v + 0.5) / 16 for v in row] for row in ((0, 8, 2, 10), (12, 4, 14, 6), (3, 11, 1, 9), (15, 7, 13, 5))]


class Blender(Quantiser):
    """Smooth gradients for the opaque background: a colour lying between two entries of
    the table is drawn as an ordered pattern of the two, in the proportion it lies between
    them. A colour of the table itself, or one far from any line between two entries,
    stays a single flat colour, so no stray colour is ever scattered into the picture."""

    TOLERANCE = 40.0  # how far (in the distance measure) a colour may lie off the line
    PARTNERS = 16  # the partner is looked for among this many nearest entries

    def blend(self, rgb):
        """(nearest entry, partner entry, share of the partner)."""
        ranked = heapq.nsmallest(self.PARTNERS, self.distances(rgb))
        first = ranked[0][1]
        a = self.table[first]
        # The partner is the nearest other entry on the far side of the colour.
        for _, second in ranked[1:]:
            b = self.table[second]
            d = [b[k] - a[k] for k in range(3)]
            t = sum((rgb[k] - a[k]) * d[k] for k in range(3)) / sum(v * v for v in d)
            if 0.0 < t < 1.0:
                if _distance(rgb, tuple(a[k] + t * d[k] for k in range(3))) < self.TOLERANCE:
                    return first, second, t
                break
        return first, first, 0.0

    def image(self, rows, opaque=True, top=0):
        """Index rows; top is the picture row the first of them is, for the pattern."""
        out = []
        blends = {}
        for y, row in enumerate(rows, top):
            words = array.array("I")
            words.frombytes(bytes(row))
            thresholds = BAYER[y % 4]
            line = bytearray(len(words))
            for x, word in enumerate(words):
                found = blends.get(word)
                if found is None:
                    found = blends[word] = self.blend(tuple(word.to_bytes(4, "little")[:3]))
                first, second, t = found
                line[x] = second if thresholds[x % 4] < t else first
            out.append(line)
        return out


def mirror(rows):
    return [bytearray(reversed(row)) for row in rows]


def holes(rows):
    """The transparent pixels (x, y) that no path of transparent pixels joins to the edge."""
    height, width = len(rows), len(rows[0])
    seen = [[False] * width for _ in range(height)]
    todo = [(x, y) for y in range(height) for x in range(width)
            if (x in (0, width - 1) or y in (0, height - 1)) and rows[y][x] == TRANSPARENT]
    for x, y in todo:
        seen[y][x] = True
    while todo:
        x, y = todo.pop()
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < width and 0 <= ny < height and not seen[ny][nx] and rows[ny][nx] == TRANSPARENT:
                seen[ny][nx] = True
                todo.append((nx, ny))
    return [(x, y) for y in range(height) for x in range(width) if rows[y][x] == TRANSPARENT and not seen[y][x]]
