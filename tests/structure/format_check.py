#!/usr/bin/env python3
"""Keeps the tree in its style: the C and C++ files as .clang-format lays them out, and
every text file as .editorconfig says (UTF-8, LF line ends, a final newline, no trailing
blanks, no tabs but in the Makefile). Fails naming file:line of each departure.

    format_check.py ROOT            check the tree at ROOT (the repository's files)
    format_check.py --apply ROOT    lay out its C and C++ files (make format)

The files are those git knows at ROOT (tracked, and untracked ones not ignored), or every
file under ROOT outside build folders when git knows none there. Inputs kept as bytes
(the fuzzers' corpora, the art) and this check's own planted tree are left alone."""
import argparse
import os
import re
import shutil
import subprocess
import sys

CODE = ('.cpp', '.h', '.c')
# Files whose bytes are the point: pictures, sounds, compiled resources, fuzz inputs.
BINARY = ('.png', '.bmp', '.wav', '.ico', '.res', '.gz', '.zip', '.xz', '.deb', '.woff2')
SKIPPED = re.compile(r'^(fuzz/[^/]+/corpus/|tests/structure/planted|tests/web/node_modules/|build[^/]*/)')
TABS_ALLOWED = ('Makefile',)
NEWLINE = b'\n'
# clang-format's layout changes between versions: the one Debian 12 has comes first.
FORMATTERS = ('clang-format-14', 'clang-format')


def files(root):
    try:
        out = subprocess.run(['git', '-C', root, 'ls-files', '-co', '--exclude-standard', '-z'], check=True,
                             capture_output=True, text=True).stdout
        names = [n for n in out.split('\0') if n]
    except (OSError, subprocess.CalledProcessError):
        names = []
    # A copy of the tree in a folder its repository ignores (make mutate's build copy) is
    # listed by git as holding nothing: there, as outside a repository, every file counts.
    if not names:
        for folder, dirs, found in os.walk(root):
            dirs[:] = [d for d in dirs if d != '.git' and not d.startswith('build')]
            names += [os.path.relpath(os.path.join(folder, f), root) for f in found]
    return sorted(n for n in names if not SKIPPED.match(n) and os.path.isfile(os.path.join(root, n)))


def formatter():
    for name in FORMATTERS:
        if shutil.which(name):
            return name
    sys.exit('format check: no clang-format on PATH (scripts/install-deps installs it)')


def text_problems(root, name):
    """file:line: what is wrong, for a text file against .editorconfig."""
    data = open(os.path.join(root, name), 'rb').read()
    if not data:
        return []
    try:
        text = data.decode('utf-8')
    except UnicodeDecodeError as e:
        return [f'{name}:{data[:e.start].count(NEWLINE) + 1}: not UTF-8']
    problems = []
    for number, line in enumerate(text.split('\n'), 1):
        if line.endswith('\r'):
            problems.append(f'{name}:{number}: a CRLF line end')
        elif line != line.rstrip(' \t'):
            problems.append(f'{name}:{number}: blanks at the end of the line')
        if '\t' in line and os.path.basename(name) not in TABS_ALLOWED:
            problems.append(f'{name}:{number}: a tab')
    if not text.endswith('\n'):
        problems.append(f'{name}:{text.count(chr(10)) + 1}: no newline at the end of the file')
    return problems


def layout_problems(root, names, tool):
    """file:line of every place clang-format would lay out otherwise."""
    problems = []
    for start in range(0, len(names), 50):
        batch = names[start:start + 50]
        run = subprocess.run([tool, '--dry-run', '--Werror', '--style=file', *batch], cwd=root,
                             capture_output=True, text=True)
        found = [re.match(r'^(.*?):(\d+):\d+: (?:error|warning): code should be clang-formatted', line)
                 for line in run.stderr.splitlines()]
        found = [m for m in found if m]
        # One line per place, however many changes clang-format would make there.
        places = dict.fromkeys(f'{os.path.relpath(os.path.join(root, m.group(1)), root)}:{m.group(2)}' for m in found)
        problems += [f'{place}: not as .clang-format lays it out' for place in places]
        if run.returncode and not found:
            # Not a layout to mend: a configuration or a file clang-format cannot read.
            problems.append(f'{tool} failed: {run.stderr.strip()}')
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('root')
    ap.add_argument('--apply', action='store_true', help='lay out the C and C++ files instead of checking')
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    names = files(root)
    code = [n for n in names if n.endswith(CODE)]
    tool = formatter()
    if args.apply:
        for start in range(0, len(code), 50):
            subprocess.run([tool, '-i', '--style=file', *code[start:start + 50]], cwd=root, check=True)
        return 0
    problems = layout_problems(root, code, tool)
    for name in names:
        if not name.endswith(BINARY):
            problems += text_problems(root, name)
    for problem in problems:
        print(problem)
    if problems:
        print(f'format check: {len(problems)} place(s) out of style ({tool}); make format lays out the C++')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
