#!/usr/bin/env python3
"""Mutants of the game's and the layer's C++ code, each built and run against the suite.

    tools/mutate/mutate.py                      what changed since main's merge base
    tools/mutate/mutate.py --base REV           what changed since REV's merge base
    tools/mutate/mutate.py A..B                 what changed between two commits
    tools/mutate/mutate.py FILE_OR_FOLDER...    every line of those files

Each mutant changes one place (a comparison flipped, a constant moved by one, a statement
dropped, a branch swapped, an early success) in a copy of the working tree under the
mutation build folder, so neither the sources nor any other build are touched. It is
rebuilt incrementally and the fast suite runs (everything but the end-to-end tests,
stopping at the first failure); a mutant that lives is run again with those, and one
they fail is run again on the failed ones, so that a test that failed by chance on a
busy machine kills nothing. The fuzzers are left out: they look for crashes at random.
A mutant whose object code is the original's is reported as equivalent without a run.
At the end: a table by folder, and every survivor with file:line and its change;
--survivors runs those again once tests were added for them.
"""
import argparse
import contextlib
import dataclasses
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from collections import defaultdict
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from operators import Mutant, mutants  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
SOURCE_SUFFIXES = ('.cpp', '.h', '.c')
# Code under these folders is the suite or its tools, not what the suite checks.
NOT_MUTATED = ('tests/', 'bench/', 'fuzz/', 'tools/')
SLOW_TESTS = r'^(e2e_|make_run_)'
# Tests that read the sources' text, not what the code does: a mutant's layout (a line
# made longer by a flipped comparison) says nothing of its behaviour, so they are not run.
TEXT_TESTS = r'^(format_check|include_rule)'


class Interrupted(Exception):
    pass


def git(*args):
    return subprocess.run(['git', '-C', str(ROOT), *args], check=True, capture_output=True,
                          text=True).stdout


def changed_lines(range_args):
    """{path: set of changed line numbers} from git diff."""
    return parse_diff(git('diff', '-U0', '--no-color', *range_args, '--', *[f'*{s}' for s in SOURCE_SUFFIXES]))


def parse_diff(out):
    """{path: the new side's changed lines} of a unified diff, the suite's own code left out."""
    lines, path = defaultdict(set), None
    for row in out.splitlines():
        if row.startswith('+++ '):
            path = None if row[4:] == '/dev/null' else row[6:]
        m = re.match(r'@@ -\S+ \+(\d+)(?:,(\d+))? @@', row)
        if m and path:
            first, count = int(m.group(1)), int(m.group(2) or 1)
            lines[path].update(range(first, first + count))
    return {p: ls for p, ls in lines.items() if ls and not p.startswith(NOT_MUTATED)}


def targets(args):
    """{path relative to the root: lines to mutate, or None for all}."""
    files, ranges = {}, []
    for item in args.paths:
        path = Path(item)
        full = path if path.is_absolute() else Path.cwd() / path
        if full.is_dir():
            for f in sorted(full.rglob('*')):
                if f.suffix in SOURCE_SUFFIXES:
                    files[str(f.resolve().relative_to(ROOT))] = None
        elif full.is_file():
            files[str(full.resolve().relative_to(ROOT))] = None
        else:
            ranges.append(item)
    if ranges:
        for r in ranges:
            files.update(changed_lines([r]))
    elif not files:
        base = git('merge-base', 'HEAD', args.base).strip()
        files.update(changed_lines([base]))
    return files


def sample(found, count, seed):
    """Up to count mutants, spread evenly over the folders and then the files."""
    by_folder = defaultdict(list)
    for m in found:
        by_folder[os.path.dirname(m.path)].append(m)
    rng = random.Random(seed)
    queues = []
    for folder in sorted(by_folder):
        items = by_folder[folder]
        rng.shuffle(items)
        queues.append(items)
    picked = []
    while len(picked) < count and any(queues):
        for q in queues:
            if q and len(picked) < count:
                picked.append(q.pop())
    return sorted(picked, key=lambda m: (m.path, m.line, m.start))


def sync_tree(tree):
    """The working tree's files (tracked, and untracked ones not ignored) copied into tree,
    copying only what differs in its text so that the incremental build stays incremental.
    A copy is dated now, never given the source's older time: a file a mutant was written
    into and taken out of again is newer than the mutant's object, and a changed file
    must be newer than every object built from it, or the build keeps the mutant."""
    names = [n for n in git('ls-files', '-co', '--exclude-standard', '-z').split('\0') if n]
    keep = set()
    for name in names:
        src = ROOT / name
        if not src.is_file():
            continue
        dst = tree / name
        keep.add(dst)
        s = src.stat()
        if dst.exists():
            d = dst.stat()
            if d.st_size == s.st_size and dst.read_bytes() == src.read_bytes():
                continue
        dst.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(src, dst)
        shutil.copymode(src, dst)
    for f in tree.rglob('*'):
        if f.is_file() and f not in keep:
            f.unlink()


def run(cmd, cwd=None, timeout=None):
    """(passed, seconds); a run past its time counts as failed. The command runs in a
    session of its own so that an interruption ends all of it, compilers and tests too."""
    began = time.monotonic()
    child = subprocess.Popen(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True)
    try:
        passed = child.wait(timeout=timeout) == 0
    except subprocess.TimeoutExpired:
        passed = False
    finally:
        if child.poll() is None:
            os.killpg(child.pid, signal.SIGKILL)
            child.wait()
    return passed, time.monotonic() - began


def objects_of(build, tree, path):
    """The object files compiled from one source (a header has none of its own)."""
    entries = json.loads((build / 'compile_commands.json').read_text())
    source = str(tree / path)
    found = []
    for e in entries:
        if e['file'] == source:
            m = re.search(r'\s-o\s+(\S+)', e['command'])
            if m:
                found.append(Path(e['directory']) / m.group(1))
    return found


def code_of(obj):
    """An object's code and data without its debugging information."""
    stripped = obj.with_suffix(obj.suffix + '.nodebug')
    subprocess.run(['objcopy', '--strip-debug', str(obj), str(stripped)], check=True)
    data = stripped.read_bytes()
    stripped.unlink()
    return data


@contextlib.contextmanager
def applied(source, mutated):
    """The source holds the mutant for the block, and its own text again after it,
    however the block ends (an interruption too)."""
    text = source.read_bytes()
    try:
        source.write_text(mutated, encoding='utf-8', errors='surrogateescape')
        yield
    finally:
        source.write_bytes(text)


def parse_cpus(text):
    cpus = set()
    for part in text.split(','):
        a, _, b = part.partition('-')
        cpus.update(range(int(a), int(b or a) + 1))
    return cpus


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('paths', nargs='*', help='files, folders or git ranges (default: changes since main)')
    ap.add_argument('--base', default='main', help='the branch whose merge base the changes are taken from')
    ap.add_argument('--sample', type=int, default=30, help='how many mutants to run (default 30)')
    ap.add_argument('--seed', type=int, default=1, help='the sampling seed (default 1)')
    ap.add_argument('--jobs', type=int, default=4, help='parallel build and test jobs (default 4)')
    ap.add_argument('--cpus', default='0-10', help='the cores to run on (default 0-10, those present)')
    ap.add_argument('--build', default=str(ROOT / 'build-mutate'), help='the mutation build folder')
    ap.add_argument('--list', action='store_true', help='only list the sampled mutants')
    ap.add_argument('--survivors', action='store_true',
                    help="run again the last run's survivors (after new tests), wherever their lines are now")
    args = ap.parse_args()

    cpus = parse_cpus(args.cpus) & os.sched_getaffinity(0)
    if cpus:
        os.sched_setaffinity(0, cpus)

    folder = Path(args.build).resolve()
    saved = folder / 'survivors.json'
    if args.survivors:
        picked = relocate(json.loads(saved.read_text()) if saved.exists() else [])
        print(f"{len(picked)} survivors of the last run to run again")
    else:
        wanted = targets(args)
        found = []
        for path, lines in sorted(wanted.items()):
            full = ROOT / path
            if full.is_file():
                found.extend(mutants(path, full.read_text(encoding='utf-8', errors='surrogateescape'), lines))
        picked = sample(found, args.sample, args.seed)
        print(f"{len(found)} mutation points in {len(wanted)} files; {len(picked)} sampled (seed {args.seed})")
    if args.list or not picked:
        texts = {}
        for m in picked:
            text = texts.setdefault(m.path, (ROOT / m.path).read_text(encoding='utf-8', errors='surrogateescape'))
            print(f"  {m.path}:{m.line}  {m.operator:8} {m.describe(text)}")
        return 0

    def stop(signum, frame):
        raise Interrupted()
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, stop)

    tree, build = folder / 'tree', folder / 'build'
    tree.mkdir(parents=True, exist_ok=True)
    sync_tree(tree)
    # Warnings stay warnings: a mutant that leaves a parameter unused still builds and runs.
    subprocess.run(['cmake', '-S', str(tree), '-B', str(build), '-DGORVIX_TESTS=ON', '-DGORVIX_WERROR=OFF',
                    '-DGORVIX_FUZZ_IN_TESTS=OFF'],
                   check=True, stdout=subprocess.DEVNULL)
    build_cmd = ['cmake', '--build', str(build), '-j', str(args.jobs)]
    print("building the unchanged tree ...", flush=True)
    if not run(build_cmd)[0]:
        print(f"the unchanged tree does not build: see cmake --build {build}", file=sys.stderr)
        return 1
    fast = ['ctest', '-j', str(args.jobs), '-E', f'{SLOW_TESTS}|{TEXT_TESTS}']
    passed, seconds = run(fast, cwd=build)
    if not passed:
        print("the fast suite fails on the unchanged tree: mend that first", file=sys.stderr)
        return 1
    # A mutant that makes a test hang fails it by timing out: each test, and the whole
    # suite too, as some tests set longer times of their own.
    timeout = max(30, int(seconds * 2))
    print(f"the fast suite passes in {seconds:.0f} s; each mutant gets {timeout} s a test, "
          f"{3 * timeout} s in all", flush=True)
    original_code = {}
    for path in {m.path for m in picked}:
        original_code[path] = {o: code_of(o) for o in objects_of(build, tree, path)}

    results = []
    try:
        for i, m in enumerate(picked, 1):
            source = tree / m.path
            text = source.read_text(encoding='utf-8', errors='surrogateescape')
            label = f"{m.path}:{m.line}  {m.operator:8} {m.describe(text)}"
            print(f"[{i}/{len(picked)}] {label}", end=' ... ', flush=True)
            began = time.monotonic()
            with applied(source, m.apply(text)):
                built, _ = run(build_cmd)
                if not built:
                    outcome = 'not built'
                elif m.path.endswith(('.cpp', '.c')) and not original_code[m.path]:
                    outcome = 'not built here (no object of it in this build)'
                elif original_code[m.path] and all(code_of(o) == c for o, c in original_code[m.path].items()):
                    outcome = 'equivalent'
                else:
                    passed, _ = run(fast + ['--stop-on-failure', '--timeout', str(timeout)], cwd=build,
                                    timeout=3 * timeout)
                    if not passed:
                        outcome = 'killed'
                    else:
                        slow = ['ctest', '-j', str(args.jobs), '-R', SLOW_TESTS, '--timeout', '600']
                        passed = run(slow, cwd=build)[0] or run(slow + ['--rerun-failed'], cwd=build)[0]
                        outcome = 'killed by the end-to-end tests' if not passed else 'survived'
            print(f"{outcome} ({time.monotonic() - began:.0f} s)", flush=True)
            results.append((m, label, outcome))
    except (KeyboardInterrupt, Interrupted):
        print("\ninterrupted: the tree is restored; the results so far:")

    report(results)
    saved.write_text(json.dumps([dataclasses.asdict(m) for m, _, outcome in results if outcome == 'survived']))
    return 0


def relocate(saved, root=ROOT):
    """The saved mutants as they stand in the sources now: at their old place if it still
    reads the same, else the same change in the same line on the nearest line that has
    it; a mutant whose line is gone is gone."""
    found = []
    for entry in saved:
        m = Mutant(**entry)
        path = root / m.path
        if not path.is_file():
            continue
        text = path.read_text(encoding='utf-8', errors='surrogateescape')
        if text[m.start:m.end] == m.original and m in mutants(m.path, text, {m.line}):
            found.append(m)
            continue
        same = [c for c in mutants(m.path, text) if (c.operator, c.original, c.replacement, c.context) ==
                (m.operator, m.original, m.replacement, m.context)]
        if same:
            found.append(min(same, key=lambda c: abs(c.line - m.line)))
    return found


def report(results):
    table = defaultdict(lambda: defaultdict(int))
    for m, _, outcome in results:
        table[os.path.dirname(m.path)][outcome.split()[0]] += 1
    columns = ['killed', 'survived', 'equivalent', 'not']
    print(f"\n{'folder':28} {'mutants':>7} {'killed':>7} {'lived':>6} {'equiv.':>6} {'unbuilt':>7} {'caught':>7}")
    total = defaultdict(int)
    for folder in sorted(table):
        row = table[folder]
        for c in columns:
            total[c] += row[c]
        print(line_of(folder, row))
    if len(table) > 1:
        print(line_of('all', total))
    survivors = [(label, outcome) for _, label, outcome in results if outcome in ('survived', 'equivalent')]
    if survivors:
        print("\nsurvivors:")
        for label, outcome in survivors:
            print(f"  {label}" + ("  (equivalent: the object code is the same)" if outcome == 'equivalent' else ''))


def line_of(folder, row):
    live = row['killed'] + row['survived']
    caught = f"{100 * row['killed'] / live:.0f} %" if live else '-'
    count = sum(row.values())
    return (f"{folder:28} {count:>7} {row['killed']:>7} {row['survived']:>6} {row['equivalent']:>6} "
            f"{row['not']:>7} {caught:>7}")


if __name__ == '__main__':
    sys.exit(main())
