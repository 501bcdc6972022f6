"""The Debian package installed as a user would, into a fresh minimal Debian: a
debootstrap --variant=minbase chroot of the host's release, the package put in by
apt-get, which brings what its declared dependencies name and nothing else. There
gorvix --version answers, and the launcher opens on the host's virtual display (X's
abstract socket reaches into the chroot), takes Enter, and the game opens and ends
with ESC and status 0, its window of the class the desktop entry names.

    deb_install_test.py --deb build-deb/gorvix_1.1.0-1_amd64.deb --work build-deb/chroot
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import unittest

from harness import Display, Game

ARGS = None


def host_release():
    with open("/etc/os-release") as f:
        return re.search(r"^VERSION_CODENAME=(\S+)$", f.read(), re.M).group(1)


def in_chroot(*command, **kwargs):
    env = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "DEBIAN_FRONTEND": "noninteractive", "LC_ALL": "C"}
    return subprocess.run(["chroot", ARGS.work, *command], env=env, capture_output=True, text=True, **kwargs)


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        subprocess.run(["umount", os.path.join(ARGS.work, "proc")], stderr=subprocess.DEVNULL)
        shutil.rmtree(ARGS.work, ignore_errors=True)
        made = subprocess.run(["debootstrap", "--variant=minbase", host_release(), ARGS.work, ARGS.mirror],
                              capture_output=True, text=True)
        if made.returncode != 0:
            raise RuntimeError(f"debootstrap failed:\n{made.stdout[-3000:]}\n{made.stderr[-3000:]}")
        # A system has its /proc, where SDL reads the program's name for its window class.
        subprocess.run(["mount", "-t", "proc", "proc", os.path.join(ARGS.work, "proc")], check=True)
        shutil.copy(ARGS.deb, os.path.join(ARGS.work, "tmp"))
        package = "/tmp/" + os.path.basename(ARGS.deb)
        for command in (["apt-get", "update"], ["apt-get", "install", "-y", "--no-install-recommends", package]):
            done = in_chroot(*command, timeout=600)
            if done.returncode != 0:
                raise RuntimeError(f"{' '.join(command)} failed:\n{done.stdout[-3000:]}\n{done.stderr[-3000:]}")
        # What the package's dependencies brought in.
        print(next(line for line in done.stdout.splitlines() if "newly installed" in line), file=sys.stderr)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["umount", os.path.join(ARGS.work, "proc")])
        shutil.rmtree(ARGS.work, ignore_errors=True)

    def test_version(self):
        answer = in_chroot("/usr/games/gorvix", "--version")
        self.assertEqual((answer.returncode, answer.stderr), (0, ""))
        self.assertRegex(answer.stdout, r"^gorvix \d+\.\d+\.\d+\n$")
        self.assertIn(answer.stdout.split()[1] + "-", os.path.basename(ARGS.deb))

    def test_the_launcher_and_the_game_play_from_the_chroot(self):
        display = Display()
        self.addCleanup(display.close)
        game = Game(display, "/usr/games/gorvix", "/", prefix=("chroot", ARGS.work),
                    extra_env={"XDG_CONFIG_HOME": "/tmp/config", "HOME": "/root"})
        self.addCleanup(game.close)
        dialog = game.window("Gorvix", timeout=30)
        game.focus(dialog)
        game.key("Return")
        window = game.window("Gorvix", other_than=dialog, timeout=30)
        self.assertIn('"gorvix", "gorvix"', display.property(window, "WM_CLASS"))
        game.focus(window)
        game.key("Escape")
        self.assertEqual(game.wait(), 0, game.errors())


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--deb", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--mirror", default=os.environ.get("DEBIAN_MIRROR", "http://deb.debian.org/debian"))
    ARGS, rest = parser.parse_known_args()
    ARGS.work = os.path.abspath(ARGS.work)
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
