"""Plays the real build/gorvix on a virtual desktop and measures what a player gets:
ticks per second at each level against its limit, the share of one core the process
uses on the intro screen, while a level is played and while minimised, its wake-ups a
second, threads, the start-up times (launch to the launcher's first picture, PLAY to
the intro screen) and the peak memory. In the same run, on the same desktop, the floor
program (bench/program/floor_program.cpp: the plainest SDL2 program showing the same
picture the same way) runs at each level's rate and as a still picture, and each figure
is also given as a ratio to the floor's.

    PYTHONPATH=tests/support python3 bench/program/measure_play.py --binary build/gorvix [--seconds 3]
        [--floor build/bench/program/floor_program] [--screen 800x600] [--wayland]

With --wayland the desktop is a headless Wayland compositor with no X at all (sway, as
tests/support/compositor.py starts it), where the game draws through SDL's renderer
with a streaming texture, and the floor draws the same way (its texture mode); the keys
of a level are held by one keyboard throughout, and sway has no minimised state.

The layer's trace (GORVIX_TRACE) notes every keyboard read, and the game reads the
keyboard exactly once per tick. A level's CPU share is taken over the span in which
its ticks came, so a dragon that dies early does not count the game-over screen.
"""
import argparse
import multiprocessing
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

from compositor import Compositor
from harness import Display, Game, game_workdir

LIMITS = {1: 25.0, 2: 1 / 0.03000000074505806, 3: 50.0}


def cpu_seconds(pid):
    """The CPU time of all the process's threads so far, to the nanosecond (the
    scheduler's own count: /proc's utime and stime step by 10 ms, a quarter of a percent
    over four seconds)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass
    return total / 1e9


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


COUNTS = ("clock_gettime", "clock_gettime, main thread", "allocations", "allocations, main thread")


def read_counts(path):
    """The call counter's four counts so far (call_counter.c), zeros before it wrote any."""
    try:
        with open(path, "rb") as f:
            data = f.read(8 * len(COUNTS))
    except FileNotFoundError:
        return (0,) * len(COUNTS)
    return struct.unpack(f"{len(COUNTS)}Q", data) if len(data) == 8 * len(COUNTS) else (0,) * len(COUNTS)


def counts_between(before, after):
    return [b - a for a, b in zip(before, after)]


def busy_loop():
    while True:
        pass


def play(pid, trace, seconds, counts):
    """Plays until the time is up or the level's ticks stop (the dragon died): the wall
    time, the CPU seconds, wake-ups a second, threads and the call counts of the span in
    which ticks came."""
    start_wall, start_cpu = time.monotonic(), cpu_seconds(pid)
    start_switches, threads = switches(pid)
    start_counts = read_counts(counts)
    reads = last_read(trace)
    seen_wall, seen_cpu, seen_switches, seen_counts = start_wall, start_cpu, start_switches, start_counts
    while time.monotonic() - start_wall < seconds:
        time.sleep(0.02)
        now, latest = time.monotonic(), last_read(trace)
        if latest != reads:
            reads, seen_wall, seen_cpu, seen_counts = latest, now, cpu_seconds(pid), read_counts(counts)
            seen_switches, now_threads = switches(pid)
            threads = max(threads, now_threads)
        elif now - seen_wall > 0.25:
            break
    wall = seen_wall - start_wall
    return (wall, seen_cpu - start_cpu, (seen_switches - start_switches) / wall if wall > 0 else 0, threads,
            counts_between(start_counts, seen_counts))


def switches(pid):
    """Context switches of all the process's threads so far (each wake-up is one), and
    how many threads it has."""
    total, threads = 0, 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
            threads += 1
        except FileNotFoundError:
            pass
    return total, threads


class Span:
    """CPU seconds, wake-ups and the most threads seen over a stretch of wall time."""

    def __init__(self, pid):
        self.pid = pid
        self.wall, self.cpu = time.monotonic(), cpu_seconds(pid)
        self.switches, self.threads = switches(pid)

    def end(self):
        wall, cpu = time.monotonic() - self.wall, cpu_seconds(self.pid) - self.cpu
        count, threads = switches(self.pid)
        return {"cpu": cpu / wall, "wakeups": (count - self.switches) / wall, "threads": max(threads, self.threads)}


# Far left, facing left, breathing fire: what the game is played with, and what the floor
# is sent while it runs.
HELD_KEYS = ("Left", "Down")


def measure_floor(floor, display, rate, preload, counts, seconds=3.0, mode="surface"):
    """The floor program at a rate (0: a still picture), drawing in the mode (surface or
    texture): its CPU share, wake-ups a second, threads, peak memory and call counts a
    frame, over all but its first half second."""
    process = subprocess.Popen([floor, str(rate), str(seconds + 1.0), mode],
                               env=display.env(SDL_AUDIODRIVER="dummy", LD_PRELOAD=preload, GORVIX_COUNTS=counts),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    typed = False
    try:
        time.sleep(0.5)
        # On X it is sent what the game is sent while it plays: the left and down keys
        # held, with the desktop's repeats.
        if hasattr(display, "xdotool"):
            typed = True
            display.xdotool("keydown", *HELD_KEYS)
        span = Span(process.pid)
        start_counts = read_counts(counts)
        time.sleep(seconds)
        figures = span.end()
        figures["calls"] = [c / (rate * seconds) if rate else 0 for c in
                            counts_between(start_counts, read_counts(counts))]
        figures["peak"] = peak_memory_kib(process.pid)
    finally:
        if typed:
            display.xdotool("keyup", *HELD_KEYS)
        process.wait(10)
    return figures


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def ratio(a, b):
    return f"{a / b:.2f} x" if b > 0 else "-"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--floor", help="the floor program (default: bench/program/floor_program beside the binary)")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--seconds", type=float, default=3.0, help="how long each level is played")
    parser.add_argument("--screen", default="800x600", help="the virtual desktop's size")
    parser.add_argument("--busy", type=int, default=0, help="busy loops running beside the programs")
    parser.add_argument("--wayland", action="store_true", help="on a headless Wayland compositor instead of X")
    args = parser.parse_args()
    floor = args.floor or os.path.join(os.path.dirname(args.binary), "bench", "program", "floor_program")
    preload = os.path.realpath(os.path.join(os.path.dirname(floor), "libcall_counter.so"))
    width, height = (int(v) for v in args.screen.split("x"))

    loops = [multiprocessing.Process(target=busy_loop, daemon=True) for _ in range(args.busy)]
    for loop in loops:
        loop.start()
    scratch = tempfile.mkdtemp(prefix="gorvix-play-")
    display = Compositor(width, height) if args.wayland else Display(width, height)
    mode = "texture" if args.wayland else "surface"
    try:
        floors = {rate: measure_floor(floor, display, rate, preload, os.path.join(scratch, f"floor-{rate:.1f}"),
                                      mode=mode) for rate in (0, *LIMITS.values())}
    except Exception:
        display.close()
        raise
    workdir = game_workdir(args.root)
    trace = os.path.join(workdir, "trace.txt")
    counts = os.path.join(scratch, "game")
    launched = time.monotonic()
    game = Game(display, os.path.realpath(args.binary), workdir,
                extra_env={"GORVIX_TRACE": trace, "LD_PRELOAD": preload, "GORVIX_COUNTS": counts})
    windows = []
    try:
        launcher_shown = wait_for_trace(trace, "window-present") - launched
        dialog = game.window("Gorvix")
        # The compositor gives each new window the focus itself.
        if not args.wayland:
            game.focus(dialog)
        game.key("Return")
        pressed = time.monotonic()
        intro_shown = wait_for_trace(trace, "frame-present") - pressed
        window = game.window("Gorvix", other_than=dialog)
        if not args.wayland:
            game.focus(window)
        time.sleep(1.0)
        intro = Span(game.process.pid)
        time.sleep(args.seconds)
        intro = intro.end()
        game.key("F1")
        for level in (1, 2, 3):
            if level > 1:
                # The time bonus is counted, then the next level's ticks start.
                game.key("F7")
                wait_for_trace(trace, "keyboard-read", after=last_read(trace) + 0.001, timeout=30)
            # Far left, facing left, breathing fire: the walkers from the left burn as
            # they come, and those from the right take seconds to arrive.
            if args.wayland:
                held = display.hold(["Left", "Down"], args.seconds + 0.5)
                windows.append((level, *play(game.process.pid, trace, args.seconds, counts)))
                held.wait()
            else:
                game.key_down("Left")
                game.key_down("Down")
                windows.append((level, *play(game.process.pid, trace, args.seconds, counts)))
                game.key_up("Down")
                game.key_up("Left")
        peak = peak_memory_kib(game.process.pid)
        minimised = None
        if not args.wayland:
            # Minimised, then back.
            display.xdotool("windowminimize", "--sync", window)
            time.sleep(1.0)
            minimised = Span(game.process.pid)
            time.sleep(args.seconds)
            minimised = minimised.end()
            display.xdotool("windowactivate", "--sync", window)
            game.focus(window)
            time.sleep(0.5)
        game.key("Escape")
        exit_code = game.wait()
    finally:
        game.close()
        display.close()
        for loop in loops:
            loop.terminate()

    reads = [float(line.split()[1]) for line in open(trace) if line.startswith("keyboard-read")]
    # The levels' ticks come in runs, parted by the bonus counts (and any game over).
    runs = [[reads[0]]] if reads else []
    for a, b in zip(reads, reads[1:]):
        if b - a > 0.2:
            runs.append([])
        runs[-1].append(b)
    runs = [r for r in runs if len(r) > 10]
    desktop = "a headless Wayland compositor (sway, pixman), no X" if args.wayland else "X (Xvfb)"
    print(f"{desktop}, {width} x {height}; ratios are to the floor program ({mode}) at the same rate, in the same run"
          + (f"; {args.busy} busy loops beside them" if args.busy else ""))
    print()
    print("| what | ticks/s (share of limit) | CPU share of a core | / floor | wake-ups/s | / floor | threads |")
    print("|---|---|---|---|---|---|---|")
    # The intro screen stands still; it is held against the floor at the slowest pace the
    # game draws at (level 1's), as a still floor costs next to nothing to hold against.
    slowest = floors[LIMITS[1]]
    print(f"| intro screen | | {100 * intro['cpu']:.2f} % | {ratio(intro['cpu'], slowest['cpu'])} | "
          f"{intro['wakeups']:.0f} | {ratio(intro['wakeups'], slowest['wakeups'])} | {intro['threads']} |")
    ok = exit_code == 0
    ok = ok and len(runs) == len(windows)
    calls = []
    for (level, wall, cpu, wakeups, threads, counted), run in zip(windows, runs):
        rate = (len(run) - 1) / (run[-1] - run[0])
        share = rate / LIMITS[level]
        ok = ok and share >= 0.98
        at = floors[LIMITS[level]]
        print(f"| level {level} | {rate:.2f} ({100 * share:.1f} %) | {100 * cpu / wall:.2f} % | "
              f"{ratio(cpu / wall, at['cpu'])} | {wakeups:.0f} | {ratio(wakeups, at['wakeups'])} | {threads} |")
        calls.append((level, [c / (rate * wall) for c in counted], at["calls"]))
    if minimised:
        print(f"| minimised | | {100 * minimised['cpu']:.2f} % | | {minimised['wakeups']:.0f} | | "
              f"{minimised['threads']} |")
    print()
    print("| per tick (the floor: per frame) | " + " | ".join(COUNTS) + " |")
    print("|---|" + "---|" * len(COUNTS))
    for level, game_calls, floor_calls in calls:
        print(f"| level {level} | " + " | ".join(f"{g:.1f} (floor {f:.1f})" for g, f in zip(game_calls, floor_calls))
              + " |")
    print()
    print("| floor program at | CPU share of a core | wake-ups/s | threads | peak memory |")
    print("|---|---|---|---|---|")
    for rate, f in floors.items():
        name = "a still picture" if rate == 0 else f"{rate:.1f} frames/s"
        print(f"| {name} | {100 * f['cpu']:.2f} % | {f['wakeups']:.0f} | {f['threads']} | {f['peak'] / 1024:.1f} MiB |")
    shutil.rmtree(workdir, ignore_errors=True)
    shutil.rmtree(scratch, ignore_errors=True)
    floor_peak = max(f["peak"] for f in floors.values())
    print()
    print(f"launch to the launcher's first picture: {1000 * launcher_shown:.0f} ms")
    print(f"PLAY (Enter) to the intro screen: {1000 * intro_shown:.0f} ms")
    print(f"peak memory (VmHWM) while playing: {peak / 1024:.1f} MiB ({peak / floor_peak:.2f} x the floor's)")
    print(f"exit code {exit_code}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
