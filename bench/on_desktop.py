"""Runs a command on a new 800 x 600 virtual desktop (Xvfb under openbox), or on the
desktop DISPLAY already names; exits with the command's status. The benchmarks that
present through SDL measure nothing without a desktop.

    PYTHONPATH=tests/support python3 bench/on_desktop.py build/bench/display/pacing_bench
"""
import os
import subprocess
import sys

from harness import Display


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
