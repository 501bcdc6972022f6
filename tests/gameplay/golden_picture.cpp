/*
 * Checks a rendered picture against a stored PNG reference, or overwrites that reference when
 * GORVIX_UPDATE_GOLDEN is 1, so one call serves both testing and recording.
 */
#include "tests/gameplay/golden_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/picture_compare.h"

#ifndef GORVIX_GOLDEN_DIR
#error "the build names the folder of the reference pictures"
#endif

namespace {
bool Rewriting() {
  const char* update = std::getenv("GORVIX_UPDATE_GOLDEN");
  // The variable may be unset, so the pointer is tested before a string is built from it. Text
  // other than exactly 1 leaves the comparison on.
  return update && std::string(update) == "1";
}
}  // namespace

void ExpectAsRecorded(const Picture& shown, const std::string& name) {
  const std::string reference = std::string(GORVIX_GOLDEN_DIR) + "/" + name + ".png";
  if (Rewriting()) {
    ASSERT_TRUE(WritePng(reference, shown)) << reference;
    // The skip also returns, so a rewriting run does not go on to compare the picture with itself.
    GTEST_SKIP() << "rewrote " << reference;
  }
  Picture expected;
  ASSERT_TRUE(ReadPng(reference, expected)) << "no reference picture " << reference << "; make golden writes it";
  const PictureDifference difference = ComparePictures(expected, shown);
  if (!difference.sameSize || difference.differing) {
    const std::string actual = (std::filesystem::temp_directory_path() / (name + ".actual.png")).string();
    WritePng(actual, shown);
    ADD_FAILURE() << difference.Describe() << "; the picture shown is in " << actual
                  << "; if the change is meant, make golden rewrites the reference";
  }
}
