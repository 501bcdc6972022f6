"""The contact sheet for reviewing the art: every picture at 1x and 3x on the
playfield background where the game shows it, with its resource id."""
import base64
import os
import subprocess
import tempfile

import pngfile
from catalogue import PLACES, SCREENS, SPRITES
from palette import TABLE, TRANSPARENT_INDEX

MARGIN = 16
LABEL = 16
SHEET_WIDTH = 1900


def _over_background(rows, background, left, top, pad):
    """The picture drawn with its black keyed out, on the background around its place."""
    height, width = len(rows), len(rows[0])
    x0, y0 = left - pad, top - pad
    tile = [bytearray(background[y][x0:x0 + width + 2 * pad]) for y in range(y0, y0 + height + 2 * pad)]
    for y, row in enumerate(rows):
        for x, index in enumerate(row):
            if index != TRANSPARENT_INDEX:
                tile[y + pad][x + pad] = index
    return tile


# A moment of play for the sheet: (id, left, top), drawn in this order as the game does.
SCENE = [(138, 330, 100), (141, 380, 200), (118, 470, 300), (117, 250, 340), (120, 170, 450),
         (129, 560, 450), (124, 400, 400), (133, 600, 440), (125, 394, 442)]


def _scene(pictures, background):
    """The playfield as the game paints it: the background, black side strips and an
    empty status panel, with sprites drawn through their colour key."""
    frame = [bytearray(row) for row in background]
    for y in range(100, 500):
        frame[y][0:100] = bytes(100)
        frame[y][700:800] = bytes(100)
    for y in range(500, 580):
        frame[y][:] = bytes(800)
    for id, left, top in SCENE:
        for y, row in enumerate(pictures[id]):
            for x, index in enumerate(row):
                if index != TRANSPARENT_INDEX:
                    frame[top + y][left + x] = index
    return frame


def _scaled(rows, factor):
    out = []
    for row in rows:
        line = bytearray(b for b in row for _ in range(factor))
        out.extend(bytearray(line) for _ in range(factor))
    return out


def _png_uri(rows, table):
    """Index rows with their table, or RGBA rows when the table is None."""
    if table is None:
        data = pngfile.encode_rgb(len(rows[0]) // 4, len(rows), rows, alpha=True)
    else:
        data = pngfile.encode_indexed(len(rows[0]), len(rows), rows, table)
    return "data:image/png;base64," + base64.b64encode(data).decode()


class _Layout:
    def __init__(self):
        self.x, self.y, self.line = MARGIN, MARGIN, 0
        self.parts = []

    def heading(self, text):
        self.newline()
        self.parts.append(f'<text x="{MARGIN}" y="{self.y + 18}" font-size="18" font-weight="bold">{text}</text>')
        self.y += 28

    def newline(self):
        if self.line:
            self.x, self.y, self.line = MARGIN, self.y + self.line + MARGIN, 0

    def place(self, images, label):
        """Images side by side (each rows and table), the label under them."""
        widths = [len(rows[0]) // (4 if table is None else 1) for rows, table in images]
        width = sum(widths) + MARGIN * (len(images) - 1)
        height = max(len(rows) for rows, _ in images) + LABEL
        if self.x + width > SHEET_WIDTH - MARGIN:
            self.newline()
        x = self.x
        for (rows, table), w in zip(images, widths):
            self.parts.append(f'<image x="{x}" y="{self.y}" width="{w}" height="{len(rows)}" '
                              f'xlink:href="{_png_uri(rows, table)}"/>')
            x += w + MARGIN
        self.parts.append(f'<text x="{self.x}" y="{self.y + height - 3}" font-size="13">{label}</text>')
        self.x += width + 2 * MARGIN
        self.line = max(self.line, height)


def make(pictures, background, icon, icon_table, icon_sizes):
    layout = _Layout()
    family = None
    for sprite in SPRITES:
        kind = sprite.name.split("_")[0]
        if kind != family:
            layout.heading(kind)
            family = kind
        left, top = PLACES[kind]
        tile = _over_background(pictures[sprite.id], background, left, top, 6)
        layout.place([(tile, TABLE), (_scaled(tile, 3), TABLE)], f"{sprite.id} {sprite.name}")
    layout.heading("screens")
    for screen in SCREENS:
        tile = _over_background(pictures[screen.id], background, 250, 200, 6)
        layout.place([(tile, TABLE)], f"{screen.id} {screen.name}")
    for screen in SCREENS:
        layout.place([(_scaled(pictures[screen.id], 3), TABLE)], f"{screen.id} {screen.name} at 3x")
    layout.heading("a moment of play, and the intro screen over the background")
    layout.place([(_scene(pictures, background), TABLE)], "in play")
    intro = [bytearray(row) for row in background]
    for y, row in enumerate(pictures[SCREENS[-1].id]):
        intro[200 + y][250:550] = row
    layout.place([(intro, TABLE)], "intro")
    layout.heading("background and icon")
    layout.place([(background, TABLE)], "resource/background.bmp")
    # The icon's entry 0 is shown as the transparency its mask makes of it.
    def masked(rows):
        return [bytearray(b for i in row for b in tuple(icon_table[i]) + ((255,) if i else (0,))) for row in rows]
    layout.place([(masked(icon), None), (masked(_scaled(icon, 3)), None)], "111 icon")
    # The true-colour icons up to 128 px at 1x, where their small sizes must still read.
    layout.place([(rows, None) for side, rows in icon_sizes.items() if side <= 128], "resources/icons 16-128 px")
    layout.newline()
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{SHEET_WIDTH}" height="{layout.y}">'
           f'<rect width="100%" height="100%" fill="#d6d6da"/>'
           f'<g font-family="DejaVu Sans" fill="#16161a">{"".join(layout.parts)}</g></svg>')
    with tempfile.TemporaryDirectory(prefix="gorvix-sheet-") as work:
        source = os.path.join(work, "sheet.svg")
        with open(source, "w") as f:
            f.write(svg)
        return subprocess.run(["rsvg-convert", source], check=True, capture_output=True).stdout
