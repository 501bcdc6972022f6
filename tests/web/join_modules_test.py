"""The joiner of the page's modules: what it joins runs as the modules did, and what it
cannot join safely stops it with the file and why.

    join_modules_test.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

JOINER = os.path.join(sys.argv.pop(1) if len(sys.argv) > 1 else ".", "tools/web/join_modules.py")


def folder_of(files):
    folder = tempfile.mkdtemp(prefix="gorvix-join-")
    for name, text in files.items():
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
    return folder


class JoinModules(unittest.TestCase):
    def join(self, files, apart=()):
        folder = folder_of(files)
        self.addCleanup(shutil.rmtree, folder)
        out = os.path.join(folder, "joined.out")
        result = subprocess.run([sys.executable, JOINER, folder, "--entry", "main.js", "--out", out,
                                 *[f"--apart={name}" for name in apart]], capture_output=True, text=True)
        return result, out

    def test_joined_modules_run_as_the_modules_did(self):
        files = {
            "main.js": "import { twice as double, NAME } from './a.js';\nimport { Counter } from './b.js';\n"
                       "// a comment line\n\nconst c = new Counter();\nconsole.log(`${NAME} ${double(c.next())} ${c.next()}`);\n",
            # Each module's own names stay its own: both have a top-level 'count' and 'helper'.
            "a.js": "const count = 1;\nfunction helper(x) { return x * 2; }\nexport function twice(x) { return helper(x) + count - 1; }\n"
                    "export const NAME = 'joined';\n",
            "b.js": "import { twice } from './a.js';\nlet count = 0;\nconst helper = () => ++count;\n"
                    "export class Counter { next() { return twice(helper()); } }\n",
            "worklet.js": "registerProcessor('x', class {});\n",
        }
        result, out = self.join(files, apart=["worklet.js"])
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out) as f:
            joined = f.read()
        self.assertNotIn("a comment line", joined)
        self.assertNotIn("registerProcessor", joined)
        self.assertLess(joined.index("// a.js"), joined.index("// b.js"))
        if not shutil.which("node"):
            self.skipTest("no node to run the joined module")
        ran = subprocess.run(["node", "--input-type=module"], input=joined, capture_output=True, text=True)
        self.assertEqual((ran.returncode, ran.stdout), (0, "joined 4 4\n"), ran.stderr)

    def test_what_cannot_be_joined_safely_stops_it(self):
        main = "import { a } from './a.js';\n"
        cases = [
            ("a default export", {"a.js": "export default 1;\nexport const a = 1;\n"}, "a.js:1: cannot join this 'export'"),
            ("an export list", {"a.js": "const a = 1;\nexport { a };\n"}, "a.js:2: cannot join this 'export'"),
            ("a changing export", {"a.js": "export let a = 1;\n"}, "a.js:1: cannot join this 'export'"),
            ("a whole-module import", {"main.js": "import * as m from './a.js';\n", "a.js": "export const a = 1;\n"},
             "main.js:1: cannot join this 'import'"),
            ("a dynamic import", {"a.js": "export const a = 1;\nimport('./b.js');\n"}, "a.js:2: cannot join this 'import'"),
            ("a name not exported", {"a.js": "export const b = 1;\n"}, "imports a from a.js, which does not export it"),
            ("a missing module", {"main.js": "import { a } from './gone.js';\n"}, "imports gone.js, which is not there"),
            ("a cycle", {"a.js": "import { b } from './b.js';\nexport const a = 1;\n",
                         "b.js": "import { a } from './a.js';\nexport const b = 2;\n"},
             "cycle: main.js -> a.js -> b.js -> a.js"),
            ("a module left out", {"a.js": "export const a = 1;\n", "other.js": "const x = 1;\n"},
             "other.js in "),
            ("a template over lines", {"a.js": "export const a = `one\n// two`;\n"}, "a template text over several lines"),
            ("the scopes' names", {"a.js": "export const a = 1;\nconst $page_a = 2;\n"}, "'$page_' names"),
        ]
        for what, files, says in cases:
            with self.subTest(what):
                result, out = self.join({"main.js": main, **files})
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(says, result.stderr)
                self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
