"""The mutation tool on a small fixture: where each operator applies and what it writes,
which lines a diff names, how a sample spreads, and that a mutated file is restored."""
import os
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / 'tools' / 'mutate'))
import mutate  # noqa: E402
from operators import code_only, mutants  # noqa: E402

FIXTURE = '''\
#include <vector>
#define LIMIT 3 > 2
// a < b in a comment, 7 too
static_assert(sizeof(int) == 4, "ints");
std::vector<int> gList;

HRESULT Open(int count) {
  if (count < 0) return E_INVALIDARG;
  const char* name = "x == 9";
  int total = count << 2;
  Tally(total);
  return S_OK;
}

bool Ready(int a,
           int b) {
  return a != b;
}
unsigned char gKeys[256] = {};

bool Shown() { return gShown; }
const char* Name() {
  return gName;
}

void Fill(char* out) {
  static unsigned char caption[32];
  out[0017] = caption[1];
  Wait(1'000);
}
'''


def table(found, text):
    return sorted((m.line, m.operator, m.describe(text)) for m in found)


class Operators(unittest.TestCase):
    def test_comments_strings_and_directives_are_blanked_in_place(self):
        code = code_only(FIXTURE)
        self.assertEqual(len(code), len(FIXTURE))
        self.assertEqual(code.count('\n'), FIXTURE.count('\n'))
        for gone in ('#include', 'LIMIT', 'a < b', 'x == 9'):
            self.assertNotIn(gone, code)
        self.assertIn('Tally(total);', code)

    def test_each_operator_at_each_place_it_applies(self):
        self.assertEqual(table(mutants('f.cpp', FIXTURE), FIXTURE), sorted([
            (4, 'compare', 'static_assert(sizeof(int) [==→!=] 4, "ints");'),
            (7, 'success', '[+return S_OK;] at the start of Open'),
            (8, 'compare', 'if (count [<→>=] 0) return E_INVALIDARG;'),
            (8, 'constant', 'if (count < [0→1]) return E_INVALIDARG;'),
            (8, 'branch', 'if ([count < 0→!(count < 0)]) return E_INVALIDARG;'),
            (8, 'drop', 'dropped: if (count < 0) return E_INVALIDARG;'),
            (8, 'success', 'if (count < 0) return [E_INVALIDARG→S_OK];'),
            (10, 'constant', 'int total = count << [2→3];'),
            (10, 'constant', 'int total = count << [2→1];'),
            (11, 'drop', 'dropped: Tally(total);'),
            (16, 'success', '[+return true;] at the start of the function'),
            (17, 'compare', 'return a [!=→==] b;'),
            (21, 'success', '[+return true;] at the start of Shown'),
            (28, 'constant', 'out[[0017→020]] = caption[1];'),
            (28, 'constant', 'out[[0017→016]] = caption[1];'),
            (28, 'constant', 'out[0017] = caption[[1→2]];'),
            (28, 'constant', 'out[0017] = caption[[1→0]];'),
            (28, 'drop', 'dropped: out[0017] = caption[1];'),
            (29, 'constant', "Wait([1'000→1001]);"),
            (29, 'constant', "Wait([1'000→999]);"),
            (29, 'drop', "dropped: Wait(1'000);"),
        ]))

    def test_only_the_lines_asked_for(self):
        self.assertEqual({m.line for m in mutants('f.cpp', FIXTURE, {10, 11})}, {10, 11})

    def test_a_mutant_keeps_every_line_where_it_was(self):
        for m in mutants('f.cpp', FIXTURE):
            changed = m.apply(FIXTURE)
            self.assertNotEqual(changed, FIXTURE)
            self.assertEqual(changed.count('\n'), FIXTURE.count('\n'), m)


class Tool(unittest.TestCase):
    def test_a_diff_names_the_new_sides_lines_and_leaves_the_suite_out(self):
        diff = ('+++ b/game/a.cpp\n@@ -3,0 +4,2 @@\n+x\n+y\n@@ -9 +12 @@\n-z\n+w\n'
                '+++ b/tests/a_test.cpp\n@@ -1 +1 @@\n+++ /dev/null\n@@ -1,2 +0,0 @@\n')
        self.assertEqual(mutate.parse_diff(diff), {'game/a.cpp': {4, 5, 12}})

    def test_a_sample_spreads_over_the_folders_and_follows_its_seed(self):
        found = [m for path in ('a/x.cpp', 'a/y.cpp', 'b/z.cpp') for m in mutants(path, FIXTURE)]
        picked = mutate.sample(found, 4, seed=3)
        folders = [m.path.split('/')[0] for m in picked]
        self.assertEqual(sorted(folders), ['a', 'a', 'b', 'b'])
        self.assertEqual(picked, mutate.sample(found, 4, seed=3))
        self.assertNotEqual(picked, mutate.sample(found, 4, seed=4))

    def test_a_survivor_is_found_again_where_its_line_moved(self):
        import dataclasses
        with tempfile.TemporaryDirectory() as folder:
            source = Path(folder) / 'f.cpp'
            source.write_text(FIXTURE)
            tally = next(m for m in mutants('f.cpp', FIXTURE) if m.operator == 'drop' and m.line == 11)
            saved = [dataclasses.asdict(tally)]
            self.assertEqual(mutate.relocate(saved, Path(folder)), [tally])
            source.write_text('// two lines\n// more\n' + FIXTURE)
            moved = mutate.relocate(saved, Path(folder))
            self.assertEqual([(m.line, m.original) for m in moved], [(13, tally.original)])
            source.write_text(FIXTURE.replace('Tally(total);', 'Count(total);'))
            self.assertEqual(mutate.relocate(saved, Path(folder)), [])
            # The same change in another line is another mutant.
            flip = next(m for m in mutants('f.cpp', FIXTURE) if m.operator == 'compare' and m.line == 17)
            source.write_text(FIXTURE.replace('return a != b;', 'return b != a;'))
            self.assertEqual(mutate.relocate([dataclasses.asdict(flip)], Path(folder)), [])

    def test_the_source_comes_back_however_the_run_ends(self):
        with tempfile.TemporaryDirectory() as folder:
            source = Path(folder) / 'f.cpp'
            source.write_text(FIXTURE)
            m = mutants(str(source), FIXTURE)[0]
            with self.assertRaises(KeyboardInterrupt):
                with mutate.applied(source, m.apply(FIXTURE)):
                    self.assertEqual(source.read_text(), m.apply(FIXTURE))
                    raise KeyboardInterrupt
            self.assertEqual(source.read_text(), FIXTURE)


    def test_the_mutation_tree_never_keeps_a_mutant_past_its_run(self):
        # The build copy is dated as it is written: a file taken back from its mutant stays
        # newer than the mutant's object, and a mutant left behind (a run killed outright)
        # is replaced, so the next build never links a mutant in.
        with tempfile.TemporaryDirectory() as folder:
            work, tree = Path(folder) / 'work', Path(folder) / 'tree'
            work.mkdir()
            (work / 'f.cpp').write_text(FIXTURE)
            os.utime(work / 'f.cpp', (1_000_000_000, 1_000_000_000))
            m = next(m for m in mutants('f.cpp', FIXTURE) if m.operator == 'compare')
            saved = mutate.ROOT, mutate.git
            mutate.ROOT, mutate.git = work, lambda *args: 'f.cpp\0'
            try:
                mutate.sync_tree(tree)
                copy = tree / 'f.cpp'
                with mutate.applied(copy, m.apply(FIXTURE)):
                    built = Path(folder) / 'f.o'
                    built.write_text('the mutant built')
                    os.utime(built, (copy.stat().st_mtime + 1, copy.stat().st_mtime + 1))
                os.utime(copy, (built.stat().st_mtime + 1, built.stat().st_mtime + 1))
                mutate.sync_tree(tree)
                self.assertEqual(copy.read_text(), FIXTURE)
                self.assertGreater(copy.stat().st_mtime, built.stat().st_mtime)
                copy.write_text(m.apply(FIXTURE))
                mutate.sync_tree(tree)
                self.assertEqual(copy.read_text(), FIXTURE)
            finally:
                mutate.ROOT, mutate.git = saved


if __name__ == '__main__':
    unittest.main()
