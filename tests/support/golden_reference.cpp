/*
 * Compares a picture or a text with its reference in the source tree, or rewrites that reference
 * when the environment asks for it. Both checks have the same shape: resolve the path, rewrite and
 * skip, or else load, compare and report. On a mismatch, what the test saw goes to a file in the
 * temporary directory and the failure names it.
 */
#include "tests/support/golden_reference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/picture_compare.h"

#ifndef GORVIX_SOURCE_DIR
#error "the build names the source tree the references live in"
#endif

namespace {
bool Rewriting() {
  const char* update = std::getenv("GORVIX_UPDATE_GOLDEN");
  // Just the exact value 1 rewrites; unset, empty or "true" compares.
  return update && std::string(update) == "1";
}

std::string InTheTree(const std::string& path) { return std::string(GORVIX_SOURCE_DIR) + "/" + path; }

// Where what a failing test saw is kept: the reference's name with ".actual" before its
// extension, among the temporary files.
std::string ActualBeside(const std::string& path) {
  // For example, art/menu.png becomes menu.actual.png. The directory part is dropped, so
  // references of the same file name share one such file.
  const std::filesystem::path reference(path);
  const std::string name = reference.stem().string() + ".actual" + reference.extension().string();
  return (std::filesystem::temp_directory_path() / name).string();
}
}  // namespace

void ExpectAsRecorded(const Picture& shown, const std::string& path) {
  const std::string reference = InTheTree(path);
  if (Rewriting()) {
    ASSERT_TRUE(WritePng(reference, shown)) << reference;
    // The skip also returns from this function, so a fresh reference is not compared with itself.
    GTEST_SKIP() << "rewrote " << reference;
  }
  Picture expected;
  ASSERT_TRUE(ReadPng(reference, expected)) << "no reference picture " << reference << "; make golden writes it";
  const PictureDifference difference = ComparePictures(expected, shown);
  // Pictures of unequal size come back with differing at 0, so sameSize has to be tested as well.
  if (!difference.sameSize || difference.differing) {
    const std::string actual = ActualBeside(path);
    WritePng(actual, shown);
    ADD_FAILURE() << path << ": " << difference.Describe() << "; the picture shown is in " << actual
                  << "; if the change is meant, make golden rewrites the reference";
  }
}

void ExpectTextAsRecorded(const std::string& shown, const std::string& path) {
  const std::string reference = InTheTree(path);
  if (Rewriting()) {
    ASSERT_TRUE(static_cast<bool>(std::ofstream(reference, std::ios::binary) << shown)) << reference;
    GTEST_SKIP() << "rewrote " << reference;
  }
  std::ifstream in(reference, std::ios::binary);
  ASSERT_TRUE(in) << "no reference " << reference << "; make golden writes it";
  std::stringstream expected;
  // An empty reference sets the fail bit on expected, but str() still gives an empty text, which
  // matches an empty shown.
  expected << in.rdbuf();
  if (expected.str() != shown) {
    const std::string actual = ActualBeside(path);
    std::ofstream(actual, std::ios::binary) << shown;
    ADD_FAILURE() << path << " differs: it holds\n"
                  << expected.str() << "and the test saw\n"
                  << shown << "(also in " << actual << "); if the change is meant, make golden rewrites the reference";
  }
}
