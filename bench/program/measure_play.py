"""Plays the real build/gorvix on a virtual desktop and measures what a player gets:
ticks per second at each level against its limit, and the share of one core the
process uses while a level is played.

    python3 bench/program/measure_play.py --binary build/gorvix [--seconds 3]

The layer's trace (GORVIX_TRACE) notes every keyboard read, and the game reads the
keyboard exactly once per tick.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from harness import Display, Game, game_workdir  # noqa: E402

LIMITS = {1: 25.0, 2: 1 / 0.03000000074505806, 3: 50.0}


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--seconds", type=float, default=3.0, help="how long each level is played")
    args = parser.parse_args()

    display = Display()
    workdir = game_workdir(args.root)
    trace = os.path.join(workdir, "trace.txt")
    game = Game(display, os.path.realpath(args.binary), workdir, extra_env={"GORVIX_TRACE": trace})
    windows = []
    try:
        dialog = game.window("Gorvix")
        game.focus(dialog)
        game.key("Return")
        window = game.window("Gorvix", other_than=dialog)
        game.focus(window)
        time.sleep(1.0)
        game.key("F1")
        for level in (1, 2, 3):
            if level > 1:
                game.key("F7")  # the time bonus is counted, then the next level starts
                time.sleep(0.5)
                while True:  # wait until the ticks run again
                    before = os.path.getsize(trace)
                    time.sleep(0.3)
                    if os.path.getsize(trace) > before:
                        break
            # Far left, facing left, breathing fire: the walkers from the left burn as
            # they come, and those from the right take seconds to arrive.
            game.key_down("Left")
            game.key_down("Down")
            start_wall, start_cpu = time.monotonic(), cpu_seconds(game.process.pid)
            time.sleep(args.seconds)
            windows.append((level, time.monotonic() - start_wall, cpu_seconds(game.process.pid) - start_cpu))
            game.key_up("Down")
            game.key_up("Left")
        game.key("Escape")
        exit_code = game.wait()
    finally:
        game.close()
        display.close()

    reads = [float(line.split()[1]) for line in open(trace) if line.startswith("keyboard-read")]
    # The levels' ticks come in runs, parted by the bonus counts (and any game over).
    runs = [[reads[0]]] if reads else []
    for a, b in zip(reads, reads[1:]):
        if b - a > 0.2:
            runs.append([])
        runs[-1].append(b)
    runs = [r for r in runs if len(r) > 10]
    print("| level | limit (ticks/s) | measured (ticks/s) | share of limit | ticks | CPU share |")
    print("|---|---|---|---|---|---|")
    ok = exit_code == 0
    ok = ok and len(runs) == len(windows)
    for (level, wall, cpu), run in zip(windows, runs):
        rate = (len(run) - 1) / (run[-1] - run[0])
        share = rate / LIMITS[level]
        ok = ok and share >= 0.98
        print(f"| {level} | {LIMITS[level]:.1f} | {rate:.2f} | {100 * share:.1f} % | {len(run)} | "
              f"{100 * cpu / wall:.1f} % |")
    shutil.rmtree(workdir, ignore_errors=True)
    print(f"exit code {exit_code}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
