"""The release files of make dist, as a player or a packager gets them: five files named
for the version with their SHA256SUMS; the Debian package clean for lintian, with its
desktop entry and AppStream file valid, its manual page clean, its program answering
--version; the Windows zip and the page's zip holding what they must; the tarball the
committed tree.

    dist_test.py --dist dist --deb-build build-deb --source .
"""
import argparse
import gzip
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile

ARGS = None
VERSION = None

# Tags lintian may still give, each with why it stays.
ACCEPTED_TAGS = {
    # The package is the project's own, not an upload to Debian: there is no ITP bug to close.
    "initial-upload-closes-no-bugs",
}


# A name under the domain kept for examples: an address nobody answers.
INVENTED_ADDRESS = re.compile(rb"[A-Za-z0-9-]+\.example(?![A-Za-z0-9-])")


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def project_version(deb_build):
    with open(os.path.join(deb_build, "CMakeCache.txt")) as f:
        return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.+)$", f.read(), re.M).group(1)


class Dist(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.names = {
            "deb": f"gorvix_{VERSION}-1_amd64.deb",
            "windows": f"gorvix-{VERSION}-windows-x86_64.zip",
            "web": f"gorvix-{VERSION}-web.zip",
            "source": f"gorvix-{VERSION}.tar.gz",
        }
        cls.path = {kind: os.path.join(ARGS.dist, name) for kind, name in cls.names.items()}
        cls.work = tempfile.TemporaryDirectory(prefix="gorvix-dist-")
        cls.root = os.path.join(cls.work.name, "deb")
        subprocess.run(["dpkg-deb", "-x", cls.path["deb"], cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_five_files_and_their_sums(self):
        self.assertEqual(sorted(os.listdir(ARGS.dist)), sorted([*self.names.values(), "SHA256SUMS"]))
        with open(os.path.join(ARGS.dist, "SHA256SUMS")) as f:
            listed = sorted(line.split()[1] for line in f)
        self.assertEqual(listed, sorted(self.names.values()))
        check = run("sha256sum", "-c", "SHA256SUMS", cwd=ARGS.dist)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)

    def test_lintian_finds_nothing_but_the_accepted(self):
        out = run("lintian", "--pedantic", "--info", self.path["deb"]).stdout
        tags = re.findall(r"^([EWIPX]): gorvix(?: \S+)?: (\S+)", out, re.M)
        print("lintian:", out.strip() or "(nothing)", file=sys.stderr)
        self.assertEqual([tag for _, tag in tags if tag not in ACCEPTED_TAGS], [], out)

    def test_the_packages_fields(self):
        fields = dict(re.findall(r"^(\S+): (.*)$", run("dpkg-deb", "-f", self.path["deb"]).stdout, re.M))
        self.assertEqual(fields["Package"], "gorvix")
        self.assertEqual(fields["Version"], f"{VERSION}-1")
        self.assertEqual(fields["Section"], "games")
        # What dpkg-shlibdeps found: the libraries the program links, versioned.
        for library in ("libc6 (>=", "libsdl2-2.0-0 (>=", "libstdc++6 (>=", "libx11-6"):
            self.assertIn(library, fields["Depends"])

    def test_the_package_installs_the_game_its_metadata_and_every_icon(self):
        files = {os.path.relpath(os.path.join(folder, name), self.root)
                 for folder, _, names in os.walk(self.root) for name in names}
        expected = {"usr/games/gorvix", "usr/libexec/gorvix/gorvix", "usr/share/gorvix/resource/background.bmp",
                    "usr/share/applications/org.gorvix.gorvix.desktop",
                    "usr/share/metainfo/org.gorvix.gorvix.metainfo.xml", "usr/share/man/man6/gorvix.6.gz",
                    "usr/share/doc/gorvix/copyright", "usr/share/doc/gorvix/changelog.Debian.gz"}
        expected |= {f"usr/share/icons/hicolor/{n}x{n}/apps/org.gorvix.gorvix.png"
                     for n in (16, 24, 32, 48, 64, 128, 192, 256, 512)}
        self.assertLessEqual(expected, files)
        # The copyright file holds the licence's own words.
        with open(os.path.join(self.root, "usr/share/doc/gorvix/copyright")) as f:
            copyright_text = f.read()
        self.assertIn("License: Expat", copyright_text)
        self.assertIn(" THE SOFTWARE IS PROVIDED \"AS IS\"", copyright_text)

    def test_desktop_entry_and_appstream_are_valid(self):
        entry = os.path.join(self.root, "usr/share/applications/org.gorvix.gorvix.desktop")
        checked = run("desktop-file-validate", entry)
        print("desktop-file-validate:", (checked.stdout + checked.stderr).strip() or "(nothing)", file=sys.stderr)
        self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""))
        with open(entry) as f:
            text = f.read()
        self.assertIn("\nStartupWMClass=gorvix\n", text)
        self.assertIn("\nExec=/usr/games/gorvix\n", text)
        # Without the network: the project's address is checked by hand.
        appstream = run("appstreamcli", "validate", "--pedantic", "--no-net",
                        os.path.join(self.root, "usr/share/metainfo/org.gorvix.gorvix.metainfo.xml"))
        print("appstreamcli:", appstream.stdout.strip(), file=sys.stderr)
        self.assertEqual(appstream.returncode, 0, appstream.stdout)
        self.assertNotRegex(appstream.stdout, r"(?m)^[EWIP]: ")
        with open(os.path.join(self.root, "usr/share/metainfo/org.gorvix.gorvix.metainfo.xml")) as f:
            self.assertIn(f'<release version="{VERSION}"', f.read())

    def test_the_manual_page_reads_cleanly(self):
        page = run("man", "--warnings", "-l", "-Tutf8", os.path.join(self.root, "usr/share/man/man6/gorvix.6.gz"),
                   env=dict(os.environ, MANWIDTH="80"))
        self.assertEqual(page.stderr, "")
        # Without its bold and underlining, which man draws by overstriking.
        text = re.sub(".\b", "", page.stdout)
        self.assertIn(f"Gorvix {VERSION}", text)
        self.assertIn("--version", text)

    def test_the_packaged_program_answers_its_version(self):
        # The installed command finds the program and its data beside it, wherever the tree is.
        for program in ("usr/games/gorvix", "usr/libexec/gorvix/gorvix"):
            answer = run(os.path.join(self.root, program), "--version")
            self.assertEqual((answer.returncode, answer.stdout), (0, f"gorvix {VERSION}\n"), program)

    def test_the_windows_zip(self):
        with zipfile.ZipFile(self.path["windows"]) as z:
            files = sorted(i.filename for i in z.infolist() if not i.is_dir())
        runtime = sorted(f"gorvix/resource/{n}" for n in os.listdir(os.path.join(ARGS.source, "resource")))
        self.assertEqual(files, sorted(["gorvix/gorvix.exe", "gorvix/README.txt", "gorvix/LICENSE.txt", *runtime]))

    def test_the_web_zip_holds_the_site_whole_its_readme_the_licence_and_the_version(self):
        with zipfile.ZipFile(self.path["web"]) as z:
            files = {i.filename for i in z.infolist() if not i.is_dir()}
            with open(os.path.join(ARGS.source, "LICENSE"), "rb") as f:
                self.assertEqual(z.read("gorvix/LICENSE.txt"), f.read())
            page = z.read("gorvix/index.html").decode()
            worker = z.read("gorvix/service_worker.js").decode()
            readme = z.read("gorvix/README.txt").decode()
            # Every file the service worker keeps, the worker, and precompressed copies of
            # kept files, each the file itself (those of the program and its runtime files
            # at least); nothing else.
            kept = {"index.html" if name == "./" else name
                    for name in re.findall(r"^  '([^']+)': '[0-9a-f]{64}',$", worker, re.M)}
            runtime = [f"resource/{n}" for n in os.listdir(os.path.join(ARGS.source, "resource"))]
            # The page's modules joined into page.js, the sound worklet beside it; the modules
            # themselves not (page.js holds them).
            page_folder = os.path.join(ARGS.source, "platform/host/web/page")
            modules = {f"gorvix/{n}" for n in os.listdir(page_folder) if n.endswith(".js")} - {"gorvix/audio_worklet.js"}
            self.assertEqual(modules & files, set())
            self.assertLessEqual({"index.html", "README.txt", "LICENSE.txt", "gorvix.js", "gorvix.wasm", *runtime,
                                  "page.js", "audio_worklet.js"}, kept)
            copies = files - {f"gorvix/{name}" for name in kept | {"service_worker.js"}}
            of = {copy: re.fullmatch(r"gorvix/(.+)\.(?:gz|br)", copy) for copy in copies}
            self.assertEqual(sorted(c for c, m in of.items() if not m or m.group(1) not in kept), [])
            large = ("gorvix.js", "gorvix.wasm", *runtime)
            self.assertLessEqual({f"gorvix/{n}.{c}" for n in large for c in ("gz", "br")}, copies)
            for copy in sorted(c for c in copies if c.endswith(".gz")):
                self.assertEqual(gzip.decompress(z.read(copy)), z.read(copy[:-3]), copy)
        # Every version the page's files name is this one.
        self.assertIn(f"Gorvix {VERSION}", page)
        named = re.findall(r"Gorvix (\d+\.\d+\.\d+)", page + readme) + re.findall(r"gorvix-(\d+\.\d+\.\d+)-", worker)
        self.assertEqual(set(named), {VERSION})
        self.assertRegex(worker, rf"'gorvix-{re.escape(VERSION)}-[0-9a-f]+'")
        # The readme stands alone: how to serve the folder, what the precompressed files
        # need, why a file cannot be opened, how to play by keys, touch and pad.
        for needed in ("python3 -m http.server --bind 127.0.0.1 8000", "Content-Encoding: br",
                       "Content-Encoding: gzip", "Vary: Accept-Encoding", "application/wasm", "file://",
                       "Keys:", "Touch:", "Gamepad:", "LICENSE.txt"):
            self.assertIn(needed, readme)
        # Opened from a file, the page names a server that a zip's user has, not a make target.
        self.assertIn("python3 -m http.server", page)
        self.assertNotIn("make ", page)

    def release_contents(self):
        """(where, bytes) of every file a release holds: the package's files and control
        fields, each zip's members, the tarball's files."""
        control = run("dpkg-deb", "-f", self.path["deb"]).stdout.encode()
        yield "the package's fields", control
        for folder, _, names in os.walk(self.root):
            for name in names:
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    data = f.read()
                # The man page and changelogs are compressed.
                yield os.path.relpath(path, self.root), gzip.decompress(data) if name.endswith(".gz") else data
        for kind in ("windows", "web"):
            with zipfile.ZipFile(self.path[kind]) as z:
                for member in z.namelist():
                    yield f"{self.names[kind]}: {member}", z.read(member)
        with tarfile.open(self.path["source"]) as tar:
            for member in tar.getmembers():
                if member.isfile():
                    yield f"{self.names['source']}: {member.name}", tar.extractfile(member).read()

    def test_no_release_file_gives_an_invented_address(self):
        # A player who writes to a made-up address hears nothing back: where the project
        # has no address, a file names none.
        found = [f"{where}: {match.group().decode()}" for where, data in self.release_contents()
                 for match in INVENTED_ADDRESS.finditer(data)]
        self.assertEqual(found, [])
        fields = run("dpkg-deb", "-f", self.path["deb"]).stdout
        self.assertNotIn("\nHomepage:", fields)

    def test_the_tarball_is_the_committed_tree(self):
        with tarfile.open(self.path["source"]) as tar:
            names = tar.getnames()
            self.assertTrue(all(n == f"gorvix-{VERSION}" or n.startswith(f"gorvix-{VERSION}/") for n in names))
            committed = run("git", "-C", ARGS.source, "ls-files").stdout.split()
            files = sorted(m.name[len(f"gorvix-{VERSION}/"):] for m in tar.getmembers() if m.isfile() or m.issym())
            self.assertEqual(files, sorted(committed))
            cmake = tar.extractfile(f"gorvix-{VERSION}/CMakeLists.txt").read().decode()
        self.assertIn(f"project(gorvix VERSION {VERSION} ", cmake)


def main():
    global ARGS, VERSION
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--deb-build", required=True)
    parser.add_argument("--source", required=True)
    ARGS, rest = parser.parse_known_args()
    VERSION = project_version(ARGS.deb_build)
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
