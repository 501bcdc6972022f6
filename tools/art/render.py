"""Rasterising the SVG drawings with rsvg-convert, several at a time."""
import os
import subprocess
import tempfile

import pngfile

HERE = os.path.dirname(os.path.abspath(__file__))


def frame_style(frame):
    """The stylesheet that shows one frame's groups and hides the other frames'."""
    if not frame:
        return ""
    return f".frame {{ display: none }}\n.frame.{frame} {{ display: inline }}\n"


class Renderer:
    """Queues drawings, then renders them all in parallel and returns their RGBA rows."""

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="gorvix-art-")
        self.jobs = []

    def add(self, drawing, frame="", width=None, height=None):
        n = len(self.jobs)
        style = os.path.join(self.work, f"{n}.css")
        with open(style, "w") as f:
            f.write(frame_style(frame))
        out = os.path.join(self.work, f"{n}.png")
        command = ["rsvg-convert", "-s", style, "-o", out]
        if width:
            command += ["-w", str(width), "-h", str(height)]
        command.append(os.path.join(HERE, drawing))
        self.jobs.append((command, out))
        return n

    def run(self, parallel=8):
        results = []
        running = []
        for command, out in self.jobs:
            running.append(subprocess.Popen(command))
            if len(running) >= parallel:
                _wait(running.pop(0))
        for process in running:
            _wait(process)
        for _, out in self.jobs:
            results.append(pngfile.read_rgba(out))
            os.remove(out)
        for name in os.listdir(self.work):
            os.remove(os.path.join(self.work, name))
        os.rmdir(self.work)
        return results


def _wait(process):
    if process.wait() != 0:
        raise RuntimeError(f"rsvg-convert failed: {' '.join(process.args)}")
