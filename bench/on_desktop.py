"""Runs a command on a new 800 x 600 virtual desktop (Xvfb under openbox), or on the
desktop DISPLAY already names; exits with the command's status. The benchmarks that
present through SDL measure nothing without a desktop.

    python3 bench/on_desktop.py build/bench/display/pacing_bench
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Display  # noqa: E402


def main():
    if os.environ.get("DISPLAY"):
        return subprocess.call(sys.argv[1:])
    display = Display(800, 600)
    try:
        return subprocess.call(sys.argv[1:], env=display.env())
    finally:
        display.close()


if __name__ == "__main__":
    sys.exit(main())
