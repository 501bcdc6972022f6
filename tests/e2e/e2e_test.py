"""End-to-end tests of the real program: Xvfb, a window manager, xdotool and screenshots."""
import argparse
import array
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

from harness import Display, Game, comes_to_show, game_workdir, is_black, is_dragon_red, is_white

ARGS = None

# The launcher dialog, in dialog units (232 x 195), where the tests click.
DIALOG_W, DIALOG_H = 232.0, 195.0
NAME_EDIT = (69 + 40, 52 + 7)
EXIT_BUTTON = (170 + 27, 24 + 7)


class Session(unittest.TestCase):
    """A fresh virtual desktop and a working directory with the game's files, per test."""

    # The desktop's size; tests that read the picture's pixels take one of twice the
    # picture's size, where full screen shows each of its pixels as a 2 x 2 square.
    SCREEN = (1024, 768)

    def setUp(self):
        self.display = Display(*self.SCREEN)
        self.addCleanup(self.display.close)
        self.workdir = game_workdir(ARGS.root)
        self.addCleanup(shutil.rmtree, self.workdir, True)

    def start(self, **kwargs):
        binary = kwargs.pop("binary", ARGS.binary)
        game = Game(self.display, binary, kwargs.pop("workdir", self.workdir), **kwargs)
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

    def settings_file(self, text=None):
        """A settings folder of the test's own for XDG_CONFIG_HOME, and the path of the
        window settings file in it, written with text when given."""
        config = tempfile.mkdtemp(prefix="gorvix-e2e-settings-")
        self.addCleanup(shutil.rmtree, config, True)
        os.makedirs(os.path.join(config, "gorvix"))
        path = os.path.join(config, "gorvix", "window.conf")
        if text is not None:
            with open(path, "w") as f:
                f.write(text)
        return config, path

    def plays_and_ends(self, game):
        """A new game plays a moment; Escape then ends the program with status 0."""
        game.key("F1")
        time.sleep(1.0)
        game.key("Escape")
        self.assertEqual(game.wait(), 0, game.errors())

    def comes_to_show(self, predicate, timeout=5):
        return comes_to_show(self.display, predicate, timeout)

    def at(self, shot, x, y):
        """The screen's pixel at the middle of picture point (x, y): the 800 x 600 picture
        fills the screen at a whole scale here."""
        scale = min(shot.width // 800, shot.height // 600)
        ox, oy = (shot.width - 800 * scale) // 2, (shot.height - 600 * scale) // 2
        return shot.pixel(ox + x * scale + scale // 2, oy + y * scale + scale // 2)

    def text_at(self, shot, x, y, text):
        """Whether the font's ink for text lies white on black at picture point (x, y)."""
        mask = subprocess.run([ARGS.text_mask, text], capture_output=True, check=True).stdout.decode().split()
        wrong = 0
        for row, line in enumerate(mask):
            for column, ink in enumerate(line):
                p = self.at(shot, x + column, y + row)
                if (ink == "#" and not is_white(p)) or (ink == "." and not is_black(p)):
                    wrong += 1
        return wrong == 0

    def dragon_x(self, shot):
        xs = [x for y in range(400, 480, 2) for x in range(100, 700) if is_dragon_red(self.at(shot, x, y))]
        self.assertGreater(len(xs), 50, "no red dragon on the playfield")
        return sum(xs) / len(xs)


class EndToEnd(Session):
    SCREEN = (1600, 1200)

    def test_launcher_name_and_play(self):
        game = self.start(extra_env={"SDL_AUDIODRIVER": "dummy"})
        self.play(game, name="Ada")
        shot = self.display.screenshot()
        # The intro screen, centred: white inside its black frame, sky around it.
        inside = sum(1 for y in range(210, 390) for x in range(262, 538) if is_white(self.at(shot, x, y)))
        self.assertGreater(inside, 0.6 * 276 * 180, "no intro screen in the middle")
        self.assertTrue(is_black(self.at(shot, 251, 300)), "no frame at the screen's left edge")
        self.assertFalse(is_white(self.at(shot, 240, 300)))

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

    def test_a_latin_name_in_the_launcher_and_the_panel(self):
        game = self.start()
        self.play(game, name="Zo\u00eb \u00c5ngstr\u00f6m-Gro\u00df")
        game.key("F1")
        name = "Zo\u00eb \u00c5ngstr\u00f6m-Gro\u00df".encode("cp1252")
        self.assertTrue(self.comes_to_show(lambda shot: self.text_at(shot, 10, 505, name)),
                        "the name is not on the status panel in its own letters")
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

    def test_disabled_sound_leaves_a_failing_sound_system_unmentioned(self):
        game = self.start(extra_env={"SDL_AUDIODRIVER": "no-such-driver"})
        dialog = self.launcher(game)
        game.key("alt+d")
        time.sleep(0.3)
        game.key("Return")
        window = game.window("Gorvix", other_than=dialog)
        game.focus(window)
        self.plays_and_ends(game)
        self.assertEqual(game.errors(), "")

    def test_a_sound_output_lost_in_play_is_one_line_and_play_goes_on(self):
        # The disk driver's output is lost at its first write that cannot be made.
        game = self.start(extra_env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/full"})
        window = self.play(game)
        game.key("F1")
        # Missiles, one every half second, each with its sound.
        game.key_down("Up")
        time.sleep(1.5)
        game.key_up("Up")
        self.assertTrue(self.comes_to_show(lambda shot: self.dragon_x(shot) > 0), "the game went on")
        game.key("Escape")
        self.assertEqual(game.wait(), 0, game.errors())
        lines = [line for line in game.errors().splitlines() if not line.startswith("CRITICAL:")]
        self.assertEqual(lines, ["gorvix: the sound output was lost (the default device); the game goes on without "
                                 "sound"])


class Quitting(Session):
    """What ends the program from outside: signals, the window manager's close, no display."""

    def gone(self, game):
        self.assertEqual(game.wait(), 0, game.errors())
        self.assertEqual(self.display.windows(), [], "a window outlived the program")

    def test_sigterm_ends_the_launcher(self):
        game = self.start()
        self.launcher(game)
        game.process.send_signal(signal.SIGTERM)
        self.gone(game)

    def test_signals_end_the_game(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal.Signals(number).name):
                game = self.start()
                self.play(game)
                game.key("F1")
                time.sleep(0.3)
                game.process.send_signal(number)
                self.gone(game)
                game.close()

    def test_a_quit_while_the_bonus_counts_ends_the_game(self):
        # F7 a moment into the first level: a bonus of about 199 points, counted for 4 s,
        # then the final points for 2 s; the quit comes half a second into the count.
        for name, ask in (("SIGTERM", lambda game, window: game.process.send_signal(signal.SIGTERM)),
                          ("the window manager's close", lambda game, window: self.display.ask_to_close(window))):
            with self.subTest(name):
                game = self.start()
                window = self.play(game)
                game.key("F1")
                time.sleep(0.3)
                game.key("F7")
                time.sleep(0.5)
                self.assertIsNone(game.process.poll(), "the game ended before the quit")
                ask(game, window)
                self.gone(game)
                game.close()

    def test_sigterm_ends_a_message_box(self):
        game = self.start(extra_env={"SDL_AUDIODRIVER": "no-such-driver"})
        dialog = self.launcher(game)
        game.key("Return")
        game.window("SOUND DEVICE ERROR", other_than=dialog)
        game.process.send_signal(signal.SIGTERM)
        self.gone(game)

    def test_sigkill_leaves_no_message_box_behind(self):
        game = self.start(extra_env={"SDL_AUDIODRIVER": "no-such-driver"})
        dialog = self.launcher(game)
        game.key("Return")
        game.window("SOUND DEVICE ERROR", other_than=dialog)
        # The box's process and those it started, all in the group it leads.
        groups = {int(pid) for pid in subprocess.run(["pgrep", "-P", str(game.process.pid)], capture_output=True,
                                                     text=True).stdout.split()}
        self.assertTrue(groups, "the desktop's box has no process of its own")
        game.process.send_signal(signal.SIGKILL)
        game.process.wait()

        def left():
            running = []
            for pid in filter(str.isdigit, os.listdir("/proc")):
                try:
                    with open(f"/proc/{pid}/stat") as f:
                        fields = f.read().rsplit(")", 1)[1].split()
                except OSError:
                    continue
                if int(fields[2]) in groups and fields[0] != "Z":
                    running.append(pid)
            return running
        deadline = time.time() + 10
        while (left() or self.display.windows()) and time.time() < deadline:
            time.sleep(0.1)
        self.assertEqual(left(), [], "a process of the box outlived the program")
        self.assertEqual(self.display.windows(), [], "the box's window outlived the program")

    def test_window_managers_close_ends_the_launcher_as_exit(self):
        game = self.start()
        dialog = self.launcher(game)
        hints = [int(v, 16) for v in self.display.property(dialog, "_MOTIF_WM_HINTS").split(", ")]
        # Functions and decorations given: moving only, a title and a border, no boxes.
        self.assertEqual(hints[:3], [0x3, 0x4, 0x2 | 0x8], "the window manager was not told: no close box")
        game.key("Escape")
        time.sleep(0.5)
        self.assertIsNone(game.process.poll(), "Escape closed the launcher")
        self.display.ask_to_close(dialog)
        self.gone(game)

    def test_make_run_starts_the_game_quietly(self):
        config = tempfile.mkdtemp(prefix="gorvix-e2e-config-")
        self.addCleanup(shutil.rmtree, config, True)
        env = self.display.env(SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=config, MAKEFLAGS="")
        make = subprocess.Popen(["make", "-C", ARGS.root, "--no-print-directory", "run", f"BUILD={ARGS.build_dir}"],
                                env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.addCleanup(lambda: make.poll() is None and make.kill())
        deadline = time.time() + 60
        while time.time() < deadline and not [w for w in self.display.windows() if w[1] == "Gorvix"]:
            if make.poll() is not None:
                self.fail("make run ended early: " + make.stdout.read().decode())
            time.sleep(0.1)
        game = subprocess.run(["pgrep", "-P", str(make.pid), "-x", "gorvix"], capture_output=True, text=True).stdout.split()
        self.assertEqual(len(game), 1, "make run did not start build/gorvix itself")
        os.kill(int(game[0]), signal.SIGTERM)
        output = make.communicate(timeout=15)[0].decode()
        self.assertEqual(make.returncode, 0, output)
        self.assertEqual(output, "", "make run printed more than errors")

    def test_a_line_with_standard_error_closed_or_a_broken_pipe_goes_nowhere(self):
        for how in ("stderr_closed", "stderr_broken"):
            with self.subTest(how):
                # The damaged settings file's line is written once the display is open.
                config, path = self.settings_file("mode=sideways\n")
                game = self.start(extra_env={"XDG_CONFIG_HOME": config}, **{how: True})
                self.play(game)
                # A change to save, which the game must live to save.
                game.key("alt+Return")
                self.plays_and_ends(game)
                with open(path) as written:
                    self.assertIn("mode=window\n", written.read())

    def test_no_display_is_one_line_and_status_one(self):
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR")}
        # A login session's own runtime folder, which the desktop libraries look in, or
        # none (a service, a cron job): no library says anything before the program does.
        runtime = tempfile.mkdtemp(prefix="gorvix-e2e-runtime-")
        self.addCleanup(shutil.rmtree, runtime, True)
        for what, extra in (("a runtime folder", {"XDG_RUNTIME_DIR": runtime}), ("no runtime folder", {}),
                            ("a Wayland display name without a runtime folder", {"WAYLAND_DISPLAY": "wayland-0"})):
            with self.subTest(what):
                run = subprocess.run([ARGS.binary], cwd=self.workdir, env={**base, **extra}, capture_output=True,
                                     text=True, timeout=20)
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertEqual(run.stderr, "gorvix: cannot open the display: no desktop found (DISPLAY and "
                                             "WAYLAND_DISPLAY name none that answers)\n")


class Windows(Session):
    """The game window among the desktop's other windows."""

    def test_a_windowed_game_goes_behind_another_window(self):
        game = self.start()
        window = self.play(game)
        self.assertIn("_NET_WM_STATE_ABOVE", self.display.property(window, "_NET_WM_STATE"),
                      "full screen keeps the game in front")
        game.key("alt+Return")
        time.sleep(0.5)
        self.assertNotIn("_NET_WM_STATE_ABOVE", self.display.property(window, "_NET_WM_STATE"))
        other = subprocess.Popen(["xlogo"], env=self.display.env(), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.addCleanup(other.kill)
        logo = self.display.xdotool("search", "--sync", "--onlyvisible", "--name", "^xlogo$").stdout.split()[0]
        self.display.xdotool("windowactivate", "--sync", logo)
        time.sleep(0.3)
        order = self.display.stacking()
        self.assertLess(order.index(window), order.index(logo), "the windowed game stayed in front")
        game.focus(window)
        game.key("alt+Return")
        time.sleep(0.5)
        self.assertIn("_NET_WM_STATE_ABOVE", self.display.property(window, "_NET_WM_STATE"))
        game.key("Escape")
        self.assertEqual(game.wait(), 0, game.errors())


    def test_the_window_is_remembered_between_runs(self):
        config = tempfile.mkdtemp(prefix="gorvix-e2e-settings-")
        self.addCleanup(shutil.rmtree, config, True)
        settings = os.path.join(config, "gorvix", "window.conf")
        game = self.start(extra_env={"XDG_CONFIG_HOME": config})
        window = self.play(game)
        game.key("alt+Return")
        time.sleep(0.5)
        self.display.xdotool("windowsize", "--sync", window, "1000", "750")
        time.sleep(1.0)
        game.key("Escape")
        self.assertEqual(game.wait(), 0, game.errors())
        with open(settings) as written:
            self.assertEqual(written.read().split("\n")[1:4], ["mode=window", "width=1000", "height=750"])

        game = self.start(extra_env={"XDG_CONFIG_HOME": config})
        window = self.play(game)
        self.assertNotIn("_NET_WM_STATE_FULLSCREEN", self.display.property(window, "_NET_WM_STATE"))
        self.assertEqual(game.geometry(window)[2:], (1000, 750))
        game.key("Escape")
        self.assertEqual(game.wait(), 0, game.errors())
        self.assertEqual(game.errors(), "")

        with open(settings, "w") as damaged_file:
            damaged_file.write("mode=window\nwidth=lots\n")
        game = self.start(extra_env={"XDG_CONFIG_HOME": config})
        window = self.play(game)
        self.assertIn("_NET_WM_STATE_FULLSCREEN", self.display.property(window, "_NET_WM_STATE"),
                      "a damaged file leaves the game full screen")
        game.key("Escape")
        self.assertEqual(game.wait(), 0, game.errors())
        self.assertEqual(game.errors().splitlines(), [f"gorvix: {settings} is ignored: the line \"width=lots\" means nothing here"])

    def test_a_remembered_window_larger_than_the_desktop_opens_as_large_as_fits(self):
        config, _ = self.settings_file("mode=window\nwidth=32768\nheight=32768\n")
        game = self.start(extra_env={"XDG_CONFIG_HOME": config})
        window = self.play(game)
        # 1024 x 768 holds the picture at scale 1 and no larger.
        self.assertEqual(game.geometry(window)[2:], (800, 600))
        self.plays_and_ends(game)
        self.assertEqual(game.errors(), "")

    def test_settings_that_cannot_be_read_whole_are_told_and_left_alone(self):
        text = "mode=window\nwidth=1000\nheight=700\n"

        def unreadable(path):
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0)

        # Root reads any file: the unreadable one is read by a root without that power.
        without_reading_all = ["setpriv", "--bounding-set=-dac_override,-dac_read_search", "--"]
        cases = [
            ("a pipe", os.mkfifo, "it is not a file", stat.S_ISFIFO, ()),
            ("a folder", os.mkdir, "it is not a file", stat.S_ISDIR, ()),
            ("an unreadable file", unreadable, "it cannot be read: Permission denied", stat.S_ISREG,
             without_reading_all if os.geteuid() == 0 else ()),
        ]
        for what, make, why, kind, prefix in cases:
            with self.subTest(what):
                config, path = self.settings_file()
                make(path)
                game = self.start(extra_env={"XDG_CONFIG_HOME": config}, prefix=prefix)
                window = self.play(game)
                self.assertIn("_NET_WM_STATE_FULLSCREEN", self.display.property(window, "_NET_WM_STATE"))
                # A change the program would save, were the file its to replace.
                game.key("alt+Return")
                time.sleep(1.0)
                game.key("Escape")
                self.assertEqual(game.wait(), 0, game.errors())
                self.assertEqual(game.errors().splitlines(), [f"gorvix: {path} is ignored: {why}"])
                self.assertTrue(kind(os.stat(path).st_mode), "the file was replaced")
                if kind is stat.S_ISREG:
                    with open(path) as f:
                        self.assertEqual(f.read(), text)


def damaged(path, how):
    """Damages one runtime file the way a player's copy might be."""
    if how == "missing":
        os.remove(path)
        return
    data = bytearray(open(path, "rb").read())
    if how == "empty":
        data = bytearray()
    elif how == "truncated":
        data = data[:30] if path.endswith(".wav") else data[:1000]
    elif how == "corrupted":
        if path.endswith(".wav"):
            data[0:4] = b"RIFX"
        else:
            data[18:22] = (0x7FFFFFFF).to_bytes(4, "little")  # an impossible width
    open(path, "wb").write(bytes(data))


class BadFiles(Session):
    """Each runtime file missing, empty, truncated or with damaged headers: the game never
    crashes; a bad background ends start-up with its line, a bad sound goes silent with one."""

    DAMAGES = ("missing", "empty", "truncated", "corrupted")

    def run_with(self, name, how):
        """The game with one runtime file damaged, past its launcher; and that file's path."""
        workdir = game_workdir(ARGS.root)
        self.addCleanup(shutil.rmtree, workdir, True)
        path = os.path.join(workdir, "resource", name)
        damaged(path, how)
        game = self.start(workdir=workdir)
        dialog = self.launcher(game)
        game.key("Return")
        return game, dialog, path

    def test_background(self):
        # A file whose headers say it cannot be drawn, or that does not hold the pixel rows
        # they promise, is refused before it is used, and so is one that is not there.
        needs = ": needs an 800 \u00d7 600 BMP with 256 colours; "
        expected = {"missing": " cannot be opened: no such file", "empty": needs + "this one is empty",
                    "truncated": needs + "this one is cut short",
                    "corrupted": needs + "this one is 2147483647 \u00d7 600"}
        for how in self.DAMAGES:
            with self.subTest(how):
                game, _, path = self.run_with("background.bmp", how)
                self.assertEqual(game.wait(), 1)
                lines = [line for line in game.errors().splitlines() if line.startswith("gorvix:")]
                self.assertEqual(lines, [f"gorvix: {path}{expected[how]}"])
                game.close()

    def check_sound(self, name):
        why = {"missing": "it cannot be opened: no such file", "empty": "it is not a RIFF WAVE file",
               "truncated": "it is cut short", "corrupted": "it is not a RIFF WAVE file"}
        for how in self.DAMAGES:
            with self.subTest(how):
                game, dialog, path = self.run_with(name, how)
                window = game.window("Gorvix", other_than=dialog)
                game.focus(window)
                game.key("F1")
                time.sleep(0.5)
                game.key("Escape")
                self.assertEqual(game.wait(), 0, game.errors())
                lines = [line for line in game.errors().splitlines() if line.startswith("gorvix:")]
                self.assertEqual(lines, [f"gorvix: {path} could not be loaded ({why[how]}); its effect stays silent"])
                game.close()

    def test_hit_sound(self):
        self.check_sound("hit.wav")

    def test_point_sound(self):
        self.check_sound("point.wav")

    def test_missile_sound(self):
        self.check_sound("missile.wav")


class LostDisplay(Session):
    """The X server going away under the game (a logout, a crashed desktop): one line,
    exit 1, and the sound output stopped before anything it plays from is destroyed."""

    def start_with_sound(self):
        return self.start(audio_file=os.path.join(self.workdir, "output.raw"))

    def lose_display(self, game, after=0.3):
        time.sleep(after)
        self.display.process.kill()
        self.display.process.wait()
        code = game.wait(60)
        errors = game.errors()
        # Everything but SDL's own warning about its disk output: no sanitizer report, no
        # Xlib message, nothing but the game's one line.
        lines = [line for line in errors.splitlines()
                 if line.strip() and "SDL disk i/o" not in line and not line.startswith("CRITICAL:  Writing to file")]
        self.assertEqual(lines, ["gorvix: lost the display"], errors)
        self.assertEqual(code, 1, errors)

    def test_in_the_launcher(self):
        game = self.start_with_sound()
        self.launcher(game)
        self.lose_display(game)

    def test_on_the_intro_screen(self):
        game = self.start_with_sound()
        self.play(game)
        self.lose_display(game)

    def test_in_play_with_an_effect_sounding(self):
        game = self.start_with_sound()
        self.play(game)
        game.key("F1")
        time.sleep(0.6)
        game.key_down("Up")
        time.sleep(0.1)
        self.lose_display(game)

    def test_in_play_in_a_window(self):
        game = self.start_with_sound()
        window = self.play(game)
        game.key("alt+Return")
        time.sleep(0.5)
        game.focus(window)
        game.key("F1")
        # A window change made a moment before, too soon to have been saved on its own.
        game.key("alt+Return")
        self.lose_display(game, after=0.1)
        with open(os.path.join(game.config, "gorvix", "window.conf")) as written:
            self.assertIn("mode=fullscreen\n", written.read())


class Installed(Session):
    """The installed command and desktop entry find the game's data from anywhere."""

    def test_installed_command_and_desktop_entry(self):
        prefix = tempfile.mkdtemp(prefix="gorvix-prefix-")
        self.addCleanup(shutil.rmtree, prefix, True)
        subprocess.run(["cmake", "--install", ARGS.build_dir, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        for part in ("bin/gorvix", "share/gorvix/resource/background.bmp", "share/applications/org.gorvix.gorvix.desktop",
                     "share/metainfo/org.gorvix.gorvix.metainfo.xml",
                     "share/icons/hicolor/16x16/apps/org.gorvix.gorvix.png",
                     "share/icons/hicolor/512x512/apps/org.gorvix.gorvix.png"):
            self.assertTrue(os.path.exists(os.path.join(prefix, part)), part)
        entry = dict(line.split("=", 1) for line in
                     open(os.path.join(prefix, "share/applications/org.gorvix.gorvix.desktop")).read().splitlines()
                     if "=" in line)
        self.assertEqual(entry["Exec"], os.path.join(prefix, "bin/gorvix"))
        self.assertEqual(entry["Path"], os.path.join(prefix, "share/gorvix"))
        elsewhere = tempfile.mkdtemp(prefix="gorvix-elsewhere-")
        self.addCleanup(shutil.rmtree, elsewhere, True)
        # The command as a shell finds it, and the entry's Exec line, each from a folder
        # that holds no game data.
        for command in (os.path.join(prefix, "bin/gorvix"), entry["Exec"]):
            game = self.start(binary=command, workdir=elsewhere)
            dialog = self.launcher(game)
            game.key("Return")
            game.focus(game.window("Gorvix", other_than=dialog))
            game.key("Escape")
            self.assertEqual(game.wait(), 0, game.errors())
            game.close()


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--text-mask", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--build-dir", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
