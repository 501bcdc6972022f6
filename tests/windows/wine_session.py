"""Wine for the Windows build's tests: a fresh prefix of the test's own, a virtual desktop
on an Xvfb of its own with a window manager, and the game run in it.

The prefix lives under the build folder. It runs the program in a virtual desktop large
enough for an 800 x 600 x 8 mode (Xvfb offers no such mode), draws DirectDraw through
GDI, shows no crash dialog, and has a null sound device, so the game can play with sound
on where there is no sound card.
"""
import os
import shutil
import subprocess
import tempfile
import time

from harness import Display, Picture  # noqa: F401

DESKTOP_W, DESKTOP_H = 1024, 768

REGISTRY = r"""REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\Direct3D]
"renderer"="gdi"

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Audio"="alsa"

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="%dx%d"
""" % (DESKTOP_W, DESKTOP_H)

# ALSA's default device takes the sound and drops it.
NULL_SOUND = """pcm.!default { type null }
ctl.!default { type hw card 0 }
"""


def find_wine():
    for name in ("wine64", "wine"):
        path = shutil.which(name)
        if path:
            return path
    if os.access("/usr/lib/wine/wine64", os.X_OK):
        return "/usr/lib/wine/wine64"
    raise RuntimeError("no wine64: run scripts/install-deps windows")


def find_wineserver(wine):
    for path in (shutil.which("wineserver"), os.path.join(os.path.dirname(wine), "wineserver"),
                 "/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver"):
        if path and os.access(path, os.X_OK):
            return path
    raise RuntimeError("no wineserver")


class Wine:
    """A prefix made afresh in folder, and the wineserver that serves it, ended by close()."""

    def __init__(self, folder):
        self.wine = find_wine()
        self.wineserver = find_wineserver(self.wine)
        self.folder = os.path.abspath(folder)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.prefix = os.path.join(self.folder, "prefix")
        self.alsa_config = os.path.join(self.folder, "alsa.conf")
        with open(self.alsa_config, "w") as f:
            f.write(NULL_SOUND)
        base = self.env()
        base.pop("DISPLAY", None)  # the prefix is made without a desktop
        subprocess.run([self.wine, "wineboot", "--init"], env=base, check=True, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        registry = os.path.join(self.folder, "settings.reg")
        with open(registry, "w") as f:
            f.write(REGISTRY)
        # On a machine's first Wine run, wineboot has been seen to return before the new
        # prefix took imports (regedit then exits with 1): the import gets a second go.
        for attempt in (1, 2):
            imported = subprocess.run([self.wine, "regedit", "/S", registry], env=base, timeout=60,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if imported.returncode == 0:
                break
            if attempt == 2:
                raise RuntimeError(f"regedit could not import {registry} into the new prefix")
            time.sleep(2)
        # The desktop process that the set-up started has no display: it must go first.
        self.close()

    def env(self, display=None):
        env = dict(os.environ)
        env.update({
            "WINEPREFIX": self.prefix,
            "WINEDEBUG": os.environ.get("WINEDEBUG", "-all"),
            "WINEDLLOVERRIDES": "mscoree,mshtml=",  # no .NET or browser engine installers
            "ALSA_CONFIG_PATH": self.alsa_config,
        })
        if display:
            env["DISPLAY"] = display.name
        return env

    def run(self, args, cwd, display=None, settings=None, **kwargs):
        """The program in Wine, with settings added to its environment."""
        env = self.env(display)
        env.update(settings or {})
        return subprocess.Popen([self.wine, *args], cwd=cwd, env=env, **kwargs)

    def close(self):
        subprocess.run([self.wineserver, "-k"], env=self.env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        subprocess.run([self.wineserver, "-w"], env=self.env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
