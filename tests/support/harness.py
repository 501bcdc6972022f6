"""Runs the real build/gorvix on its own X server (Xvfb) and plays it with xdotool.

Used by the end-to-end tests and by the measurement scripts: a test starts a Display,
starts the Game on it, types and presses keys, and looks at screenshots.
"""
import ctypes
import os
import shutil
import signal
import subprocess
import tempfile
import time

SCREEN_W, SCREEN_H = 1024, 768


# What the tests look for on the screen.
def is_white(p):
    return min(p) > 200


def is_black(p):
    return max(p) < 60


def is_dragon_red(p):
    r, g, b = p
    return r > 150 and g < 90 and b < 90


class Display:
    """An Xvfb server on a free display number, stopped on exit."""

    def __init__(self, width=SCREEN_W, height=SCREEN_H):
        self.width, self.height = width, height
        self.window_manager = None
        # Xvfb picks a free display number itself and tells it through a pipe.
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.name = f":{number}"
        deadline = time.time() + 10
        while time.time() < deadline:
            if subprocess.run(["xdotool", "getmouselocation"], env=self.env(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
                break
            time.sleep(0.05)
        else:
            self.close()
            raise RuntimeError("Xvfb did not start")
        # A desktop has a window manager; full screen and focus work as players see them.
        self.window_manager = subprocess.Popen(["openbox"], env=self.env(),
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while time.time() < deadline:
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(),
                                   capture_output=True, text=True)
            if "window id" in probe.stdout:
                return
            time.sleep(0.05)
        self.close()
        raise RuntimeError("the window manager did not start")

    def env(self, **extra):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        # A sanitizer build's leak checker keeps its list of the suppressions it used to itself:
        # the tests read what the program says.
        if "LSAN_OPTIONS" in env:
            env["LSAN_OPTIONS"] += ":print_suppressions=0"
        env.update(extra)
        return env

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True)

    def key(self, *keys):
        """Presses and releases each key (xdotool's names, "alt+Return" with Alt held)."""
        for k in keys:
            self.xdotool("key", "--delay", "40", k)

    def map_letters(self, text):
        """Puts each letter of text that no key types yet on a spare key of its own, capital
        on the shifted level. Otherwise xdotool maps a key for it just before pressing it and
        takes it back just after: a program slow to read its events then looks the key up in
        the keyboard map as it is by then, and types the wrong letter."""
        table = subprocess.run(["xmodmap", "-pke"], env=self.env(), capture_output=True, text=True, check=True).stdout
        mapped, spare = set(), []
        for line in table.splitlines():
            code, _, syms = line.partition("=")
            syms = syms.split()
            if syms:
                mapped.update(syms)
            else:
                spare.append(int(code.split()[1]))
        assignments = []
        for letter in sorted({c.lower() for c in text if ord(c) > 0x7E}):
            # Latin-1 letters have keysyms of their own value; the others are Unicode keysyms.
            capital = letter.upper() if len(letter.upper()) == 1 else letter  # ß has no capital of its own
            lower, upper = (f"0x{ord(c):04x}" if ord(c) < 0x100 else f"U{ord(c):04X}" for c in (letter, capital))
            if lower in mapped or not spare:
                continue
            assignments += ["-e", f"keycode {spare.pop()} = {lower} {upper}"]
        if assignments:
            subprocess.run(["xmodmap", *assignments], env=self.env(), capture_output=True, check=True)

    def windows(self):
        """(id, title) of every window the window manager shows, oldest first."""
        def prop(args):
            return subprocess.run(["xprop", *args], env=self.env(), capture_output=True, text=True).stdout
        listed = prop(["-root", "_NET_CLIENT_LIST"])
        if "#" not in listed:
            return []
        result = []
        for hex_id in listed.split("#", 1)[1].replace(",", " ").split():
            title = prop(["-id", hex_id, "_NET_WM_NAME"])
            title = title.split("=", 1)[1].strip().strip('"') if "=" in title else ""
            result.append((str(int(hex_id, 16)), title))
        return result

    def stacking(self):
        """The ids of the managed windows from the bottom of the stack to its top."""
        listed = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], env=self.env(),
                                capture_output=True, text=True).stdout
        if "#" not in listed:
            return []
        return [str(int(h, 16)) for h in listed.split("#", 1)[1].replace(",", " ").split()]

    def property(self, window, name):
        """A window property as xprop prints its value (empty when unset)."""
        out = subprocess.run(["xprop", "-id", window, name], env=self.env(), capture_output=True, text=True).stdout
        return out.split("=", 1)[1].strip() if "=" in out else ""

    def ask_to_close(self, window):
        """Asks the window manager to close a window, as a taskbar or window list does."""
        xlib = ctypes.CDLL("libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

        display = xlib.XOpenDisplay(self.name.encode())
        if not display:
            raise RuntimeError("cannot open the X display")
        try:
            event = ClientMessage()
            event.type = 33  # ClientMessage
            event.send_event = 1
            event.window = int(window)
            event.message_type = xlib.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0)
            event.format = 32
            event.data[0] = int(time.time() * 1000) & 0xFFFFFFFF
            event.data[1] = 2  # the request comes from a pager or taskbar
            mask = (1 << 19) | (1 << 20)  # SubstructureNotify | SubstructureRedirect
            xlib.XSendEvent(display, xlib.XDefaultRootWindow(display), 0, mask, ctypes.byref(event))
        finally:
            xlib.XCloseDisplay(display)

    def screenshot(self):
        """The whole screen as (width, height, bytes of RGB)."""
        raw = subprocess.run(["import", "-display", self.name, "-window", "root", "-depth", "8", "rgb:-"],
                             capture_output=True, check=True).stdout
        return Picture(self.width, self.height, raw)

    def close(self):
        if self.window_manager and self.window_manager.poll() is None:
            self.window_manager.kill()
            self.window_manager.wait()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()


class Picture:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def count(self, x0, y0, x1, y1, predicate):
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if predicate(self.pixel(x, y)))

    def save_png(self, path):
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8", "rgb:-", path],
                       input=self.rgb, check=True)


class Game:
    """build/gorvix running on a Display, in a working directory of the test's choice."""

    def __init__(self, display, binary, workdir, audio_file=None, extra_env=None, prefix=(), stderr_closed=False,
                 stderr_broken=False):
        """prefix: a command that runs the program (setpriv); stderr_closed: the program
        starts with its standard error closed, stderr_broken: with it a pipe whose reader
        has gone (errors() then says nothing)."""
        env = {"SDL_AUDIODRIVER": "dummy"}
        if audio_file:
            env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": audio_file}
        # The program remembers its window in the user's settings: each game keeps its own.
        self.config = tempfile.mkdtemp(prefix="gorvix-e2e-config-")
        env["XDG_CONFIG_HOME"] = self.config
        env.update(extra_env or {})
        self.display = display
        self.stderr = tempfile.TemporaryFile()
        stderr = self.stderr
        if stderr_broken:
            reader, stderr = os.pipe()
            os.close(reader)
        self.process = subprocess.Popen([*prefix, binary], cwd=workdir, env=display.env(**env),
                                        stdout=subprocess.DEVNULL, stderr=stderr,
                                        preexec_fn=(lambda: os.close(2)) if stderr_closed else None)
        if stderr_broken:
            os.close(stderr)

    def window(self, name="Gorvix", timeout=15, other_than=None):
        """The id of a shown window of that name (and not other_than), waiting for it."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise AssertionError(f"the game ended early with {self.process.returncode}: {self.errors()}")
            ids = [i for i, title in self.display.windows() if title == name and i != other_than]
            if ids:
                return ids[-1]
            time.sleep(0.1)
        raise AssertionError(f"no window named {name!r} appeared")

    def click(self, window, fx, fy):
        """Clicks at a fraction of the window's width and height."""
        x, y, w, h = self.geometry(window)
        self.display.xdotool("mousemove", "--sync", str(x + int(fx * w)), str(y + int(fy * h)))
        self.display.xdotool("click", "1")

    def geometry(self, window):
        out = self.display.xdotool("getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def focus(self, window):
        x, y, w, h = self.geometry(window)
        self.display.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        self.display.xdotool("windowfocus", "--sync", window)

    def type(self, text):
        self.display.map_letters(text)
        self.display.xdotool("type", "--delay", "30", text)

    def key(self, *keys):
        self.display.key(*keys)

    def key_down(self, key):
        self.display.xdotool("keydown", key)

    def key_up(self, key):
        self.display.xdotool("keyup", key)

    def wait(self, timeout=15):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("the game did not end")

    def errors(self):
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        shutil.rmtree(self.config, True)


def comes_to_show(display, predicate, timeout=5):
    """Whether the display's screen comes to satisfy predicate(screenshot) within timeout
    seconds: a loaded machine may take a while to draw what a key asked for."""
    deadline = time.time() + timeout
    while not predicate(display.screenshot()):
        if time.time() > deadline:
            return False
        time.sleep(0.1)
    return True


def game_workdir(root, with_resources=True):
    """A fresh working directory holding the runtime files (or not)."""
    workdir = tempfile.mkdtemp(prefix="gorvix-e2e-")
    if with_resources:
        shutil.copytree(os.path.join(root, "resource"), os.path.join(workdir, "resource"))
    return workdir
