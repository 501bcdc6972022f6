#!/usr/bin/env python3
"""Keeps the include rule true: reads every #include of the layer and the game, in both
forms ("..." and <...>), and fails, naming file:line, on any that this one table does
not allow.

The layer's APIs depend on each other bottom to top, as the system libraries they stand
for do: kernel < gdi < user < ddraw, dsound, dinput, each of them over the host contract.
The hosts know nothing of the layer, not even its SDK-named headers (<windows.h>,
<ddraw.h>, ..., which stand for platform/include); the game knows only those of the
layer. The standard library and the system's own libraries are not checked here.

The game's folders run one way too: common and resources < display, input, sound < game
< app."""
import os
import re
import sys

SDK = "platform/include"
HOST = "platform/host"
KERNEL = ["platform/kernel", HOST, SDK]
GDI = ["platform/gdi"] + KERNEL
USER = ["platform/user"] + GDI
GAME_BASE = ["common", "resources", SDK]
GAME = ["game", "display", "input", "sound"] + GAME_BASE

# Each folder, and the folders whose headers its files may include.
ALLOWED = {
    "platform/kernel": KERNEL,
    "platform/gdi": GDI,
    "platform/user": USER,
    "platform/ddraw": ["platform/ddraw"] + USER,
    "platform/dsound": ["platform/dsound"] + USER,
    "platform/dinput": ["platform/dinput"] + USER,
    # The process entries sit above everything: they answer the command line (in the
    # words the hosts' own lines use) before they hand over to the game.
    "platform/entry": ["platform/entry", "platform/kernel", HOST, SDK],
    HOST: [HOST],
    HOST + "/sdl": [HOST + "/sdl", HOST],
    HOST + "/headless": [HOST + "/headless", HOST],
    HOST + "/web": [HOST + "/web", HOST],
    "common": ["common", SDK],
    "resources": ["resources"],
    "display": ["display"] + GAME_BASE,
    "input": ["input"] + GAME_BASE,
    "sound": ["sound"] + GAME_BASE,
    "game": GAME,
    "app": ["app"] + GAME,
}

TOPS = {key.split("/")[0] for key in ALLOWED}
# The SDK-named headers are the files the layer's include folder holds.
SDK_HEADERS = set(os.listdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", SDK)))
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def owner(path):
    """The table's folder a file lies in (the deepest one), or None."""
    folder = os.path.dirname(path)
    while folder:
        if folder in ALLOWED:
            return folder
        folder = os.path.dirname(folder)
    return None


def included_folder(quoted, target, path):
    """The folder whose header an include names, or None for a library outside the tree."""
    if target in SDK_HEADERS:
        return SDK
    if quoted:
        # A bare name is a file of the same folder.
        return os.path.dirname(target) or os.path.dirname(path)
    if target.split("/")[0] in TOPS:
        return os.path.dirname(target)
    return None


def check(root):
    faults = []
    for top in sorted(TOPS):
        for base, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".c", ".inc")):
                    continue
                path = os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/")
                key = owner(path)
                if key is None:
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        quoted, angled = match.groups()
                        target = quoted or angled
                        folder = included_folder(quoted is not None, target, path)
                        if folder is not None and folder not in ALLOWED[key]:
                            shown = f'"{target}"' if quoted else f"<{target}>"
                            faults.append(f"{path}:{number}: includes {shown}, which {key}/ may not "
                                          f"(it may include {', '.join(sorted(ALLOWED[key]))})")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    print(f"include rule: {len(faults)} wrong include(s)" if faults else "include rule: every include runs downward")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
