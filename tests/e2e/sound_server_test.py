"""The real program playing through a real sound server (PulseAudio) that is killed in
play and started again: one line says the sound went, the game plays on, and its sound is
heard again soon after the server is back, the game's window keeping the focus."""
import os
import shutil
import sys
import time
import unittest

from harness import Display, Game, game_workdir
from sound_server import SoundServer


class SoundServerRestart(unittest.TestCase):
    def test_effects_are_heard_again_soon_after_the_server_comes_back(self):
        server = SoundServer()
        self.addCleanup(server.close)
        display = Display(1024, 768)
        self.addCleanup(display.close)
        workdir = game_workdir(ROOT)
        self.addCleanup(shutil.rmtree, workdir, True)
        game = Game(display, BINARY, workdir, extra_env=server.env())
        self.addCleanup(game.close)
        dialog = game.window("Gorvix")
        game.focus(dialog)
        game.key("Return")
        window = game.window("Gorvix", other_than=dialog)
        game.focus(window)
        time.sleep(0.3)
        game.key("F1")
        before = server.record()
        # The next level's time bonus is counted with a point's sound every few hundredths
        # of a second, for some seconds: it goes on through the server's going and coming.
        game.key("F7")
        self.assertIsNotNone(before.heard_by(time.time() + 5), "nothing was heard before the server went")
        time.sleep(0.3)
        server.kill()
        time.sleep(0.5)
        server.start()
        back = time.time()
        after = server.record()
        heard = after.heard_by(back + 5)
        self.assertIsNotNone(heard, "nothing was heard again within five seconds of the server's return")
        print(f"heard again {heard - back:.2f} s after the server was back", file=sys.stderr)
        self.assertEqual(display.xdotool("getwindowfocus").stdout.strip(), window, "the game lost the focus")
        game.key("Escape")
        self.assertEqual(game.wait(20), 0, game.errors())
        self.assertEqual(game.errors().splitlines(),
                         ["gorvix: the sound output was lost (the default device); the game goes on without sound",
                          "gorvix: the sound output is back (the default device)"])


if __name__ == "__main__":
    BINARY, ROOT = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
