"""A headless Wayland desktop with no X at all, for playing the real build/gorvix on it.

sway on wlroots' headless backend with its software (pixman) renderer, run in a runtime
folder of its own; sway refuses to run as root, so under root it runs as the
unprivileged user nobody. Keys go in through the virtual keyboard that wtype makes, the
screen comes out through grim, and the window list through sway's own IPC. A Game of
harness.py plays on it as on an X display.
"""
import glob
import json
import os
import shutil
import subprocess
import tempfile
import time

from harness import Picture

NOBODY = 65534  # the unprivileged user and group of Debian (nobody, nogroup)


class Compositor:
    """sway on a virtual screen, stopped on close."""

    def __init__(self, width=1024, height=768):
        self.width, self.height = width, height
        self.keyboard = None
        self.runtime = tempfile.mkdtemp(prefix="gorvix-wayland-")
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as f:
            f.write(f"output HEADLESS-1 resolution {width}x{height}\nxwayland disable\n")
        prefix = []
        if os.geteuid() == 0:
            os.chown(self.runtime, NOBODY, NOBODY)
            os.chown(config, NOBODY, NOBODY)
            prefix = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.runtime, "XDG_RUNTIME_DIR": self.runtime,
               "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen([*prefix, "sway", "-c", config], env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=self.log)
        deadline = time.time() + 15
        while time.time() < deadline and not (self._socket() and self._ipc()):
            if self.process.poll() is not None:
                break
            time.sleep(0.02)
        if not (self._socket() and self._ipc()):
            self.close()
            raise RuntimeError("sway did not start: " + self.errors())
        self.name = os.path.basename(self._socket())
        # One keyboard for the whole session: each wtype brings a keyboard of its own and
        # takes it away when it ends, and a seat left with none takes the window's focus.
        self.keyboard = subprocess.Popen(["wtype", "-s", "3600000"], env=self.env(), stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)

    def _socket(self):
        sockets = [s for s in glob.glob(os.path.join(self.runtime, "wayland-*")) if not s.endswith(".lock")]
        return sockets[0] if sockets else None

    def _ipc(self):
        found = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
        return found[0] if found else None

    def env(self, **extra):
        """The environment of a program on this desktop, and no other: no X display."""
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env.update({"WAYLAND_DISPLAY": self.name, "XDG_RUNTIME_DIR": self.runtime})
        if "LSAN_OPTIONS" in env:
            env["LSAN_OPTIONS"] += ":print_suppressions=0"
        env.update(extra)
        return env

    def swaymsg(self, *args):
        return subprocess.run(["swaymsg", "-s", self._ipc(), *args], env=self.env(), capture_output=True, text=True)

    def windows(self):
        """(id, title) of every window on the desktop, in the tree's order."""
        out = self.swaymsg("-t", "get_tree", "-r").stdout
        found = []

        def walk(node):
            if node.get("pid"):
                found.append((str(node["id"]), node.get("name") or ""))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        if out:
            walk(json.loads(out))
        return found

    def ask_to_close(self, window):
        """Asks the window to close, as the compositor's own close does."""
        self.swaymsg(f"[con_id={window}]", "kill")

    def key(self, *keys):
        """Presses and releases each key (xkb names; "alt+Return" with Alt held)."""
        for k in keys:
            *mods, name = k.split("+")
            held = [m.capitalize() + "_L" for m in mods]
            args = [a for m in held for a in ("-P", m)] + ["-k", name] + [a for m in held for a in ("-p", m)]
            subprocess.run(["wtype", *args], env=self.env(), check=True)
            time.sleep(0.04)

    def hold(self, keys, seconds):
        """Holds the keys down for the seconds, from one keyboard (a wtype of their own
        whose keyboard lasts as long), in the background: the process that holds them."""
        args = [a for k in keys for a in ("-P", k)] + ["-s", str(int(seconds * 1000))]
        args += [a for k in reversed(keys) for a in ("-p", k)]
        return subprocess.Popen(["wtype", *args], env=self.env())

    def screenshot(self):
        raw = subprocess.run(["grim", "-t", "ppm", "-"], env=self.env(), capture_output=True, check=True).stdout
        # P6, width, height and the largest value, each followed by one blank.
        fields, at = [], 0
        while len(fields) < 4:
            while raw[at:at + 1].isspace():
                at += 1
            end = at
            while not raw[end:end + 1].isspace():
                end += 1
            fields.append(raw[at:end])
            at = end
        width, height = int(fields[1]), int(fields[2])
        return Picture(width, height, raw[at + 1:at + 1 + 3 * width * height])

    def errors(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def kill(self):
        """The compositor gone at once, as in a crash."""
        self.process.kill()
        self.process.wait()

    def close(self):
        for process in (self.keyboard, self.process):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.log.close()
        shutil.rmtree(self.runtime, True)
