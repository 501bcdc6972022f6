"""The real program's options, before anything of the game starts (no display is
given, so a game that started would end with status 1): directly, and through the
command the install puts on the path."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None


def run(command, *arguments):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    return subprocess.run([command, *arguments], capture_output=True, text=True, env=env, timeout=30)


class Options(unittest.TestCase):
    def check(self, command):
        version = run(command, "--version")
        self.assertEqual((version.returncode, version.stdout, version.stderr), (0, f"gorvix {ARGS.version}\n", ""))
        for option in ("--help", "-h"):
            usage = run(command, option)
            self.assertEqual((usage.returncode, usage.stderr), (0, ""), option)
            self.assertTrue(usage.stdout.startswith("Usage: gorvix"), usage.stdout)
        for wrong in (["--bogus"], ["--version", "now"], ["-"]):
            answer = run(command, *wrong)
            self.assertEqual((answer.returncode, answer.stdout), (2, ""), wrong)
            self.assertTrue(answer.stderr.startswith(f"gorvix: unexpected argument: {wrong[-1]}\n\nUsage: gorvix"),
                            answer.stderr)
        # An answer that cannot be written is no answer: the reason, and status 1.
        for option in ("--help", "--version"):
            with open("/dev/full", "w") as full:
                env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
                answer = subprocess.run([command, option], stdout=full, stderr=subprocess.PIPE, text=True,
                                        env=env, timeout=30)
            self.assertEqual(answer.returncode, 1, option)
            self.assertIn("No space left on device", answer.stderr, option)
        # Without arguments the game starts, and here finds no display.
        game = run(command)
        self.assertEqual(game.returncode, 1)
        self.assertIn("cannot open the display", game.stderr)

    def test_the_program(self):
        self.check(ARGS.binary)

    def test_the_installed_command(self):
        prefix = tempfile.mkdtemp(prefix="gorvix-options-")
        self.addCleanup(shutil.rmtree, prefix, True)
        subprocess.run(["cmake", "--install", ARGS.build_dir, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        self.check(os.path.join(prefix, "bin", "gorvix"))
        self.assertTrue(os.path.exists(os.path.join(prefix, "share/man/man6/gorvix.6")))
        self.assertTrue(os.path.exists(os.path.join(prefix, "share/doc/gorvix/LICENSE")))
        # Without its data the game cannot start, and says so in one line; its options
        # need no data.
        command = os.path.join(prefix, "bin", "gorvix")
        data = os.path.join(prefix, "share", "gorvix")
        os.rename(data, data + ".away")
        game = run(command)
        self.assertEqual((game.returncode, game.stderr), (1, f"gorvix: cannot find the game's data in {data}\n"))
        self.assertEqual(run(command, "--version").stdout, f"gorvix {ARGS.version}\n")
        self.assertEqual(run(command, "--help").returncode, 0)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--version", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
