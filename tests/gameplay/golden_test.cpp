// A frame of play compared with its committed reference picture.
#include <gtest/gtest.h>

#include "tests/gameplay/replay.h"
#include "tests/gameplay/screen_picture.h"
#include "tests/support/golden_reference.h"

namespace {
// Level 1 at a moment with two walkers, a missile, a blast, the fire breath and the bomb.
constexpr double kMoment = 5.345;
}  // namespace

TEST(Golden, AFrameOfPlayLooksAsRecorded) {
  ReplayScript script = LoadReplayScript("first_level");
  std::erase_if(script.actions,
                [](const ReplayAction& a) { return a.seconds > kMoment || a.kind == ReplayAction::End; });
  script.actions.push_back({kMoment, ReplayAction::Snapshot, 0});
  script.actions.push_back({kMoment + 0.001, ReplayAction::End, 0});
  const ReplayRecord r = RunReplay(script);
  ASSERT_TRUE(r.setUp) << r.error;
  ASSERT_EQ(r.snapshots.size(), 1u);
  ExpectAsRecorded(ScreenPicture::From(r.snapshots[0]).picture, "tests/gameplay/golden/first_level_play.png");
}
