"""The Windows program's resources read back from the exe (by windres, which takes them
out of the .rsrc section whole) for each resource compiler's build: the version
resource carries the CMake project's version and the licence's copyright line, the
application manifest is the one in resources/, and Explorer's icon group, 16 to 256
pixels, sorts before the game's icon 111, which keeps its one 32 x 32 image of 16
colours. And the zip holds what a player needs, and nothing else."""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

ARGS = None
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


def align(at):
    return (at + 3) & ~3


def read_id(data, at):
    """A resource type or name: an ordinal (0xFFFF, id) or a NUL-ended UTF-16 string."""
    if struct.unpack_from("<H", data, at)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    end = at
    while struct.unpack_from("<H", data, end)[0]:
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def resources(exe):
    """{(type, name): data} of every resource in the exe."""
    with tempfile.TemporaryDirectory(prefix="gorvix-res-") as work:
        res = os.path.join(work, "gorvix.res")
        subprocess.run([ARGS.windres, "-i", exe, "-O", "res", "-o", res], check=True)
        with open(res, "rb") as f:
            data = f.read()
    found, order = {}, []
    at = 0
    while at < len(data):
        size, header = struct.unpack_from("<II", data, at)
        kind, after = read_id(data, at + 8)
        name, _ = read_id(data, after)
        if size:
            found[(kind, name)] = data[at + header:at + header + size]
            order.append((kind, name))
        at = align(at + header + size)
    return found, order


def version_node(data, at=0):
    """A VS_VERSIONINFO node: (key, value, [children]); text values as str."""
    length, value_length, text = struct.unpack_from("<HHH", data, at)
    key, pos = read_id(data, at + 6)
    pos = align(pos)
    if text:
        value = data[pos:pos + 2 * value_length].decode("utf-16-le").rstrip("\0")
        pos = align(pos + 2 * value_length)
    else:
        value = data[pos:pos + value_length]
        pos = align(pos + value_length)
    children = []
    while pos < at + length:
        child, pos = version_node(data, pos)
        children.append(child)
    return (key, value, children), align(at + length)


class Resources(unittest.TestCase):
    def each_exe(self):
        for exe in ARGS.exe:
            with self.subTest(exe=os.path.basename(exe)):
                yield resources(exe)

    def test_the_version_resource_carries_the_version(self):
        major, minor, patch = (int(n) for n in ARGS.version.split("."))
        with open(ARGS.license) as f:
            copyright_line = next(line.strip() for line in f if line.startswith("Copyright "))
        for found, _ in self.each_exe():
            (key, fixed, children), _ = version_node(found[(RT_VERSION, 1)])
            self.assertEqual(key, "VS_VERSION_INFO")
            signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
            self.assertEqual(signature, 0xFEEF04BD)
            self.assertEqual((file_ms, file_ls), (major << 16 | minor, patch << 16))
            self.assertEqual((product_ms, product_ls), (major << 16 | minor, patch << 16))
            strings = {}
            for block_key, _, blocks in children:
                if block_key == "StringFileInfo":
                    for table_key, _, values in blocks:
                        self.assertEqual(table_key, "040904B0")  # English, Unicode
                        strings.update({k: v for k, v, _ in values})
            self.assertEqual(strings["FileVersion"], ARGS.version)
            self.assertEqual(strings["ProductVersion"], ARGS.version)
            self.assertEqual(strings["ProductName"], "Gorvix")
            self.assertEqual(strings["OriginalFilename"], "gorvix.exe")
            self.assertIn("Gorvix", strings["FileDescription"])
            self.assertEqual(strings["LegalCopyright"], copyright_line)

    def test_the_manifest_is_the_programs_own(self):
        with open(ARGS.manifest, "rb") as f:
            manifest = f.read()
        for text in (b'level="asInvoker"', b"<dpiAware", b"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"):
            self.assertIn(text, manifest)
        for found, _ in self.each_exe():
            self.assertEqual(found[(RT_MANIFEST, 1)], manifest)

    def test_explorers_icon_comes_first_and_the_games_stays(self):
        for found, order in self.each_exe():
            groups = [name for kind, name in order if kind == RT_GROUP_ICON]
            self.assertEqual(groups, [100, 111], "the icon groups, in the order the exe lists them")

            def entries(name):
                group = found[(RT_GROUP_ICON, name)]
                count = struct.unpack_from("<H", group, 4)[0]
                return [struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i) for i in range(count)]
            sides = [width or 256 for width, height, *_ in entries(100)]
            self.assertEqual(sides, [16, 24, 32, 48, 64, 128, 256])
            for width, height, colours, _, _, bits, size, icon in entries(100):
                self.assertEqual((width, colours, bits), (height, 0, 32))
                self.assertEqual(len(found[(RT_ICON, icon)]), size)
            [(width, height, colours, _, _, bits, size, icon)] = entries(111)
            self.assertEqual((width, height, colours, bits), (32, 32, 16, 4))
            self.assertEqual(len(found[(RT_ICON, icon)]), size)


class Zip(unittest.TestCase):
    def test_the_zip_holds_the_program_its_files_a_readme_and_the_licence(self):
        self.assertEqual(os.path.basename(ARGS.zip), f"gorvix-{ARGS.version}-windows-x86_64.zip")
        runtime = sorted(os.listdir(ARGS.runtime))
        with zipfile.ZipFile(ARGS.zip) as z:
            files = sorted(info.filename for info in z.infolist() if not info.is_dir())
            readme = z.read("gorvix/README.txt").decode()
            licence = z.read("gorvix/LICENSE.txt").decode()
        self.assertEqual(files, sorted(["gorvix/gorvix.exe", "gorvix/README.txt", "gorvix/LICENSE.txt"]
                                       + [f"gorvix/resource/{name}" for name in runtime]))
        # Notepad's line ends, the version, the keys, the display it takes and where to report.
        self.assertNotIn("\n", readme.replace("\r\n", ""))
        for part in (f"Gorvix {ARGS.version}", "F7", "800 x 600", "256 colours", "DirectDraw", "whoever gave you"):
            self.assertIn(part, readme)
        with open(ARGS.license) as f:
            self.assertEqual(licence, f.read().replace("\n", "\r\n"))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", action="append", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--runtime", required=True)
    parser.add_argument("--windres", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--license", required=True)
    parser.add_argument("--manifest", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
