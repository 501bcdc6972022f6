"""Makes every picture of the game from the drawings in this folder.

    python3 tools/art/make_art.py OUTPUT_ROOT

writes, under OUTPUT_ROOT: resources/bitmaps/*.bmp (the embedded bitmaps),
resources/gorvix.ico (the game's icon), resources/gorvix-explorer.ico (the Windows
program's icon in every size Explorer shows), resources/icons/gorvix-<size>.png (the
desktop's and the page's icons), resource/background.bmp and docs/art-sheet.png (the
contact sheet). The same drawings and tools give the same
bytes every time.
"""
import multiprocessing
import os
import sys

import bmpfile
import contact_sheet
import icofile
import pngfile
from catalogue import BACKGROUND, BACKGROUND_SIZE, SCREEN_SIZE, SCREENS, SPRITES
from palette import RAMPS, TABLE
from quantise import Blender, Quantiser, holes, mirror
from render import Renderer

# The icon's own 16 colours: transparent black, then the dragon's shades.
ICON_TABLE = ([(0, 0, 0)] + RAMPS["dragon"] + RAMPS["horn"][1:] + [RAMPS["fire"][5], RAMPS["fire"][8]]
              + [RAMPS["belly"][2], RAMPS["grey"][0]])

# The sides of the true-colour icons: the desktop's icon theme sizes (the page's manifest
# takes 192 and 512), and those of them Explorer's icon holds.
ICON_SIZES = (16, 24, 32, 48, 64, 128, 192, 256, 512)
EXPLORER_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def write(root, path, data):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def quantise(task):
    """Index rows for rendered pictures of one kind; the frames of one drawing go
    together, as they share their colours."""
    kind, pictures, *top = task
    if kind == "sprites":
        quantiser = Quantiser()
        return [quantiser.image(rows) for rows in pictures]
    if kind == "icon":
        return Quantiser(ICON_TABLE).image(pictures)
    # The screens and the background are drawn without a colour key: black is just black there.
    if kind == "screens":
        quantiser = Quantiser(reserved=())
        return [quantiser.image(rows, opaque=True) for rows in pictures]
    return Blender(reserved=()).image(pictures, top=top[0])


def check_size(what, image, width, height):
    if (image[0], image[1]) != (width, height):
        raise SystemExit(f"{what}: drawn {image[0]} x {image[1]}, must be {width} x {height}")


def main(root):
    renderer = Renderer()
    sprite_jobs = [renderer.add(s.drawing, s.frame) for s in SPRITES]
    screen_jobs = [renderer.add(s.drawing) for s in SCREENS]
    background_job = renderer.add(BACKGROUND)
    icon_job = renderer.add("icon.svg", width=32, height=32)
    icon_size_jobs = {side: renderer.add("icon.svg", width=side, height=side) for side in ICON_SIZES}
    images = renderer.run()

    # The background, by far the largest, is shared out in bands of rows.
    band = BACKGROUND_SIZE[1] // 6
    background_rows = images[background_job][2]
    tasks = [("background", background_rows[top:top + band], top) for top in range(0, len(background_rows), band)]
    bands = len(tasks)
    drawings = sorted({s.drawing for s in SPRITES})
    tasks += [("sprites", [images[job][2] for s, job in zip(SPRITES, sprite_jobs) if s.drawing == drawing])
              for drawing in drawings]
    tasks += [("screens", [images[job][2] for job in screen_jobs]), ("icon", images[icon_job][2])]
    with multiprocessing.Pool(4) as pool:
        results = pool.map(quantise, tasks, chunksize=1)
    background = [row for rows in results[:bands] for row in rows]
    by_drawing = dict(zip(drawings, results[bands:bands + len(drawings)]))
    indexed = [by_drawing[s.drawing].pop(0) for s in SPRITES] + results[-2]
    icon = results[-1]

    pictures = {}
    for sprite, job, rows in zip(SPRITES, sprite_jobs, indexed):
        check_size(sprite.name, images[job], sprite.width, sprite.height)
        if sprite.mirrored:
            rows = mirror(rows)
        inside = [] if sprite.holes else holes(rows)
        if inside:
            raise SystemExit(f"{sprite.name}: transparent pixels inside the figure at {inside[:8]}")
        pictures[sprite.id] = rows
        write(root, f"resources/bitmaps/{sprite.name}.bmp", bmpfile.encode(sprite.width, sprite.height, rows, TABLE))
    for screen, job, rows in zip(SCREENS, screen_jobs, indexed[len(SPRITES):]):
        check_size(screen.name, images[job], *SCREEN_SIZE)
        pictures[screen.id] = rows
        write(root, f"resources/bitmaps/{screen.name}.bmp", bmpfile.encode(*SCREEN_SIZE, rows, TABLE))
    check_size("background", images[background_job], *BACKGROUND_SIZE)
    write(root, "resource/background.bmp", bmpfile.encode(*BACKGROUND_SIZE, background, TABLE))

    write(root, "resources/gorvix.ico", icofile.encode(icon, ICON_TABLE))
    sized = {side: images[job][2] for side, job in icon_size_jobs.items()}
    for side, rows in sized.items():
        check_size(f"gorvix-{side}.png", images[icon_size_jobs[side]], side, side)
        write(root, f"resources/icons/gorvix-{side}.png", pngfile.encode_rgb(side, side, rows, alpha=True))
    write(root, "resources/gorvix-explorer.ico",
          icofile.encode_true_colour([(side, sized[side]) for side in EXPLORER_ICON_SIZES]))

    sheet = contact_sheet.make(pictures, background, icon, ICON_TABLE, sized)
    write(root, "docs/art-sheet.png", sheet)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    main(sys.argv[1])
