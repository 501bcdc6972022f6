// The status panel: its four texts in white over black at their points.
#include <cstring>

#include "display/display.h"
#include "game/game_flow.h"
#include "game/game_objects.h"
#include "game/status_panel.h"
#include "platform/ddraw/ddraw_testing.h"
#include "tests/gameplay/game_fixture.h"

namespace {
// Each test draws the panel into the back buffer and compares the bytes of the whole band, so a
// stray pixel counts as much as a wrong text. What is drawn comes from the player, level and
// boss-hit globals plus the seconds passed in, which is why each row sets the globals before the
// call.
class StatusPanelTest : public GameTest {};
const RECT kPanel = {0, 500, 800, 580};
}  // namespace

TEST_F(StatusPanelTest, ShowsNameLevelTimePointsAndHitsLeft) {
  // Ties round to the even digit, since -3.25 and 812.75 are exact in a float: they give -3.2 and
  // 812.8. Points are padded to four places, hence the second space before 0.0.
  struct Case {
    const char* name;
    int level;
    float seconds;
    float points;
    int hits;
    const char* levelLine;
    const char* hitsLine;
  } cases[] = {
      {"Tester", 2, 12.345f, -3.25f, 7, "Level: 2  Time: 12.3 Points: -3.2", "Hits left: 7"},
      {"Ann", 1, 0.0f, 0.0f, 5, "Level: 1  Time: 0.0 Points:  0.0", "Hits left: 5"},
      {"Nineteen characters", 3, 99.96f, 1234.5f, 0, "Level: 3  Time: 100.0 Points: 1234.5", "Hits left: 0"},
      {"", 4, 0.0f, 812.75f, -1, "Level: 4  Time: 0.0 Points: 812.8", "Hits left: -1"},
  };
  for (const Case& c : cases) {
    std::snprintf(gPlayer->name, sizeof gPlayer->name, "%s", c.name);
    gLevel = c.level;
    gBossHitsLeft = c.hits;
    // Points add up, so the total of the previous row has to go first.
    gPlayer->ClearPoints();
    gPlayer->AddPoints(c.points);
    ASSERT_EQ(DrawStatusPanel(c.seconds), S_OK);
    const std::vector<uint8_t> expected =
        Rendered(kPanel, 0, RGB(255, 255, 255), true,
                 {{10, 505, c.name}, {20, 518, c.levelLine}, {10, 545, "BOSS"}, {20, 558, c.hitsLine}});
    EXPECT_EQ(Region(gBackBuffer, kPanel), expected) << c.levelLine;
  }
  std::snprintf(gPlayer->name, sizeof gPlayer->name, "Tester");
}

TEST_F(StatusPanelTest, AFailedFillDrawsNoText) {
  IDirectDrawSurface7* scratch = Scratch(3);
  ASSERT_NE(scratch, nullptr);
  // Puts other content under the panel, so that a fill or text drawn despite the lost surfaces
  // would show.
  gBackBuffer->BltFast(0, 0, scratch, nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
  scratch->Release();
  const std::vector<uint8_t> before = Region(gBackBuffer, kPanel);
  DirectDrawLoseAllSurfaces();
  EXPECT_EQ(DrawStatusPanel(1.0f), DDERR_SURFACELOST);
  RestoreSurfaces();
  EXPECT_EQ(Region(gBackBuffer, kPanel), before);
}
