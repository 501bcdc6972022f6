"""Makes the game's three sound effects by synthesis.

    python3 tools/sound/make_sounds.py OUTPUT_ROOT

writes OUTPUT_ROOT/resource/hit.wav, point.wav and missile.wav: RIFF WAVE files of
8-bit mono PCM at 11025 Hz, the one format the game's sound buffers play. Each effect
is normalised to just under full scale and starts and ends at silence, so it neither
clips nor clicks. The noise comes from a fixed generator, so every run gives the same
bytes.
"""
import math
import os
import struct
import sys

RATE = 11025
PEAK = 0.96


class Noise:
    """White noise in [-1, 1) from a linear congruential generator with a fixed seed."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x40000000 - 1.0


def lowpass(samples, cutoff):
    """One-pole low-pass filter; cutoff(i) gives the corner frequency at sample i."""
    out, y = [], 0.0
    for i, x in enumerate(samples):
        a = 1.0 - math.exp(-2.0 * math.pi * cutoff(i) / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def hit():
    """An explosive burst: a noise crack that darkens as it dies away, over a falling thump."""
    n = int(0.3 * RATE)
    noise = Noise(4242)
    crack = lowpass([noise.next() for _ in range(n)], lambda i: 3500.0 * math.exp(-i / (0.06 * RATE)) + 250.0)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (110.0 * math.exp(-t / 0.08) + 45.0) / RATE
        body = math.sin(phase) * math.exp(-t / 0.09)
        attack = min(1.0, t / 0.002)
        out.append(attack * (crack[i] * 2.2 * math.exp(-t / 0.075) + 0.8 * body))
    # Saturate softly, as a blast overdrives: louder and punchier within 8 bits.
    peak = max(abs(s) for s in out)
    return [math.tanh(2.5 * s / peak) for s in out]


def point():
    """A bright blip of 15 ms: a square-ish tone with a fast rise and fall."""
    n = int(0.015 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        tone = math.tanh(3.0 * math.sin(2 * math.pi * 1760.0 * t))
        envelope = math.sin(math.pi * i / (n - 1)) ** 0.6
        out.append(tone * envelope)
    return out


def missile():
    """A rising whoosh: noise whose brightness climbs with a faint rising whistle."""
    n = int(0.3 * RATE)
    noise = Noise(777)
    hiss = lowpass([noise.next() for _ in range(n)], lambda i: 300.0 + 3200.0 * (i / n) ** 1.5)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        phase += 2 * math.pi * (500.0 + 1500.0 * t * t) / RATE
        envelope = math.sin(math.pi * t) ** 0.8 * (0.4 + 0.6 * t)
        out.append(envelope * (hiss[i] * 3.0 + 0.25 * math.sin(phase)))
    return out


def fade_ends(samples, count=24):
    """Brings the first and last samples to silence so that the effect does not click."""
    count = min(count, len(samples) // 4)
    for i in range(count):
        gain = i / count
        samples[i] *= gain
        samples[-1 - i] *= gain
    return samples


def wav(samples):
    peak = max(abs(s) for s in samples)
    data = bytes(128 + round(127 * PEAK * s / peak) for s in fade_ends(samples))
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\x00"
    return b"RIFF" + struct.pack("<I", len(body)) + body


EFFECTS = {"hit": hit, "point": point, "missile": missile}


def main(root):
    os.makedirs(os.path.join(root, "resource"), exist_ok=True)
    for name, make in EFFECTS.items():
        with open(os.path.join(root, "resource", f"{name}.wav"), "wb") as f:
            f.write(wav(make()))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    main(sys.argv[1])
