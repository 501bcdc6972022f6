"""Plays the real build/gorvix on a virtual desktop and measures what a player gets:
ticks per second at each level against its limit, the share of one core the process
uses while a level is played, the start-up times (launch to the launcher's first
picture, PLAY to the intro screen) and the peak memory.

    python3 bench/program/measure_play.py --binary build/gorvix [--seconds 3]

The layer's trace (GORVIX_TRACE) notes every keyboard read, and the game reads the
keyboard exactly once per tick. A level's CPU share is taken over the span in which
its ticks came, so a dragon that dies early does not count the game-over screen.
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


def wait_for_trace(trace, what, after=0.0, timeout=20.0):
    """Waits until the trace holds a line of that kind; the wall clock when it appeared."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(trace):
            with open(trace) as f:
                if any(line.startswith(what) and float(line.split()[1]) >= after for line in f):
                    return time.monotonic()
        time.sleep(0.002)
    raise RuntimeError(f"no {what} in the trace")


def last_read(trace):
    with open(trace) as f:
        reads = [float(line.split()[1]) for line in f if line.startswith("keyboard-read")]
    return reads[-1] if reads else 0.0


def play(pid, trace, seconds):
    """Plays until the time is up or the level's ticks stop (the dragon died): the wall
    time and the CPU seconds of the span in which ticks came."""
    start_wall, start_cpu = time.monotonic(), cpu_seconds(pid)
    reads = last_read(trace)
    seen_wall, seen_cpu = start_wall, start_cpu
    while time.monotonic() - start_wall < seconds:
        time.sleep(0.02)
        now, latest = time.monotonic(), last_read(trace)
        if latest != reads:
            reads, seen_wall, seen_cpu = latest, now, cpu_seconds(pid)
        elif now - seen_wall > 0.25:
            break
    return seen_wall - start_wall, seen_cpu - start_cpu


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--seconds", type=float, default=3.0, help="how long each level is played")
    args = parser.parse_args()

    display = Display()
    workdir = game_workdir(args.root)
    trace = os.path.join(workdir, "trace.txt")
    launched = time.monotonic()
    game = Game(display, os.path.realpath(args.binary), workdir, extra_env={"GORVIX_TRACE": trace})
    windows = []
    try:
        launcher_shown = wait_for_trace(trace, "window-present") - launched
        dialog = game.window("Gorvix")
        game.focus(dialog)
        game.key("Return")
        pressed = time.monotonic()
        intro_shown = wait_for_trace(trace, "frame-present") - pressed
        window = game.window("Gorvix", other_than=dialog)
        game.focus(window)
        time.sleep(1.0)
        game.key("F1")
        for level in (1, 2, 3):
            if level > 1:
                # The time bonus is counted, then the next level's ticks start.
                game.key("F7")
                wait_for_trace(trace, "keyboard-read", after=last_read(trace) + 0.001, timeout=30)
            # Far left, facing left, breathing fire: the walkers from the left burn as
            # they come, and those from the right take seconds to arrive.
            game.key_down("Left")
            game.key_down("Down")
            wall, cpu = play(game.process.pid, trace, args.seconds)
            windows.append((level, wall, cpu))
            game.key_up("Down")
            game.key_up("Left")
        peak = peak_memory_kib(game.process.pid)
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
    print()
    print(f"launch to the launcher's first picture: {1000 * launcher_shown:.0f} ms")
    print(f"PLAY (Enter) to the intro screen: {1000 * intro_shown:.0f} ms")
    print(f"peak memory (VmHWM): {peak / 1024:.1f} MiB")
    print(f"exit code {exit_code}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
