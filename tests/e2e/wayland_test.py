"""The real program on a Wayland desktop with no X at all: a headless sway."""
import os
import shutil
import sys
import time
import unittest

from compositor import Compositor
from harness import Game, comes_to_show, game_workdir, is_dragon_red

LAUNCHER_FACE = (192, 192, 192)  # the face of the launcher's dialog and its buttons


class Wayland(unittest.TestCase):
    def setUp(self):
        self.compositor = Compositor()
        self.addCleanup(self.compositor.close)
        self.workdir = game_workdir(ROOT)
        self.addCleanup(shutil.rmtree, self.workdir, True)
        self.trace = os.path.join(self.workdir, "trace.txt")

    def start(self, **env):
        # Under the sanitizers the leak check is left to the tests under X: here the GL
        # driver and SDL's Wayland keyboards keep memory for the life of the process.
        if "ASAN_OPTIONS" in os.environ:
            env.setdefault("ASAN_OPTIONS", os.environ["ASAN_OPTIONS"] + ":detect_leaks=0")
        game = Game(self.compositor, BINARY, self.workdir, extra_env={"GORVIX_TRACE": self.trace, **env})
        self.addCleanup(game.close)
        return game

    def comes_to_show(self, predicate):
        return comes_to_show(self.compositor, predicate, timeout=10)

    def traced(self, what):
        if not os.path.exists(self.trace):
            return 0
        with open(self.trace) as f:
            return sum(1 for line in f if line.startswith(what + " "))

    @staticmethod
    def remembers(settings, mode):
        try:
            with open(settings) as f:
                return f"mode={mode}\n" in f.read()
        except FileNotFoundError:
            return False

    def launcher(self, game):
        dialog = game.window("Gorvix")
        self.assertTrue(self.comes_to_show(lambda shot: shot.count(0, 0, shot.width, shot.height,
                                                                  lambda p: p == LAUNCHER_FACE) > 20000),
                        "the launcher is not on the screen")
        return dialog

    def play(self, game):
        """From the launcher into a game in play, its dragon on the screen."""
        dialog = self.launcher(game)
        game.key("Return")
        game.window("Gorvix", other_than=dialog)
        game.key("F1")
        self.assertTrue(self.comes_to_show(lambda shot: shot.count(0, 0, shot.width, shot.height, is_dragon_red) > 200),
                        "no dragon on the screen")

    def test_launcher_play_and_escape(self):
        game = self.start()
        self.play(game)
        frames, ticks = self.traced("frame-present"), self.traced("keyboard-read")
        time.sleep(1.0)
        self.assertGreater(self.traced("frame-present") - frames, 10, "the frames stopped")
        self.assertGreater(self.traced("keyboard-read") - ticks, 10, "the game stopped")
        # Alt+Enter to a window and back to full screen, each remembered.
        settings = os.path.join(game.config, "gorvix", "window.conf")
        for mode in ("window", "fullscreen"):
            game.key("alt+Return")
            deadline = time.time() + 5
            while time.time() < deadline and not self.remembers(settings, mode):
                time.sleep(0.1)
            self.assertTrue(self.remembers(settings, mode), f"not remembered: {mode}")
        self.assertTrue(self.comes_to_show(lambda shot: shot.count(0, 0, shot.width, shot.height, is_dragon_red) > 200),
                        "no dragon on the screen after full screen and back")
        game.key("Escape")
        self.assertEqual(game.wait(), 0, game.errors())

    def test_lost_compositor_is_one_line_and_status_one(self):
        game = self.start()
        self.play(game)
        self.compositor.kill()
        # Within two seconds, as under X.
        self.assertEqual(game.wait(timeout=2), 1, game.errors())
        self.assertIn("gorvix: lost the display\n", game.errors())

    def test_a_close_from_the_compositor_ends_the_launcher_as_exit(self):
        game = self.start()
        self.compositor.ask_to_close(self.launcher(game))
        self.assertEqual(game.wait(), 0, game.errors())

    def test_a_message_box_without_a_box_helper_is_the_layers_own(self):
        # SDL's boxes on Wayland are a helper program's (zenity): here there is none.
        path = os.pathsep.join(d for d in os.environ.get("PATH", "").split(os.pathsep)
                               if not os.path.exists(os.path.join(d, "zenity")))
        game = self.start(SDL_AUDIODRIVER="no-such-driver", PATH=path)
        dialog = self.launcher(game)
        game.key("Return")
        game.window("SOUND DEVICE ERROR", other_than=dialog)
        self.assertTrue(self.comes_to_show(lambda shot: shot.count(0, 0, shot.width, shot.height,
                                                                  lambda p: p == LAUNCHER_FACE) > 5000),
                        "the box is not on the screen")
        game.key("Return")
        self.assertEqual(game.wait(), 1)
        self.assertIn("SOUND DEVICE ERROR: Couldn't initialize sound device.", game.errors())

    def test_a_picture_that_cannot_be_shown_ends_start_up(self):
        # Without an EGL driver SDL's Wayland windows can show nothing.
        game = self.start(__EGL_VENDOR_LIBRARY_FILENAMES=os.devnull)
        self.assertEqual(game.wait(), 1)
        self.assertIn("gorvix: start-up failed: the launcher dialog cannot be shown", game.errors())


if __name__ == "__main__":
    # wayland_test.py BINARY ROOT [unittest's arguments]
    BINARY, ROOT = os.path.realpath(sys.argv[1]), sys.argv[2]
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
