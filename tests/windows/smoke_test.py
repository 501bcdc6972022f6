"""The Windows build played under Wine, from the unpacked zip: the launcher, a typed name,
Enter, the intro, F1, the dragon walking, the name on the status panel, ESC with exit
status 0; the same launcher with the other resource compiler's resources; the launcher
at 150 % laid out larger and the game in its mode; started by its full path from another
folder, the game in its own colours; a missing, cut-short or oversized background, or a
folder in its place, ending start-up with its line, on standard error and in a message
box drawn whole over the desktop, which Enter answers, and exit status 1, without a
crash; and a sound device that cannot be opened telling so in its one box."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

from wine_session import DESKTOP_H, DESKTOP_W, Display, Picture, Wine
from harness import is_black, is_dragon_red, is_white

ARGS = None
NAME = "Smaug the Golden"

# Wine's own colours for a dialog: its face and the caption of the active window.
DIALOG_FACE = (245, 245, 245)
ACTIVE_CAPTION = (50, 150, 250)


# ALSA with no device at all: Wine then has no sound device to open.
NO_SOUND = """pcm.!default { type hw card 97 }
ctl.!default { type hw card 97 }
"""


class Program:
    """gorvix.exe under Wine in a working folder; its desktop is one X window."""

    def __init__(self, test, exe, workdir, settings=None):
        self.test, self.display = test, test.display
        self.errors_file = tempfile.TemporaryFile()
        self.process = test.wine.run([exe], workdir, self.display, settings=settings, stdout=self.errors_file,
                                     stderr=self.errors_file)
        test.addCleanup(self.errors_file.close)
        test.addCleanup(self.kill)

    def errors(self):
        self.errors_file.seek(0)
        return self.errors_file.read().decode(errors="replace")

    def check_alive(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the program ended early with {self.process.returncode}: {self.errors()}")

    def desktop(self, timeout=30):
        """The id of Wine's desktop window, waiting for it."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.check_alive()
            ids = [i for i, title in self.display.windows() if title.endswith("Wine desktop")]
            if ids:
                return ids[-1]
            time.sleep(0.1)
        raise AssertionError("no Wine desktop appeared")

    def shot(self, window):
        """What the window shows: a function from its (x, y) to an RGB triple."""
        _, _, w, h = self.geometry(window)
        raw = subprocess.run(["import", "-display", self.display.name, "-window", window, "-depth", "8", "rgb:-"],
                             capture_output=True, check=True).stdout
        if len(raw) != 3 * w * h:
            return (lambda x, y: (0, 0, 0)), 0, 0
        picture = Picture(w, h, raw)
        return picture.pixel, w, h

    def geometry(self, window):
        out = self.display.xdotool("getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def wait_for(self, window, what, seeing, timeout=30):
        """Waits until seeing(pixel, width, height) holds for the window's picture."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.check_alive()
            pixel, w, h = self.shot(window)
            if seeing(pixel, w, h):
                return
            time.sleep(0.2)
        raise AssertionError(f"{what} did not show")

    def focus(self, window):
        """The desktop window takes the X focus, and Wine's window in it the keys."""
        self.display.xdotool("windowactivate", "--sync", window)
        self.display.xdotool("windowfocus", "--sync", window)
        deadline = time.time() + 10
        while time.time() < deadline:
            if self.display.xdotool("getwindowfocus").stdout.strip() == window:
                return
            time.sleep(0.1)
        raise AssertionError("the desktop window did not get the focus")

    def keys(self, *names):
        for name in names:
            self.display.xdotool("key", "--delay", "60", name)

    def wait(self, timeout=30):
        try:
            return self.process.wait(timeout)
        except Exception:
            self.kill()
            raise AssertionError(f"the program did not end: {self.errors()}")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def count(pixel, x0, y0, x1, y1, predicate, step=2):
    return sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step) if predicate(pixel(x, y)))


def launcher_shown(pixel, w, h):
    """An active dialog of Wine's colours, as big as the launcher, in the desktop's middle."""
    face = count(pixel, w // 2 - 150, h // 2 - 120, w // 2 + 150, h // 2 + 120, lambda p: p == DIALOG_FACE, 4)
    caption = count(pixel, 0, 0, w, h, lambda p: p == ACTIVE_CAPTION, 4)
    return face > 0.5 * (300 * 240) / 16 and caption > 100


def dialog_width(pixel, w, h):
    """The width of the dialog face's widest row in the desktop's middle band."""
    widths = []
    for y in range(h // 2 - 40, h // 2 + 40, 4):
        xs = [x for x in range(0, w, 2) if pixel(x, y) == DIALOG_FACE]
        if xs:
            widths.append(max(xs) - min(xs))
    return max(widths, default=0)


def is_ink(p):
    return max(p) < 100


def message_box(pixel, w, h):
    """The face of the active message box below its caption, as (left, top, right,
    bottom), or None."""
    rows = [y for y in range(h) if count(pixel, 0, y, w, y + 1, lambda p: p == ACTIVE_CAPTION) > 40]
    if not rows:
        return None
    xs = [x for x in range(w) if pixel(x, rows[0] + 2) == ACTIVE_CAPTION]
    left, right, top = min(xs), max(xs), rows[-1] + 1
    bottom = top
    while bottom < h and pixel(left + 4, bottom) == DIALOG_FACE:
        bottom += 1
    return left, top, right, bottom


def box_button(pixel, left, top, right, bottom):
    """The lowest button in the box, as (left, top, right, bottom), or None: its frame's
    top and bottom rows are the box's only rows that something other than the face
    crosses in one piece, 30 to 150 pixels long."""
    edges = []
    for y in range(top, bottom):
        xs = [x for x in range(left + 4, right - 4) if pixel(x, y) != DIALOG_FACE]
        if 30 <= len(xs) <= 150 and xs[-1] - xs[0] + 1 == len(xs):
            edges.append((y, xs[0], xs[-1]))
    if len(edges) < 2 or edges[-1][0] - edges[0][0] < 12:
        return None
    return edges[0][1], edges[0][0], edges[0][2], edges[-1][0]


def box_readable(pixel, w, h):
    """A message box with its text above a button that holds a word, all drawn on the
    face: a box left blank shows its frame and caption only."""
    box = message_box(pixel, w, h)
    if not box or box[3] - box[1] < 40:
        return False
    left, top, right, bottom = box
    button = box_button(pixel, *box)
    if not button:
        return False
    text = count(pixel, left + 4, top, right - 4, button[1] - 2, is_ink, 1)
    word = count(pixel, button[0] + 3, button[1] + 3, button[2] - 3, button[3] - 2, is_ink, 1)
    return text > 60 and word > 10


# The system's DPI, as Windows' display settings set it.
DPI_REGISTRY = r"""REGEDIT4

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:%08x
"""


def overlay_shown(pixel, w, h):
    """The 800 x 600 picture with an overlay screen (before the first F1, the intro):
    white inside its black frame."""
    if (w, h) != (800, 600):
        return False
    inside = count(pixel, 262, 210, 538, 390, is_white)
    return inside > 0.6 * 276 * 180 / 4 and is_black(pixel(251, 300)) and not is_white(pixel(240, 300))


def dragon_x(pixel):
    xs = [x for y in range(400, 480, 2) for x in range(100, 700) if is_dragon_red(pixel(x, y))]
    return sum(xs) / len(xs) if len(xs) > 50 else None


def ink_columns(pixel, x0, x1, y0, y1):
    return [x for x in range(x0, x1) if any(is_white(pixel(x, y)) for y in range(y0, y1))]


class WineSmoke(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = Wine(ARGS.work)
        cls.display = Display(DESKTOP_W + 256, DESKTOP_H + 256)
        # The zip, unpacked where nothing else of the build is.
        cls.unpacked = tempfile.mkdtemp(prefix="gorvix-windows-")
        with zipfile.ZipFile(ARGS.zip) as z:
            z.extractall(cls.unpacked)
        cls.folder = os.path.join(cls.unpacked, "gorvix")

    @classmethod
    def tearDownClass(cls):
        cls.display.close()
        cls.wine.close()
        shutil.rmtree(cls.unpacked, ignore_errors=True)

    def launcher(self, exe, workdir):
        program = Program(self, exe, workdir)
        desktop = program.desktop()
        program.wait_for(desktop, "the launcher", launcher_shown)
        program.focus(desktop)
        return program, desktop

    def test_launcher_name_intro_play_and_escape(self):
        program, desktop = self.launcher(os.path.join(self.folder, "gorvix.exe"), self.folder)
        # PLAY has the focus; two Tabs reach the name, whose text the Tab selects.
        program.keys("Tab", "Tab")
        self.display.xdotool("type", "--delay", "60", NAME)
        program.keys("Return")
        program.wait_for(desktop, "the intro screen", overlay_shown)
        program.focus(desktop)

        program.keys("F1")
        program.wait_for(desktop, "play", lambda pixel, w, h: (w, h) == (800, 600)
                         and not overlay_shown(pixel, w, h) and dragon_x(pixel) is not None)
        pixel, _, _ = program.shot(desktop)
        name = ink_columns(pixel, 0, 800, 505, 515)
        self.assertTrue(name, "no name on the status panel")
        self.assertTrue(10 <= min(name) <= 14, f"the name starts at x {min(name)}, not at 10")
        # The typed name, not the launcher's "Player1": as wide as its sixteen letters.
        self.assertGreater(max(name) - min(name), 90, "the name on the panel is not the one typed")
        self.assertTrue(ink_columns(pixel, 10, 60, 545, 555), "no BOSS on the status panel")

        before = dragon_x(pixel)
        self.display.xdotool("keydown", "Right")
        time.sleep(0.4)
        self.display.xdotool("keyup", "Right")
        time.sleep(0.2)
        pixel, _, _ = program.shot(desktop)
        # A walker may have ended the game meanwhile: the game-over screen then stands still.
        if not overlay_shown(pixel, 800, 600):
            self.assertGreater(dragon_x(pixel) - before, 20, "the right arrow did not move the dragon")

        program.keys("Escape")
        self.assertEqual(program.wait(), 0, program.errors())
        self.assertNotIn("Unhandled", program.errors())

    def test_the_other_resource_compilers_launcher_plays(self):
        workdir = tempfile.mkdtemp(prefix="gorvix-windows-other-")
        self.addCleanup(shutil.rmtree, workdir, True)
        shutil.copytree(os.path.join(self.folder, "resource"), os.path.join(workdir, "resource"))
        exe = shutil.copy(ARGS.other_exe, workdir)
        program, desktop = self.launcher(exe, workdir)
        program.keys("Return")
        program.wait_for(desktop, "the intro screen", overlay_shown)
        program.focus(desktop)
        program.keys("Escape")
        self.assertEqual(program.wait(), 0, program.errors())

    def set_dpi(self, dpi):
        """The system's DPI for the programs started from now on (a new wineserver reads it)."""
        registry = os.path.join(self.wine.folder, f"dpi-{dpi}.reg")
        with open(registry, "w") as f:
            f.write(DPI_REGISTRY % dpi)
        env = self.wine.env()
        env.pop("DISPLAY", None)
        subprocess.run([self.wine.wine, "regedit", "/S", registry], env=env, check=True, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wine.close()

    def test_at_150_percent_the_launcher_is_laid_out_larger_and_the_game_keeps_its_mode(self):
        # The manifest declares the program aware of the system's DPI (Wine 8 lays out
        # every program so; Windows stretches those that do not declare it): its launcher
        # is laid out for 144 dots per inch, half as large again as at 96, and the game's
        # 800 x 600 mode is still 800 x 600 pixels.
        exe = os.path.join(self.folder, "gorvix.exe")
        widths = {}
        self.addCleanup(self.set_dpi, 96)
        for dpi in (96, 144):
            self.set_dpi(dpi)
            program, desktop = self.launcher(exe, self.folder)
            widths[dpi] = dialog_width(*program.shot(desktop))
            if dpi == 144:
                program.keys("Return")
                program.wait_for(desktop, "the intro screen in 800 x 600", overlay_shown)
                program.focus(desktop)
                program.keys("Escape")
                self.assertEqual(program.wait(), 0, program.errors())
            else:
                program.kill()
        print("the launcher's width at 96 and 144 DPI:", widths, file=sys.stderr)
        self.assertGreater(widths[96], 200)
        self.assertAlmostEqual(widths[144] / widths[96], 1.5, delta=0.15)

    def test_a_background_the_game_cannot_draw_ends_start_up_with_its_line_and_its_box(self):
        # The loaders of a system may read past the end of a file whose pixel rows it does
        # not hold; the game's own check refuses it, as it refuses a file larger than any
        # 800 x 600 BMP of 8 bits can be, before anything loads it. Each line names the
        # file in full, in Windows' own separators, and says what the Linux program says.
        needs = ": needs an 800 \u00d7 600 BMP with 256 colours; "
        cases = (("missing", None, " cannot be opened: no such file"),
                 ("a folder", "folder", needs + "this one is not a file"),
                 ("cut short in its rows", 50000, needs + "this one is cut short"),
                 ("cut short where its rows begin", 1078, needs + "this one is cut short"),
                 ("3 GiB", 3 << 30, needs + "this one is larger than such a BMP can be"))
        for name, length, said in cases:
            with self.subTest(name):
                self.background_refused(length, said)

    def copy_of_the_game(self, folder=None):
        """gorvix.exe with its resource/ in a folder of the test's own (or one of that
        name inside it); the program and its folder."""
        workdir = tempfile.mkdtemp(prefix="gorvix-windows-copy-")
        self.addCleanup(shutil.rmtree, workdir, True)
        if folder:
            workdir = os.path.join(workdir, folder)
            os.makedirs(workdir)
        shutil.copytree(os.path.join(self.folder, "resource"), os.path.join(workdir, "resource"))
        return shutil.copy(os.path.join(self.folder, "gorvix.exe"), workdir), workdir

    def test_started_by_its_full_path_from_another_folder_it_plays_in_its_own_colours(self):
        exe, own = self.copy_of_the_game(os.path.join("Spiele f\u00fcr J\u00f6rg", "Gorvix \u00d1and\u00fa 1.1"))
        elsewhere = tempfile.mkdtemp(prefix="gorvix-windows-elsewhere-")
        self.addCleanup(shutil.rmtree, elsewhere, True)
        intro = {}
        for start, workdir in (("in its own folder", own), ("from another folder", elsewhere)):
            program, desktop = self.launcher(exe, workdir)
            program.keys("Return")
            program.wait_for(desktop, f"the intro screen, started {start}", overlay_shown)
            pixel, _, _ = program.shot(desktop)
            intro[start] = [pixel(x, y) for y in range(0, 600, 3) for x in range(0, 800, 3)]
            if start == "from another folder":
                # And it plays there.
                program.focus(desktop)
                program.keys("F1")
                program.wait_for(desktop, "play", lambda pixel, w, h: (w, h) == (800, 600)
                                 and not overlay_shown(pixel, w, h) and dragon_x(pixel) is not None)
            program.focus(desktop)
            program.keys("Escape")
            self.assertEqual(program.wait(), 0, program.errors())
        differing = sum(a != b for a, b in zip(intro["in its own folder"], intro["from another folder"]))
        self.assertEqual(differing, 0, "the intro's colours differ from another folder")

    def answer_the_box(self, program, desktop, workdir, caption):
        """Once PLAY started the game: the box that ends start-up, whole over the desktop
        (the game has given the screen back), its text, and Enter; the program then ends,
        with no box after it. What the box said."""
        # The box's text, read from inside Wine's desktop once the box is there (the
        # launcher, gone by then, is no box of the caption's).
        box = self.wine.run([ARGS.message_box_text, caption, "30"], workdir, self.display,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        shown, unsaid = box.communicate(timeout=60)
        self.assertEqual(box.returncode, 0, unsaid.decode(errors="replace") + program.errors())
        program.wait_for(desktop, "a message box with its text and its OK button", box_readable, timeout=15)
        program.focus(desktop)
        program.keys("Return")
        status = program.wait()
        errors = program.errors()
        print(errors.strip(), file=sys.stderr)
        self.assertNotIn("Unhandled", errors, "the program crashed")
        self.assertEqual(status, 1, errors)
        return shown.decode(errors="replace").strip()

    def background_refused(self, length, said):
        """Start-up, by the program's full path from another folder, with
        resource/background.bmp made length bytes long (cut, or grown with a hole), made
        a folder ("folder") or taken away (None): its line on standard error and in a box."""
        exe, folder = self.copy_of_the_game("Gorvix 1.1")
        background = os.path.join(folder, "resource", "background.bmp")
        if length is None:
            os.remove(background)
        elif length == "folder":
            os.remove(background)
            os.mkdir(background)
        else:
            os.truncate(background, length)
        elsewhere = os.path.dirname(folder)
        program, desktop = self.launcher(exe, elsewhere)
        program.keys("Return")
        shown = self.answer_the_box(program, desktop, elsewhere, "Gorvix")
        print("the message box said:", shown, file=sys.stderr)
        where = "Z:" + background.replace("/", "\\")
        lines = [line for line in program.errors().splitlines() if line.startswith("gorvix:")]
        self.assertEqual(lines, [f"gorvix: {where}{said}"])
        # The box says what the line says.
        self.assertEqual(shown, lines[0])

    def test_a_sound_device_that_cannot_be_opened_is_told_in_one_box(self):
        exe, workdir = self.copy_of_the_game()
        settings = os.path.join(workdir, "no-sound.conf")
        with open(settings, "w") as f:
            f.write(NO_SOUND)
        # Wine shows what the program gives the debugger among its own lines.
        program = Program(self, exe, workdir, {"ALSA_CONFIG_PATH": settings, "WINEDEBUG": "-all,+debugstr"})
        desktop = program.desktop()
        program.wait_for(desktop, "the launcher", launcher_shown)
        program.focus(desktop)
        program.keys("Return")
        shown = self.answer_the_box(program, desktop, workdir, "SOUND DEVICE ERROR")
        self.assertEqual(shown, "Couldn't initialize sound device. Try again with sound disabled.")
        # The line is still written, for whoever reads the program's output or its debugger.
        errors = program.errors()
        self.assertIn("\ngorvix: start-up failed: opening the sound device", "\n" + errors)
        self.assertIn('OutputDebugStringA "gorvix: start-up failed: opening the sound device', errors)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    parser.add_argument("--other-exe", required=True)
    parser.add_argument("--message-box-text", required=True)
    parser.add_argument("--work", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
