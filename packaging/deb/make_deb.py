"""Builds the Debian package from the install tree of a build configured for /usr:

    make_deb.py --build BUILD --source SOURCE --version 1.1.0 --date 2027-01-02 --maintainer "NAME <MAIL>" --out DIR

The tree is installed into BUILD/deb-root (the licence's own component left out: the
package carries it as its copyright file), the program stripped as Debian strips it,
the manual page and changelogs compressed, and the dependencies are what dpkg-shlibdeps
finds the program needs. Every file takes the release's date, so the same tree gives
the same package."""
import argparse
import calendar
import datetime
import gzip
import hashlib
import os
import re
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REVISION = "1"


def fill(template, **values):
    with open(os.path.join(HERE, template)) as f:
        text = f.read()
    for key, value in values.items():
        text = text.replace(f"@{key}@", value)
    if re.search(r"@[A-Z_]+@", text):
        raise SystemExit(f"{template}: a field is left unfilled")
    return text


def copyright_file(source):
    """The machine-readable copyright file, its licence text taken from LICENSE."""
    with open(os.path.join(source, "LICENSE")) as f:
        lines = f.read().rstrip("\n").split("\n")
    holder = next(line for line in lines if line.startswith("Copyright (c) "))
    body = lines[lines.index(holder) + 1:]
    while body and not body[0]:
        body.pop(0)
    text = "\n".join(f" {line}" if line else " ." for line in body)
    return fill("copyright.in", COPYRIGHT=holder[len("Copyright (c) "):], LICENSE=text)


def write_gzip(path, data):
    # No name and no time in the header, as gzip -9n writes it.
    with open(path, "wb") as f:
        f.write(gzip.compress(data, 9, mtime=0))


def shlib_depends(binary):
    """What dpkg-shlibdeps finds the program needs (it reads debian/control, so it runs
    in a folder that has one)."""
    with tempfile.TemporaryDirectory(prefix="gorvix-shlibdeps-") as work:
        os.makedirs(os.path.join(work, "debian"))
        with open(os.path.join(work, "debian", "control"), "w") as f:
            f.write("Source: gorvix\n\nPackage: gorvix\nArchitecture: any\n")
        out = subprocess.run(["dpkg-shlibdeps", "-O", "-e" + binary], cwd=work, check=True,
                             capture_output=True, text=True).stdout
    match = re.search(r"^shlibs:Depends=(.+)$", out, re.M)
    if not match:
        raise SystemExit("dpkg-shlibdeps found no dependencies")
    return match.group(1)


def main():
    parser = argparse.ArgumentParser()
    for option in ("--build", "--source", "--version", "--date", "--maintainer", "--out"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    root = os.path.join(os.path.abspath(args.build), "deb-root")
    shutil.rmtree(root, ignore_errors=True)
    subprocess.run(["cmake", "--install", args.build, "--component", "Unspecified"], check=True,
                   stdout=subprocess.DEVNULL, env=dict(os.environ, DESTDIR=root))
    if os.listdir(root) != ["usr"]:
        raise SystemExit(f"{args.build} is not configured to install into /usr")

    programs = []
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                if f.read(4) == b"\x7fELF":
                    programs.append(path)
    for program in programs:
        subprocess.run(["strip", "--remove-section=.comment", "--remove-section=.note", "--strip-unneeded", program],
                       check=True)
    man = os.path.join(root, "usr/share/man")
    for folder, _, files in os.walk(man):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                write_gzip(path + ".gz", f.read())
            os.remove(path)

    date = datetime.datetime.strptime(args.date, "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
    version = f"{args.version}-{REVISION}"
    doc = os.path.join(root, "usr/share/doc/gorvix")
    os.makedirs(doc, exist_ok=True)
    with open(os.path.join(doc, "copyright"), "w") as f:
        f.write(copyright_file(args.source))
    changelog = fill("changelog.in", VERSION=version, UPSTREAM=args.version, MAINTAINER=args.maintainer,
                     DATE=date.strftime("%a, %d %b %Y %H:%M:%S +0000"))
    write_gzip(os.path.join(doc, "changelog.Debian.gz"), changelog.encode())
    with open(os.path.join(args.source, "CHANGELOG.md"), "rb") as f:
        write_gzip(os.path.join(doc, "changelog.gz"), f.read())

    # Sizes as dpkg counts them: each file in whole KiB, each folder one.
    kib = 0
    sums = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        kib += 1
        for name in sorted(files):
            path = os.path.join(folder, name)
            kib += (os.path.getsize(path) + 1023) // 1024
            with open(path, "rb") as f:
                sums.append(f"{hashlib.md5(f.read()).hexdigest()}  {os.path.relpath(path, root)}\n")
    architecture = subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True,
                                  text=True).stdout.strip()
    control = fill("control.in", VERSION=version, ARCHITECTURE=architecture, INSTALLED_SIZE=str(kib),
                   DEPENDS=shlib_depends(next(p for p in programs if p.endswith("/gorvix"))),
                   MAINTAINER=args.maintainer)
    meta = os.path.join(root, "DEBIAN")
    os.makedirs(meta)
    with open(os.path.join(meta, "control"), "w") as f:
        f.write(control)
    with open(os.path.join(meta, "md5sums"), "w") as f:
        f.writelines(sums)

    # Plain modes and the release's time on everything.
    stamp = calendar.timegm(date.timetuple())
    for folder, dirs, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            os.chmod(path, 0o755 if os.access(path, os.X_OK) else 0o644)
        for name in dirs:
            os.chmod(os.path.join(folder, name), 0o755)
    os.chmod(root, 0o755)
    for folder, dirs, files in os.walk(root, topdown=False):
        for name in files + dirs:
            os.utime(os.path.join(folder, name), (stamp, stamp), follow_symlinks=False)
    os.utime(root, (stamp, stamp))

    os.makedirs(args.out, exist_ok=True)
    deb = os.path.join(args.out, f"gorvix_{version}_{architecture}.deb")
    subprocess.run(["dpkg-deb", "--root-owner-group", "-Zxz", "--build", root, deb], check=True,
                   stdout=subprocess.DEVNULL, env=dict(os.environ, SOURCE_DATE_EPOCH=str(stamp)))
    print(deb)


if __name__ == "__main__":
    main()
