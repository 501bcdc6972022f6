"""End-to-end tests of the real program: Xvfb, a window manager, xdotool and screenshots."""
import argparse
import array
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Display, Game, game_workdir  # noqa: E402

ARGS = None

# The launcher dialog, in dialog units (232 x 195), where the tests click.
DIALOG_W, DIALOG_H = 232.0, 195.0
NAME_EDIT = (69 + 40, 52 + 7)
EXIT_BUTTON = (170 + 27, 24 + 7)


def is_white(p):
    return min(p) > 200


def is_black(p):
    return max(p) < 60


def is_dragon_red(p):
    r, g, b = p
    return r > 150 and g < 90 and b < 90


class EndToEnd(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.addCleanup(self.display.close)
        self.workdir = game_workdir(ARGS.root)
        self.addCleanup(shutil.rmtree, self.workdir, True)

    def start(self, **kwargs):
        game = Game(self.display, ARGS.binary, kwargs.pop("workdir", self.workdir), **kwargs)
        self.addCleanup(game.close)
        return game

    def launcher(self, game):
        dialog = game.window("Gorvix")
        game.focus(dialog)
        return dialog

    def play(self, game, name=None):
        """Through the launcher into the game window, typing a name first if given."""
        dialog = self.launcher(game)
        if name is not None:
            game.click(dialog, NAME_EDIT[0] / DIALOG_W, NAME_EDIT[1] / DIALOG_H)
            game.key("End", *["BackSpace"] * 10)
            game.type(name)
        game.key("Return")
        window = game.window("Gorvix", other_than=dialog)
        game.focus(window)
        time.sleep(0.5)
        return window

    def picture_origin(self, shot):
        """Where the 800 x 600 picture sits: centred on the screen at scale 1."""
        return (shot.width - 800) // 2, (shot.height - 600) // 2

    def text_at(self, shot, x, y, text):
        """Whether the font's ink for text lies white on black at picture point (x, y)."""
        mask = subprocess.run([ARGS.text_mask, text], capture_output=True, text=True, check=True).stdout.split()
        ox, oy = self.picture_origin(shot)
        wrong = 0
        for row, line in enumerate(mask):
            for column, ink in enumerate(line):
                p = shot.pixel(ox + x + column, oy + y + row)
                if (ink == "#" and not is_white(p)) or (ink == "." and not is_black(p)):
                    wrong += 1
        return wrong == 0

    def dragon_x(self, shot):
        ox, oy = self.picture_origin(shot)
        xs = [x for y in range(oy + 400, oy + 480, 2) for x in range(ox + 100, ox + 700)
              if is_dragon_red(shot.pixel(x, y))]
        self.assertGreater(len(xs), 50, "no red dragon on the playfield")
        return sum(xs) / len(xs) - ox

    def test_launcher_name_and_play(self):
        game = self.start(extra_env={"SDL_AUDIODRIVER": "dummy"})
        self.play(game, name="Ada")
        shot = self.display.screenshot()
        ox, oy = self.picture_origin(shot)
        # The intro screen, centred: white inside its black frame, sky around it.
        inside = shot.count(ox + 262, oy + 210, ox + 538, oy + 390, is_white)
        self.assertGreater(inside, 0.6 * 276 * 180, "no intro screen in the middle")
        self.assertTrue(is_black(shot.pixel(ox + 251, oy + 300)), "no frame at the screen's left edge")
        self.assertFalse(is_white(shot.pixel(ox + 240, oy + 300)))

        game.key("F1")
        time.sleep(0.3)
        shot = self.display.screenshot()
        self.assertTrue(self.text_at(shot, 10, 505, "Ada"), "the name is not on the status panel")
        self.assertTrue(self.text_at(shot, 20, 518, "Level: 1"), "the level is not on the status panel")
        before = self.dragon_x(shot)

        game.key_down("Right")
        time.sleep(0.3)
        game.key_up("Right")
        time.sleep(0.2)
        after = self.dragon_x(self.display.screenshot())
        self.assertGreater(after - before, 40, "the right arrow did not move the dragon")

        game.key("Escape")
        self.assertEqual(game.wait(), 0, game.errors())

    def test_exit_before_any_game_window(self):
        game = self.start()
        dialog = self.launcher(game)
        game.click(dialog, EXIT_BUTTON[0] / DIALOG_W, EXIT_BUTTON[1] / DIALOG_H)
        self.assertEqual(game.wait(), 0, game.errors())
        self.assertEqual(self.display.windows(), [], "a window outlived the program")

    def test_missile_sound_reaches_the_speakers(self):
        capture = os.path.join(self.workdir, "output.raw")
        game = self.start(audio_file=capture)
        self.play(game)
        game.key("F1")
        # Missiles wait half a second after the game's first tick.
        time.sleep(0.6)
        game.key_down("Up")
        time.sleep(0.12)
        game.key_up("Up")
        time.sleep(0.5)
        game.key("Escape")
        self.assertEqual(game.wait(), 0, game.errors())
        samples = array.array("f")
        with open(capture, "rb") as f:
            samples.frombytes(f.read())
        # The device takes 48 kHz stereo: the effect's 0.3 s are about 14400 frames of sound.
        loud = [i // 2 for i, v in enumerate(samples) if abs(v) > 0.004]
        self.assertTrue(loud, "nothing was heard")
        seconds = (loud[-1] - loud[0]) / 48000.0
        self.assertGreater(seconds, 0.2)
        self.assertLess(seconds, 0.4)

    def test_missing_resources_end_start_up(self):
        empty = tempfile.mkdtemp(prefix="gorvix-e2e-empty-")
        self.addCleanup(shutil.rmtree, empty, True)
        game = self.start(workdir=empty)
        self.launcher(game)
        game.key("Return")
        self.assertEqual(game.wait(), 1)
        errors = game.errors()
        self.assertIn("resource/background.bmp", errors)
        self.assertIn(os.path.realpath(empty), errors)

    def test_sound_device_error_box(self):
        game = self.start(extra_env={"SDL_AUDIODRIVER": "no-such-driver"})
        dialog = self.launcher(game)
        game.key("Return")
        box = game.window("SOUND DEVICE ERROR", other_than=dialog)
        game.focus(box)
        game.key("Return")
        self.assertEqual(game.wait(), 1)
        self.assertIn("sound device", game.errors())


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--text-mask", required=True)
    parser.add_argument("--root", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
