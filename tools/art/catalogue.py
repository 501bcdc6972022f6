"""Every picture the game embeds: resource id, file name, drawing and frame.

A drawing with several frames holds each frame's parts in groups of class "frame"
and of the frame's own class; the frame is chosen by a stylesheet at rendering time.
Frames facing right are the left-facing frames mirrored pixel for pixel, so both
directions match exactly; the light falls from above, which mirroring keeps.
"""
from dataclasses import dataclass


@dataclass(frozen=True)
class Sprite:
    id: int
    name: str
    drawing: str
    frame: str
    width: int
    height: int
    mirrored: bool = False
    # Black inside the figure, where the playfield is meant to show through.
    holes: bool = False


SPRITES = [
    Sprite(118, "missile_left", "missile.svg", "", 20, 29),
    Sprite(117, "missile_right", "missile.svg", "", 20, 29, mirrored=True),
    Sprite(141, "bomb", "bomb.svg", "", 30, 28),
    Sprite(120, "walker_left_shut", "walker.svg", "shut", 60, 48),
    Sprite(119, "walker_left_open", "walker.svg", "open", 60, 48),
    Sprite(130, "walker_right_shut", "walker.svg", "shut", 60, 48, mirrored=True),
    Sprite(129, "walker_right_open", "walker.svg", "open", 60, 48, mirrored=True),
    Sprite(138, "boss_wings_up", "boss.svg", "up", 112, 75),
    Sprite(137, "boss_wings_down", "boss.svg", "down", 112, 75),
    Sprite(124, "dragon_left_1", "dragon.svg", "step1", 100, 80),
    Sprite(122, "dragon_left_2", "dragon.svg", "step2", 100, 80),
    Sprite(123, "dragon_right_1", "dragon.svg", "step1", 100, 80, mirrored=True),
    Sprite(121, "dragon_right_2", "dragon.svg", "step2", 100, 80, mirrored=True),
    Sprite(128, "flame_1", "flame.svg", "f1", 32, 43),
    Sprite(126, "flame_2", "flame.svg", "f2", 32, 43),
    Sprite(127, "flame_3", "flame.svg", "f3", 32, 43),
    Sprite(125, "flame_4", "flame.svg", "f4", 32, 43),
    Sprite(136, "explosion_1", "explosion.svg", "e1", 58, 52),
    Sprite(132, "explosion_2", "explosion.svg", "e2", 58, 52),
    Sprite(133, "explosion_3", "explosion.svg", "e3", 58, 52, holes=True),
    Sprite(134, "explosion_4", "explosion.svg", "e4", 58, 52, holes=True),
    Sprite(135, "explosion_5", "explosion.svg", "e5", 58, 52, holes=True),
    Sprite(131, "explosion_6", "explosion.svg", "e6", 58, 52, holes=True),
]


@dataclass(frozen=True)
class Screen:
    id: int
    name: str
    drawing: str


SCREENS = [
    Screen(106, "game_over", "game_over.svg"),
    Screen(142, "next_level", "next_level.svg"),
    Screen(143, "victory", "victory.svg"),
    Screen(144, "intro", "intro.svg"),
]
SCREEN_SIZE = (300, 200)

BACKGROUND = "background.svg"
BACKGROUND_SIZE = (800, 600)

# Where each kind of sprite is seen in play (top-left corner), for the contact sheet.
PLACES = {
    "missile": (300, 250), "bomb": (340, 200), "walker": (300, 450), "boss": (300, 100),
    "dragon": (400, 400), "flame": (394, 442), "explosion": (300, 440),
}
