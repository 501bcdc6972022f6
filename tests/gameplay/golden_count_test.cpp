// The next-level screen as the time-bonus count shows it, with the points and the bonus
// written inside its frame, compared with its committed reference picture.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_flow.h"
#include "game/game_objects.h"
#include "platform/host/headless/headless_video.h"
#include "tests/gameplay/game_fixture.h"
#include "tests/support/golden_reference.h"

namespace {
class Golden : public GameTest {};

// The overlay's place (250, 200)-(550, 400) of a presented frame, in its colours.
Picture Overlay(const HeadlessFrame& frame) {
  Picture picture;
  picture.width = 300;
  picture.height = 200;
  for (int y = 200; y < 400; ++y)
    for (int x = 250; x < 550; ++x) picture.argb.push_back(0xFF000000u | frame.ColorAt(x, y));
  return picture;
}
}  // namespace

TEST_F(Golden, TheNextLevelScreenWithThePointsLooksAsRecorded) {
  gPlayer->ClearPoints();
  gPlayer->AddPoints(1152.5f);
  std::vector<Picture> shown;
  HeadlessSetFrameHook([&](const HeadlessFrame& frame) { shown.push_back(Overlay(frame)); });
  CountTimeBonus(137.4f);
  HeadlessSetFrameHook(nullptr);
  // The first step of the count: its longest line.
  ASSERT_GE(shown.size(), 2u);
  ExpectAsRecorded(shown[1], "tests/gameplay/golden/next_level_count.png");
}
