"""The replay check under Wine: a fresh prefix and desktop, then wine_replay_check, which
plays every replay script on the headless host and through the Windows build's replay
driver and compares the two."""
import argparse
import os
import subprocess
import sys

from wine_session import DESKTOP_H, DESKTOP_W, Display, Wine


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--checker", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--work", required=True)
    args, rest = parser.parse_known_args()
    if not os.access(args.checker, os.X_OK):
        sys.exit(f"no {args.checker}: build the Linux target wine_replay_check first (make test-windows does)")
    wine = Wine(args.work)
    try:
        display = Display(DESKTOP_W + 256, DESKTOP_H + 256)
        try:
            records = os.path.join(args.work, "records")
            os.makedirs(records, exist_ok=True)
            env = wine.env(display)
            env.update(GORVIX_WINE=wine.wine, GORVIX_REPLAY_DRIVER=os.path.abspath(args.driver),
                       GORVIX_REPLAY_WORK=records)
            return subprocess.run([args.checker, *rest], env=env, cwd=args.root, timeout=540).returncode
        finally:
            display.close()
    finally:
        wine.close()


if __name__ == "__main__":
    sys.exit(main())
