// A frame of play compared with its committed reference picture. Our font and our art
// are deterministic, so the frame must match to the pixel. After a change meant to
// change the picture (new art, say), rewrite the reference on purpose:
//   make golden        (or GORVIX_UPDATE_GOLDEN=1 on this test)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/gameplay/replay.h"
#include "tests/gameplay/screen_picture.h"
#include "tests/support/picture_compare.h"
#include "tests/support/png_file.h"

#ifndef GORVIX_GOLDEN_DIR
#error "the build names the folder of the reference pictures"
#endif

namespace {
// Level 1 at a moment with two walkers, a missile, a blast, the fire breath and the bomb.
constexpr double kMoment = 5.345;

bool Rewriting() {
  const char* update = std::getenv("GORVIX_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}
}  // namespace

TEST(Golden, AFrameOfPlayLooksAsRecorded) {
  ReplayScript script = LoadReplayScript("first_level");
  std::erase_if(script.actions, [](const ReplayAction& a) { return a.seconds > kMoment || a.kind == ReplayAction::End; });
  script.actions.push_back({kMoment, ReplayAction::Snapshot, 0});
  script.actions.push_back({kMoment + 0.001, ReplayAction::End, 0});
  const ReplayRecord r = RunReplay(script);
  ASSERT_TRUE(r.setUp) << r.error;
  ASSERT_EQ(r.snapshots.size(), 1u);
  const Picture shown = ScreenPicture::From(r.snapshots[0]).picture;

  const std::string reference = std::string(GORVIX_GOLDEN_DIR) + "/first_level_play.png";
  if (Rewriting()) {
    ASSERT_TRUE(WritePng(reference, shown)) << reference;
    GTEST_SKIP() << "rewrote " << reference;
  }
  Picture expected;
  ASSERT_TRUE(ReadPng(reference, expected)) << "no reference picture " << reference << "; make golden writes it";
  const PictureDifference difference = ComparePictures(expected, shown);
  if (!difference.sameSize || difference.differing) {
    const std::string actual = (std::filesystem::temp_directory_path() / "first_level_play.actual.png").string();
    WritePng(actual, shown);
    ADD_FAILURE() << difference.Describe() << "; the frame shown is in " << actual
                  << "; if the change is meant, make golden rewrites the reference";
  }
}
