"""Key to picture and window changes of the real build/gorvix on a virtual desktop,
against the plainest SDL2 program answering a key with a picture (key_floor_program),
measured the same way in the same run: keys typed through XTest, the screen read
through X shared memory (key_probe).

    PYTHONPATH=tests/support python3 bench/program/measure_keys.py --binary build/gorvix [--presses 400] [--screen 800x600]

At each level the dragon breathes fire (Down held) and is sent right and left in turn,
each key held until the dragon's red moves on the screen, then let go, with a pause of
one to two ticks before the next, so that the presses fall evenly across the ticks. A
key that comes at a random moment waits for the next tick's read of the keyboard: half
a tick period on the median, 95 % of one at the 95th percentile; the limit at each level
is that wait added to the floor's own key to picture. A dragon that dies starts a new
game (F1) and is sent on to the level (F7) until the level has its presses.

The layer's trace (GORVIX_TRACE) notes each keyboard read on the system's monotonic
clock, which the probe reads too: a press whose picture came only after the second read
that followed it was missed by the first. Window changes: PLAY (Enter in the launcher)
to the intro screen's first picture; Alt+Enter to a window and back to full screen, to
the moment the program hears of the window's new place from the desktop (and how long
the change held the program up); Escape in full screen to the end of the process. The
targets: key to picture within 0.5 ms of the limit (median and 95th percentile), no
press missed by a read more than 0.2 ms after it, each window change under 50 ms; the
exit status is 1 when one is not met.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import threading
import time

from harness import Game, Display, game_workdir

INTERVALS = {1: 0.04, 2: 0.03000000074505806, 3: 0.02}


def quantile(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(q * len(ordered)))]


class Probe:
    def __init__(self, path, display):
        self.path, self.display = path, display

    def run(self, *args, timeout=600):
        out = subprocess.run([self.path, *map(str, args)], env=self.display.env(), capture_output=True, text=True,
                             timeout=timeout)
        if out.returncode != 0:
            raise RuntimeError(f"key_probe {args[0]}: {out.stderr.strip()}")
        return out.stdout

    def tap(self, *keys):
        return float(self.run("tap", *keys))

    def presses(self, band, count, period, *keys):
        """[(sent, seen)] and whether the run ended in a press that changed nothing."""
        out = self.run("presses", *band, count, f"{1000 * period:.3f}", *keys)
        presses, lost = [], False
        for line in out.splitlines():
            kind, *times = line.split()
            if kind == "press":
                presses.append((float(times[0]), float(times[1])))
            else:
                lost = True
        return presses, lost


class Trace:
    def __init__(self, path):
        self.path = path

    def times(self, what):
        """The monotonic clock's seconds of each traced call of that kind."""
        if not os.path.exists(self.path):
            return []
        with open(self.path) as f:
            return [float(line.split()[2]) for line in f if line.startswith(what + " ")]

    def first_after(self, what, after, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            later = [t for t in self.times(what) if t > after]
            if later:
                return later[0]
            time.sleep(0.002)
        raise RuntimeError(f"no {what} in the trace")

    def ticks_after(self, after, pause, timeout=30.0):
        """Waits until five ticks have come from the first that followed `after` by more
        than `pause` seconds after the tick before it (0: any; the bonus count stops the
        ticks for seconds); that tick's time."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            reads = self.times("keyboard-read")
            for i, t in enumerate(reads):
                if t > after and (i == 0 or t - reads[i - 1] > pause):
                    if len(reads) - i >= 5:
                        return t
                    break
            time.sleep(0.01)
        raise RuntimeError("the level did not start")


def picture_place(width, height):
    scale = min(width / 800, height / 600)
    return scale, (width - 800 * scale) / 2, (height - 600 * scale) / 2


def dragon_band(width, height):
    """The screen's rectangle of the dragon's head: rows 400-440 of the playfield, which
    the walkers (from row 450), the flame (from 442) and their burning stay below."""
    scale, left, top = picture_place(width, height)
    return (int(left + 100 * scale), int(top + 400 * scale), int(600 * scale), int(40 * scale))


def floor_presses(args, display, probe, band):
    floor = subprocess.Popen([args.key_floor, "600"], env=display.env(), stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 15
        while not [i for i, title in display.windows() if title == "Gorvix key floor"]:
            if time.monotonic() > deadline or floor.poll() is not None:
                raise RuntimeError("the floor program shows no window")
            time.sleep(0.1)
        time.sleep(0.5)
        presses, lost = probe.presses(band, args.presses, 0.01, "Right", "Left")
        if lost or len(presses) < args.presses:
            raise RuntimeError("the floor program missed a key")
    finally:
        floor.kill()
        floor.wait()
    return [seen - sent for sent, seen in presses]


def waited_exit(process):
    """The monotonic time at which the process ends, seen from a thread that waits for it."""
    ended = {}

    def wait():
        process.wait()
        ended["at"] = time.monotonic()
    thread = threading.Thread(target=wait)
    thread.start()
    return thread, ended


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--probe", help="default: bench/program/key_probe beside the binary")
    parser.add_argument("--key-floor", help="default: bench/program/key_floor_program beside the binary")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--presses", type=int, default=400, help="presses at each level and for the floor")
    parser.add_argument("--toggles", type=int, default=6, help="Alt+Enter each way")
    parser.add_argument("--screen", default="800x600")
    args = parser.parse_args()
    programs = os.path.join(os.path.dirname(args.binary), "bench", "program")
    args.probe = args.probe or os.path.join(programs, "key_probe")
    args.key_floor = args.key_floor or os.path.join(programs, "key_floor_program")
    width, height = (int(v) for v in args.screen.split("x"))
    band = dragon_band(width, height)

    display = Display(width, height)
    probe = Probe(args.probe, display)
    workdir = game_workdir(args.root)
    trace = Trace(os.path.join(workdir, "trace.txt"))
    game = None
    try:
        floor = floor_presses(args, display, probe, band)
        game = Game(display, os.path.realpath(args.binary), workdir, extra_env={"GORVIX_TRACE": trace.path})
        dialog = game.window("Gorvix")
        game.focus(dialog)
        time.sleep(0.5)
        sent = probe.tap("Return")
        play_to_intro = trace.first_after("frame-present", sent) - sent
        window = game.window("Gorvix", other_than=dialog)
        game.focus(window)
        time.sleep(1.0)
        to_window, to_full = [], []
        for _ in range(args.toggles):
            for changes in (to_window, to_full):
                sent = probe.tap("Alt_L", "Return")
                changes.append((trace.first_after("window-mode", sent) - sent,
                                trace.first_after("window-placed", sent) - sent))
                time.sleep(0.4)
        levels = {}
        for level in (1, 2, 3):
            presses, lives = [], 0
            while len(presses) < args.presses:
                lives += 1
                began = trace.ticks_after(probe.tap("F1"), 0)
                for _ in range(level - 1):
                    began = trace.ticks_after(probe.tap("F7"), 0.3)
                got, _ = probe.presses(band, args.presses - len(presses), INTERVALS[level], "Right", "Left", "+Down")
                presses += got
                ended = got[-1][1] if got else began
                levels[level] = levels.get(level, []) + [(began, ended)]
            levels[level] = (presses, levels[level], lives)
        game.focus(window)
        thread, ended = waited_exit(game.process)
        sent = probe.tap("Escape")
        thread.join(15)
        exit_time = ended["at"] - sent if "at" in ended else float("inf")
        exit_code = game.process.returncode
    finally:
        if game:
            game.close()
        display.close()

    reads = trace.times("keyboard-read")
    shutil.rmtree(workdir, ignore_errors=True)
    ok = exit_code == 0
    floor_median, floor_p95 = statistics.median(floor), quantile(floor, 0.95)
    print(f"desktop {width} x {height}; {args.presses} presses at each level and for the floor")
    print()
    print(f"floor program (key_floor_program): key to picture median {1000 * floor_median:.2f} ms, "
          f"95th percentile {1000 * floor_p95:.2f} ms")
    print()
    print("| level | tick period | key to picture median (limit) | 95th percentile (limit) | presses missed by a read "
          "more than 0.2 ms after them | missed within 0.2 ms | presses less than 1 ms before a read | lives |")
    print("|---|---|---|---|---|---|---|---|")
    for level, (presses, spans, lives) in levels.items():
        in_play = [t for t in reads if any(a <= t <= b for a, b in spans)]
        gaps = [b - a for a, b in zip(in_play, in_play[1:]) if b - a < 1.5 * INTERVALS[level]]
        period = statistics.median(gaps)
        latencies = [seen - sent for sent, seen in presses]
        median, p95 = statistics.median(latencies), quantile(latencies, 0.95)
        median_limit, p95_limit = floor_median + period / 2, floor_p95 + 0.95 * period
        late, close, near = 0, 0, 0
        for sent, seen in presses:
            after = [t for t in reads if t >= sent][:2]
            near += bool(after) and after[0] - sent < 0.001
            if len(after) == 2 and seen > after[1]:
                if after[0] - sent > 0.0002:
                    late += 1
                else:
                    close += 1
        ok = ok and median - median_limit <= 0.0005 and p95 - p95_limit <= 0.0005 and late == 0
        print(f"| {level} | {1000 * period:.2f} ms | {1000 * median:.2f} ms ({1000 * median_limit:.2f}) | "
              f"{1000 * p95:.2f} ms ({1000 * p95_limit:.2f}) | {late} | {close} | {near} | {lives} |")
    print()
    print("| window change | median | longest | the program held up (median, longest) |")
    print("|---|---|---|---|")
    rows = (("PLAY to the intro screen's first picture", [(play_to_intro, play_to_intro)]),
            ("Alt+Enter to a window, to its new place reaching the program", to_window),
            ("Alt+Enter to full screen, the same", to_full),
            ("Escape in full screen to the end of the program", [(exit_time, exit_time)]))
    for name, times in rows:
        held, done = [t[0] for t in times], [t[1] for t in times]
        ok = ok and max(done) < 0.05
        print(f"| {name} | {1000 * statistics.median(done):.1f} ms | {1000 * max(done):.1f} ms | "
              f"{1000 * statistics.median(held):.1f}, {1000 * max(held):.1f} ms |")
    print()
    print(f"exit code {exit_code}; targets {'met' if ok else 'NOT met'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
