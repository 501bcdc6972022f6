"""The one colour table every bitmap of the game carries, and the screen palette.

Entries 0 to 9 and 246 to 255 are the twenty standard Windows system colours (0 black,
255 white). Between them: a 5-level colour cube (without the colours the system entries
already hold), then the shades the pictures are painted in. Pure black appears only at
entry 0, because black is the transparent colour of every sprite.
"""

SYSTEM_LOW = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128),
    (128, 0, 128), (0, 128, 128), (192, 192, 192), (192, 220, 192), (166, 202, 240),
]
SYSTEM_HIGH = [
    (255, 251, 240), (160, 160, 164), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

TRANSPARENT_INDEX = 0

CUBE_LEVELS = (0, 64, 128, 192, 255)

# The painters' ramps, darkest first. Outlines use the darkest shade of each ramp:
# dark, but never black, so they stay visible where black would vanish.
RAMPS = {
    "grey": [(22, 22, 26), (40, 40, 46), (56, 56, 62), (84, 84, 90), (104, 104, 110),
             (144, 144, 150), (170, 170, 176), (214, 214, 218), (236, 236, 238)],
    "dragon": [(52, 10, 10), (80, 16, 14), (110, 22, 18), (140, 28, 22), (170, 38, 26),
               (198, 52, 32), (222, 74, 42), (240, 110, 66), (250, 154, 108)],
    "belly": [(150, 80, 34), (196, 122, 48), (226, 166, 74), (244, 206, 122), (252, 232, 172)],
    "horn": [(120, 100, 70), (178, 160, 120), (228, 218, 186)],
    "armour": [(12, 38, 18), (20, 60, 28), (30, 88, 38), (42, 118, 48), (64, 150, 62),
               (100, 186, 84), (150, 218, 124), (206, 242, 176)],
    "fire": [(118, 22, 8), (168, 38, 10), (208, 66, 14), (236, 104, 18), (250, 146, 30),
             (255, 186, 48), (255, 218, 88), (255, 240, 150), (255, 252, 220)],
    "steel": [(44, 50, 62), (72, 82, 98), (106, 118, 136), (148, 160, 178), (196, 206, 220),
              (232, 238, 246)],
    "walker": [(34, 14, 44), (58, 24, 76), (84, 38, 108), (114, 56, 140), (146, 84, 170),
               (180, 122, 200), (214, 170, 228)],
    "maw": [(72, 8, 24), (128, 24, 46), (186, 56, 80), (232, 112, 132)],
    "wasp": [(44, 30, 8), (86, 62, 14), (134, 100, 20), (184, 144, 28), (226, 190, 48),
             (246, 226, 120)],
    "wing": [(118, 150, 170), (156, 190, 208), (194, 222, 236), (228, 244, 252)],
    # The sky, from the top of the screen down to the horizon: the key colours of the
    # gradient in background.svg and the shades between them, close enough to blend.
    "sky": None,
    "mountain": [(40, 44, 84), (54, 60, 104), (70, 78, 124), (90, 100, 146), (114, 124, 166)],
    "hill": [(28, 50, 48), (36, 66, 58), (46, 84, 68), (60, 102, 78), (78, 122, 90)],
    "grass": [(24, 44, 20), (36, 62, 26), (50, 80, 32), (66, 100, 40), (86, 120, 50),
              (110, 140, 64)],
    "road": [(58, 46, 36), (82, 66, 50), (108, 90, 68), (136, 116, 88), (162, 142, 110),
             (188, 170, 136)],
    "earth": [(40, 28, 20), (62, 44, 30), (88, 62, 42), (116, 84, 56)],
}


SKY_KEYS = [(14, 18, 52), (32, 48, 104), (62, 96, 158), (122, 156, 200), (204, 202, 206), (240, 200, 160)]
SKY_STEPS = 6  # shades from one key colour to the next


def _gradient(keys, steps):
    shades = []
    for a, b in zip(keys, keys[1:]):
        for i in range(steps):
            shades.append(tuple(round(a[k] + (b[k] - a[k]) * i / steps) for k in range(3)))
    return shades + [keys[-1]]


RAMPS["sky"] = _gradient(SKY_KEYS, SKY_STEPS)


def _table():
    system = set(SYSTEM_LOW) | set(SYSTEM_HIGH)
    middle = []
    for r in CUBE_LEVELS:
        for g in CUBE_LEVELS:
            for b in CUBE_LEVELS:
                if (r, g, b) not in system:
                    middle.append((r, g, b))
    for shades in RAMPS.values():
        middle.extend(shades)
    free = 256 - len(SYSTEM_LOW) - len(SYSTEM_HIGH)
    if len(middle) > free:
        raise ValueError(f"palette: {len(middle)} colours for {free} entries")
    # Entries left over repeat no colour: a fine grey ramp between the cube's greys.
    level = 8
    while len(middle) < free:
        grey = (level, level, level)
        if grey not in middle and grey not in system:
            middle.append(grey)
        level += 8
    table = SYSTEM_LOW + middle + SYSTEM_HIGH
    if len(set(table)) != 256:
        raise ValueError("palette: a colour appears twice")
    return table


TABLE = _table()


def ramp(name, shade):
    """The colour of one shade of a ramp, as the SVG sources write it."""
    r, g, b = RAMPS[name][shade]
    return f"#{r:02x}{g:02x}{b:02x}"
