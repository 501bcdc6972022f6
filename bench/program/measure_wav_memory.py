"""What a large sound effect costs the real build/gorvix in memory: the peak (VmHWM) of
the program started through its launcher to the game window with the game's own WAV
files, and again with resource/hit.wav replaced by one of the given size (8-bit mono
PCM, sparse on disk), on the same virtual desktop in the same run. The figure is the
difference of the two peaks as a ratio to the WAV's size: how many copies of the sound
the program holds at once while it loads it.

    PYTHONPATH=tests/support python3 bench/program/measure_wav_memory.py --binary build/gorvix [--megabytes 250]
"""
import argparse
import os
import shutil
import struct
import time

from harness import Display, Game, game_workdir
from measure_play import peak_memory_kib

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")


def write_wav(path, data_bytes):
    """A RIFF WAVE file of 8-bit mono PCM at 11025 Hz with data_bytes of samples, the
    samples left as a hole in the file (they read as zeros)."""
    fmt = struct.pack("<HHIIHH", 1, 1, 11025, 11025, 1, 8)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + data_bytes) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", data_bytes))
        f.truncate(f.tell() + data_bytes)


def peak_in_game(display, binary, workdir):
    """The program's peak memory once its game window shows, then it is quit with ESC."""
    game = Game(display, binary, workdir)
    try:
        dialog = game.window("Gorvix", timeout=30)
        game.focus(dialog)
        game.key("Return")
        window = game.window("Gorvix", other_than=dialog, timeout=60)
        game.focus(window)
        time.sleep(1.0)
        peak = peak_memory_kib(game.process.pid)
        game.key("Escape")
        if game.wait(30) != 0:
            raise SystemExit("the game did not end with 0: " + game.errors())
        return peak
    finally:
        game.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "gorvix"))
    parser.add_argument("--megabytes", type=int, default=250)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    size = args.megabytes * 1_000_000
    display = Display(1024, 768)
    plain = game_workdir(ROOT)
    large = game_workdir(ROOT)
    try:
        write_wav(os.path.join(large, "resource", "hit.wav"), size)
        base = peak_in_game(display, binary, plain)
        peak = peak_in_game(display, binary, large)
    finally:
        display.close()
        shutil.rmtree(plain, True)
        shutil.rmtree(large, True)
    print("| resource/hit.wav | peak memory (VmHWM) | over the game's own files, in WAVs of that size |")
    print("|---|---|---|")
    print(f"| the game's own | {base / 1024:.1f} MiB | - |")
    print(f"| {args.megabytes} MB | {peak / 1024:.1f} MiB | {(peak - base) * 1024 / size:.2f} x |")


if __name__ == "__main__":
    main()
