// The game's flow in process: a new game, the level reset, the time-bonus count with
// its texts, and the frame step's end of a level.
#include <cmath>
#include <cstdio>
#include <vector>

#include "display/display.h"
#include "game/direction.h"
#include "game/game_flow.h"
#include "game/game_objects.h"
#include "input/keyboard.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/host/headless/headless.h"
#include "platform/host/headless/headless_video.h"
#include "platform/user/window_object.h"
#include "sound/sound_effect.h"
#include "tests/gameplay/game_fixture.h"
#include "tests/gameplay/program.h"

namespace {
const RECT kBonusBox = {270, 374, 500, 394};
const RECT kScreen = {0, 0, 800, 600};

class FlowTest : public GameTest {
 protected:
  // After the game's first tick, a missile on its way into the boss, which has one hit
  // left: the next tick gives it its last hit.
  static void AimTheLastHit() {
    FrameStep();
    AdvanceSeconds(0.1);
    gBossHitsLeft = 1;
    gBoss->x = 300;
    gBoss->direction = Direction::Right;
    gMissiles[0].Launch(Direction::Right, 310, 140);
  }
  // Whether the next frame steps all show the picture on the screen now.
  static void ExpectTheScreenStandsStill(int steps) {
    const std::vector<uint8_t> last = Region(gPrimarySurface, kScreen);
    for (int i = 1; i <= steps; ++i) {
      AdvanceSeconds(0.005);
      FrameStep();
      EXPECT_TRUE(Region(gPrimarySurface, kScreen) == last) << "frame step " << i;
    }
  }
};

std::string Format(const char* format, double a, double b = 0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}
}  // namespace

TEST_F(FlowTest, ANewGameStartsLevelOneWithNoPoints) {
  gPlayer->AddPoints(55.5f);
  gLevel = 3;
  StartNewGame();
  EXPECT_TRUE(gGameStarted);
  EXPECT_EQ(gLevel, 1);
  EXPECT_EQ(gPlayer->Points(), 0.0f);
  EXPECT_EQ(gBossHitsLeft, 5);
  EXPECT_EQ(gPlayer->IsDead(), 0);
}

TEST_F(FlowTest, ResetLevelPutsEveryActorBackAndKeepsThePoints) {
  gPlayer->AddPoints(12.0f);
  gPlayer->x = 250;
  gPlayer->SetDead(1);
  gEnemies[3].Spawn(500, 450, Direction::Left);
  gMissiles[1].Launch(Direction::Right, 300, 300);
  gBomb->Launch(Direction::Right, 456, 175);
  gExplosions[4].StartAt(200, 200);
  gBoss->x = 123;
  gBoss->direction = Direction::Left;
  gLevel = 2;
  AdvanceSeconds(3.0);
  ResetLevel();
  EXPECT_EQ(gPlayer->IsDead(), 0);
  EXPECT_EQ(gPlayer->X(), 400);
  EXPECT_EQ(gPlayer->Y(), 400);
  EXPECT_EQ(gPlayer->Facing(), Direction::Left);
  EXPECT_EQ(gPlayer->Points(), 12.0f);
  for (int i = 0; i < kEnemyCount; ++i) EXPECT_EQ(gEnemies[i].IsAlive(), 0) << i;
  EXPECT_EQ(gEnemies[3].X(), 0);
  for (int i = 0; i < kMissileCount; ++i) EXPECT_EQ(gMissiles[i].IsActive(), 0) << i;
  EXPECT_EQ(gBomb->IsActive(), 0);
  for (int i = 0; i < kExplosionCount; ++i) EXPECT_EQ(gExplosions[i].IsActive(), 0) << i;
  EXPECT_NE(gExplosions[0].frames[0], nullptr);  // the sprites stay
  EXPECT_EQ(gBoss->IsAlive(), 1);
  EXPECT_EQ(gBoss->X(), 300);
  EXPECT_EQ(gBoss->Y(), 100);
  EXPECT_EQ(gBoss->direction, Direction::Right);
  EXPECT_EQ(gBossHitsLeft, 10);
  EXPECT_EQ(gPlayfieldRect.left, 100);
  EXPECT_EQ(gPlayfieldRect.top, 100);
  EXPECT_EQ(gPlayfieldRect.right, 700);
  EXPECT_EQ(gPlayfieldRect.bottom, 500);
  EXPECT_EQ(gHudRect.left, 0);
  EXPECT_EQ(gHudRect.top, 500);
  EXPECT_EQ(gHudRect.right, 800);
  EXPECT_EQ(gHudRect.bottom, 580);
  EXPECT_EQ(gBlackFill.dwSize, sizeof(DDBLTFX));
  EXPECT_EQ(gBlackFill.dwFillColor, 0u);
  EXPECT_LT(gLevelClock->Elapsed(), 0.001);
}

TEST_F(FlowTest, TheTimeBonusCountsOnePointAStepUpToTheNextWholeNumber) {
  struct Case {
    float bonus;
    int steps;
  } cases[] = {{137.4f, 138}, {3.0f, 3}, {0.5f, 1}, {0.0f, 0}, {-12.0f, 0}};
  for (const Case& c : cases) {
    gPlayer->ClearPoints();
    gPlayer->AddPoints(41.25f);
    const size_t sounds = SoundCount();
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    CountTimeBonus(c.bonus);
    QueryPerformanceCounter(&after);
    EXPECT_EQ(gPlayer->Points(), 41.25f + c.steps) << c.bonus;
    EXPECT_EQ(SoundStarts(gPointSound->buffer, sounds), static_cast<size_t>(c.steps)) << c.bonus;
    // 20 ms a step and the final 2 s, on the virtual clock.
    const double seconds = static_cast<double>(after.QuadPart - before.QuadPart) / kHeadlessClockFrequency;
    EXPECT_GE(seconds, 0.02 * c.steps + 2.0) << c.bonus;
    EXPECT_LT(seconds, 0.021 * c.steps + 2.01) << c.bonus;
  }
}

TEST_F(FlowTest, EachStepShowsThePointsAndTheBonusLeftThenTheFinalPoints) {
  gPlayer->ClearPoints();
  gPlayer->AddPoints(152.5f);
  // The presented pictures: the overlay's place, and the box inside it.
  const RECT overlay = {250, 200, 550, 400};
  std::vector<std::vector<uint8_t>> screens, boxes;
  HeadlessSetFrameHook([&](const HeadlessFrame& frame) {
    for (auto [rect, into] : {std::pair{overlay, &screens}, std::pair{kBonusBox, &boxes}}) {
      into->emplace_back();
      for (LONG y = rect.top; y < rect.bottom; ++y)
        into->back().insert(into->back().end(), &frame.pixels[y * frame.width + rect.left],
                            &frame.pixels[y * frame.width + rect.right]);
    }
  });
  CountTimeBonus(3.4f);
  HeadlessSetFrameHook(nullptr);

  const uint8_t white = 0xFF;  // the fill colour 0xFFFFFF at eight bits a pixel
  const std::vector<std::string> steps = {Format("Points: %4.1f + Time Bonus: %2.0f", 152.5, 3.4f),
                                          Format("Points: %4.1f + Time Bonus: %2.0f", 153.5, 2.4f),
                                          Format("Points: %4.1f + Time Bonus: %2.0f", 154.5, 1.4f),
                                          Format("Points: %4.1f + Time Bonus: %2.0f", 155.5, 0.4f)};
  EXPECT_EQ(steps[0], "Points: 152.5 + Time Bonus:  3");
  EXPECT_EQ(steps[3], "Points: 155.5 + Time Bonus:  0");
  // The next-level screen alone, then every step, then the final points in the
  // context's own colours: black on an opaque white.
  ASSERT_EQ(boxes.size(), 6u);
  for (size_t step = 0; step < steps.size(); ++step)
    EXPECT_EQ(boxes[1 + step], Rendered(kBonusBox, white, RGB(0, 0, 0), true, {{270, 374, steps[step]}})) << step;
  EXPECT_EQ(boxes.back(), Rendered(kBonusBox, white, RGB(0, 0, 0), false, {{270, 374, "Points: 156.5"}}));

  // Around the box every picture shows the next-level screen, whichever buffer it came from.
  const std::vector<uint8_t> screen = Region(gNextLevelScreen, {0, 0, 300, 200});
  EXPECT_EQ(screens.front(), screen);
  for (size_t i = 1; i < screens.size(); ++i) {
    std::vector<uint8_t> around = screens[i];
    std::vector<uint8_t> expected = screen;
    for (LONG y = kBonusBox.top; y < kBonusBox.bottom; ++y)
      for (LONG x = kBonusBox.left; x < kBonusBox.right; ++x)
        around[(y - 200) * 300 + x - 250] = expected[(y - 200) * 300 + x - 250] = 0;
    EXPECT_EQ(around, expected) << "picture " << i;
  }
}

TEST_F(FlowTest, AdvanceLevelCountsTheTimeSpentInTheLevel) {
  gPlayer->ClearPoints();
  AdvanceSeconds(31.3);
  const size_t sounds = SoundCount();
  AdvanceLevel();  // 200 - 2 * 31.3 = 137.4
  EXPECT_EQ(gLevel, 2);
  EXPECT_EQ(gPlayer->Points(), 138.0f);
  EXPECT_EQ(SoundStarts(gPointSound->buffer, sounds), 138u);
  EXPECT_EQ(gBossHitsLeft, 10);
  EXPECT_EQ(gPlayer->X(), 400);

  AdvanceSeconds(120.0);  // past 100 s there is no bonus
  AdvanceLevel();
  EXPECT_EQ(gLevel, 3);
  EXPECT_EQ(gPlayer->Points(), 138.0f);
}

TEST_F(FlowTest, TheBossesLastHitInTheTickTheDragonDiesEndsTheGameNotTheLevel) {
  AimTheLastHit();
  // And a walker already in the dragon's side.
  gEnemies[0].Spawn(430, 450, Direction::Left);
  gPlayer->x = 400;
  FrameStep();
  EXPECT_EQ(gBossHitsLeft, 0);
  EXPECT_EQ(gPlayer->IsDead(), 1);
  EXPECT_EQ(gLevel, 1);
  for (int i = 0; i < 20; ++i) {
    AdvanceSeconds(0.05);
    FrameStep();
  }
  EXPECT_EQ(gLevel, 1);
  EXPECT_EQ(gPlayer->IsDead(), 1);
  EXPECT_EQ(Region(gPrimarySurface, {250, 200, 550, 400}), Region(gGameOverScreen, {0, 0, 300, 200}));
}

TEST_F(FlowTest, AfterTheDragonDiedEveryFrameStepShowsTheSamePicture) {
  FrameStep();
  AdvanceSeconds(0.1);
  gEnemies[0].Spawn(430, 450, Direction::Left);
  gPlayer->x = 400;
  FrameStep();
  ASSERT_EQ(gPlayer->IsDead(), 1);
  ExpectTheScreenStandsStill(20);
  EXPECT_EQ(Region(gPrimarySurface, {250, 200, 550, 400}), Region(gGameOverScreen, {0, 0, 300, 200}));
}

TEST_F(FlowTest, AfterTheWinEveryFrameStepShowsTheSamePicture) {
  gLevel = 3;
  ResetLevel();
  AimTheLastHit();
  FrameStep();  // the last hit, the count, and the victory's first frame
  ASSERT_EQ(gLevel, 4);
  ExpectTheScreenStandsStill(20);
  EXPECT_EQ(Region(gPrimarySurface, {250, 200, 550, 400}), Region(gVictoryScreen, {0, 0, 300, 200}));
}

TEST_F(FlowTest, InPlayEveryLevelUpToTheLastShowsThePlayfieldWithNoScreenOverIt) {
  // The middle of the screen, above the dragon and below the boss: the backdrop alone,
  // at every level up to the last; the victory screen comes only above it.
  const RECT middle = {250, 200, 550, 400};
  for (int level = 1; level <= 3; ++level) {
    gLevel = level;
    ResetLevel();
    AdvanceSeconds(0.1);
    FrameStep();
    ASSERT_EQ(gPlayer->IsDead(), 0) << level;
    EXPECT_EQ(Region(gPrimarySurface, middle), Region(gBackgroundSurface, middle)) << "level " << level;
  }
}

TEST_F(FlowTest, WhileTheBonusCountsOnlyTheBoxChanges) {
  // The two buffers hold two different ticks' pictures, as they do when a level ends.
  IDirectDrawSurface7* older = Scratch(7);
  IDirectDrawSurface7* newer = Scratch(9);
  ASSERT_TRUE(older && newer);
  gPrimarySurface->BltFast(0, 0, older, nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
  gBackBuffer->BltFast(0, 0, newer, nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
  older->Release();
  newer->Release();
  std::vector<std::vector<uint8_t>> pictures;
  HeadlessSetFrameHook([&](const HeadlessFrame& frame) {
    std::vector<uint8_t> picture = frame.pixels;
    for (LONG y = kBonusBox.top; y < kBonusBox.bottom; ++y)
      for (LONG x = kBonusBox.left; x < kBonusBox.right; ++x) picture[y * frame.width + x] = 0;
    pictures.push_back(std::move(picture));
  });
  CountTimeBonus(4.0f);
  HeadlessSetFrameHook(nullptr);
  ASSERT_EQ(pictures.size(), 6u);  // the screen alone, four steps, the final points
  EXPECT_EQ(pictures.front()[0], 9) << "the newer tick around the screen";
  for (size_t i = 1; i < pictures.size(); ++i) EXPECT_TRUE(pictures[i] == pictures.front()) << "picture " << i;
}

TEST_F(FlowTest, TheBossesLastHitEndsTheLevelInTheSameFrameStep) {
  AimTheLastHit();
  const float points = gPlayer->Points();
  FrameStep();
  EXPECT_EQ(gLevel, 2);
  EXPECT_EQ(gBossHitsLeft, 10);
  EXPECT_EQ(gPlayer->IsDead(), 0);
  // 30 for the hit, then the whole bonus of a level played in a fraction of a second.
  EXPECT_EQ(gPlayer->Points(), points + 30.0f + 200.0f);
}

TEST_F(FlowTest, KeysPressedWhileTheBonusCountsReachTheGameAfterwards) {
  // The count blocks the main loop: the host's events are taken in below the window
  // system, but no message is dispatched until the loop runs again.
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  HostEvent right;
  right.type = HOST_EVENT_KEY_DOWN;
  right.dik = DIK_RIGHT;
  right.window = WindowHost(ProgramWindow());
  HostEvent f7 = right;
  f7.dik = DIK_F7;
  HeadlessQueueEvent(right, now.QuadPart + 500'000);
  HeadlessQueueEvent(f7, now.QuadPart + 600'000);
  ProgramWindowMessages().clear();
  CountTimeBonus(5.0f);
  // (Activations the desktop sent still reach the window: the count looks for a quit.)
  for (UINT message : ProgramWindowMessages()) EXPECT_NE(message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(HeadlessPendingEvents(), 0u) << "taken in while the count ran";

  MSG msg;
  bool sawF7 = false;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) sawF7 |= msg.message == WM_KEYDOWN && msg.wParam == VK_F7;
  EXPECT_TRUE(sawF7);
  PollKeyboard();
  EXPECT_EQ(gKeyState[DIK_RIGHT], 0x80);
  HostEvent up = right;
  up.type = HOST_EVENT_KEY_UP;
  HeadlessQueueEvent(up);
  HostPumpEvents();
}
