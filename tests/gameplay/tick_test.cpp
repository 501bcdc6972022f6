// Single game ticks in process: spawning, launching, burning, hitting the boss, the
// bomb, and a tick whose playfield cannot be drawn.
#include <cstdint>

#include "display/display.h"
#include "game/direction.h"
#include "game/game_flow.h"
#include "game/game_objects.h"
#include "game/game_tick.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/host/headless/headless.h"
#include "sound/sound_effect.h"
#include "tests/gameplay/game_fixture.h"

namespace {
constexpr int kHeld = 0x80;

class TickTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameTick(0, 0, 0, 0);  // the tick's clocks start with the first tick of the run
    AdvanceSeconds(1.0);
    ResetLevel();
  }
  static int AliveWalkers() {
    int n = 0;
    for (int i = 0; i < kEnemyCount; ++i) n += gEnemies[i].IsAlive();
    return n;
  }
  static int ActiveMissiles() {
    int n = 0;
    for (int i = 0; i < kMissileCount; ++i) n += gMissiles[i].IsActive();
    return n;
  }
  static void TickAt(uint64_t count, int right = 0, int up = 0, int left = 0, int down = 0) {
    HeadlessSetClock(count);
    GameTick(right, up, left, down);
  }
  // How much single precision moves a count's seconds (positive: rounded down).
  static double Rounding(uint64_t count) {
    const double seconds = static_cast<double>(count) / kHeadlessClockFrequency;
    return seconds - static_cast<double>(static_cast<float>(seconds));
  }
};
}  // namespace

TEST_F(TickTest, AWalkerComesEvery0Point7Less0Point15PerLevelInSinglePrecision) {
  // 0.7f - 0.15f * level is 0.549999982, 0.399999976 and 0.249999970 s: a hair under
  // 0.55, 0.4 and 0.25. A spawn at a count the clock stores a little high shows it.
  struct Case {
    int level;
    uint64_t doubleIntervalCounts;
  } cases[] = {{1, 5'500'000}, {2, 4'000'000}, {3, 2'500'000}};
  for (const Case& c : cases) {
    gLevel = c.level;
    ResetLevel();
    uint64_t start = HostClockCount() + 10'000'000;
    while (!(Rounding(start) < -1e-9 && Rounding(start) > -1.5e-8)) ++start;
    TickAt(start);
    ASSERT_EQ(AliveWalkers(), 1) << c.level;
    TickAt(start + c.doubleIntervalCounts - 1);
    EXPECT_EQ(AliveWalkers(), 1) << c.level;
    TickAt(start + c.doubleIntervalCounts);
    EXPECT_EQ(AliveWalkers(), 2) << "level " << c.level << ": just under the interval in double";
  }
}

TEST_F(TickTest, WalkersEnterAtTheEdgeOfTheirSideAndTenIsTheMost) {
  for (int spawn = 0; spawn < 12; ++spawn) {
    // Spawned walkers step once in the tick that brings them in.
    const int before = AliveWalkers();
    AdvanceSeconds(0.6);
    GameTick(0, 0, 0, 0);
    if (spawn < kEnemyCount) {
      ASSERT_EQ(AliveWalkers(), before + 1);
      const Enemy& w = gEnemies[spawn];
      EXPECT_EQ(w.Y(), 450);
      if (w.direction == Direction::Left) EXPECT_EQ(w.X(), 700 - 60 - 5);
      else EXPECT_EQ(w.X(), 100 + 5);
    } else {
      EXPECT_EQ(AliveWalkers(), kEnemyCount);
      EXPECT_EQ(gEnemies[0].X(), 110 + 5) << "a full pool brings none in over a walker that is out";
    }
    // Keep them away from the dragon.
    for (int i = 0; i < kEnemyCount; ++i)
      if (gEnemies[i].IsAlive()) gEnemies[i].x = 110 + 8 * i, gEnemies[i].direction = Direction::Right;
    gPlayer->x = 590;
  }
}

TEST_F(TickTest, AMissileLeavesTheDragonTowardsItsFacingWithItsSound) {
  struct Case {
    int right, left;  // the move that sets the facing
    int x, y, frame;  // where it is first seen, one flight step from its launch point
  } cases[] = {{kHeld, 0, 410 + 50 + 5, 390, 1}, {0, kHeld, 390 + 20 - 5, 390, 0}};
  for (const Case& c : cases) {
    ResetLevel();
    AdvanceSeconds(1.0);
    const size_t sounds = SoundCount();
    GameTick(c.right, kHeld, c.left, 0);
    EXPECT_EQ(gMissiles[0].IsActive(), 1);
    EXPECT_EQ(gMissiles[0].X(), c.x);
    EXPECT_EQ(gMissiles[0].Y(), c.y);
    EXPECT_EQ(gMissiles[0].frame, c.frame);
    EXPECT_EQ(SoundStarts(gMissileSound->buffer, sounds), 1u);
  }
}

TEST_F(TickTest, UpWithDownLaunchesNothingAndTheFireCosts) {
  const float points = gPlayer->Points();
  GameTick(0, kHeld, 0, kHeld);
  EXPECT_EQ(ActiveMissiles(), 0);
  EXPECT_EQ(gPlayer->Points(), points - 0.25f);
  EXPECT_EQ(gPlayer->flameFrame, 1);
}

TEST_F(TickTest, MissilesComeMoreThanHalfASecondApartAndAFullPoolKeepsTheIntervalRunning) {
  // Counts that are whole 1/128 s are exact in single precision.
  uint64_t start = (HostClockCount() / 78125 + 200) * 78125;
  TickAt(start, 0, kHeld);
  ASSERT_EQ(ActiveMissiles(), 1);
  TickAt(start + 5'000'000, 0, kHeld);  // exactly 0.5 s
  EXPECT_EQ(ActiveMissiles(), 1);
  TickAt(start + 5'000'001, 0, kHeld);
  EXPECT_EQ(ActiveMissiles(), 2);
  TickAt(start + 10'000'002, 0, kHeld);
  EXPECT_EQ(ActiveMissiles(), 3);
  // All three fly: nothing launches and the interval is not restarted.
  const size_t sounds = SoundCount();
  TickAt(start + 20'000'000, 0, kHeld);
  EXPECT_EQ(ActiveMissiles(), 3);
  EXPECT_EQ(SoundStarts(gMissileSound->buffer, sounds), 0u);
  gMissiles[1].SetActive(0);
  TickAt(start + 20'000'100, 0, kHeld);
  EXPECT_EQ(ActiveMissiles(), 3) << "a freed slot is used on the next tick";
  EXPECT_EQ(gMissiles[1].IsActive(), 1);
}

TEST_F(TickTest, ABurnedWalkerExplodesScoresAndHoldsBackTheNextOne) {
  gPlayer->facing = Direction::Right;
  gEnemies[0].Spawn(490, 450, Direction::Left);  // steps to 485, in reach of 493
  const float points = gPlayer->Points();
  const size_t sounds = SoundCount();
  GameTick(0, 0, 0, kHeld);
  EXPECT_EQ(gEnemies[0].IsAlive(), 0);
  EXPECT_EQ(gPlayer->Points(), points + 2.5f - 0.25f);
  EXPECT_EQ(SoundStarts(gHitSound->buffer, sounds), 1u);
  EXPECT_EQ(gExplosions[0].IsActive(), 1);
  EXPECT_EQ(gExplosions[0].x, 485);
  EXPECT_EQ(gExplosions[0].y, 450);
  EXPECT_EQ(gExplosions[0].frame, 1) << "the blast shows its first frame in the same tick";
  // A walker spawned early in the tick, then the burn restarted the spawn interval.
  ASSERT_EQ(AliveWalkers(), 1);
  AdvanceSeconds(0.5);
  GameTick(0, 0, 0, 0);
  EXPECT_EQ(AliveWalkers(), 1);
  AdvanceSeconds(0.1);
  GameTick(0, 0, 0, 0);
  EXPECT_EQ(AliveWalkers(), 2);
}

TEST_F(TickTest, AFullExplosionPoolStillBurnsAndScores) {
  for (int i = 0; i < kExplosionCount; ++i) gExplosions[i].StartAt(150, 150);
  gPlayer->facing = Direction::Right;
  gEnemies[0].Spawn(490, 450, Direction::Left);
  const float points = gPlayer->Points();
  GameTick(0, 0, 0, kHeld);
  EXPECT_EQ(gEnemies[0].IsAlive(), 0);
  EXPECT_EQ(gPlayer->Points(), points + 2.5f - 0.25f);
  for (int i = 0; i < kExplosionCount; ++i) EXPECT_EQ(gExplosions[i].x, 150) << i;
}

TEST_F(TickTest, ABossHitScores30AndStartsTwoBlasts) {
  struct Case {
    int busy;  // explosions already playing from slot 0
    int hitsLeft;
    int missiles;  // hitting in the same tick
  } cases[] = {{0, 5, 1}, {4, 5, 1}, {9, 5, 1}, {0, 1, 2}};
  for (const Case& c : cases) {
    AdvanceSeconds(1.0);  // the hit sound of the case before has ended
    ResetLevel();
    gBossHitsLeft = c.hitsLeft;
    for (int i = 0; i < c.busy; ++i) gExplosions[i].StartAt(150, 150);
    for (int m = 0; m < c.missiles; ++m) gMissiles[m].Launch(Direction::Right, 310 + 20 * m, 140);
    const float points = gPlayer->Points();
    const size_t sounds = SoundCount();
    GameTick(0, 0, 0, 0);  // the boss steps to 305
    EXPECT_EQ(gBossHitsLeft, c.hitsLeft - c.missiles);
    EXPECT_EQ(gPlayer->Points(), points + 30.0f * c.missiles);
    EXPECT_EQ(ActiveMissiles(), 0);
    EXPECT_EQ(SoundStarts(gHitSound->buffer, sounds), 1u);  // a second hit finds it still sounding
    const Explosion& onBoss = gExplosions[c.busy];
    EXPECT_EQ(onBoss.IsActive(), 1);
    EXPECT_EQ(onBoss.x, 305);
    EXPECT_EQ(onBoss.y, 100);
    if (c.busy < kExplosionCount - 1) {
      const Explosion& middle = gExplosions[c.busy + 1];
      EXPECT_EQ(middle.IsActive(), 1);
      EXPECT_EQ(middle.x, 305 + 56);
      EXPECT_EQ(middle.y, 100);
    }
  }
}

TEST_F(TickTest, TheBossDropsItsBombWhenItsLeftEdgeIsOverTheDragons) {
  gBoss->x = 395;  // steps to 400, the dragon's x
  const size_t sounds = SoundCount();
  GameTick(0, 0, 0, 0);
  EXPECT_EQ(gBomb->IsActive(), 1);
  EXPECT_EQ(gBomb->X(), 400 + 56);
  EXPECT_EQ(gBomb->Y(), 175 + 10);
  EXPECT_EQ(SoundStarts(gMissileSound->buffer, sounds), 1u);
  gBoss->x = 395;
  GameTick(0, 0, 0, 0);
  EXPECT_EQ(gBomb->Y(), 195) << "one bomb at a time";
}

TEST_F(TickTest, AFailedPlayfieldCopyStopsTheTickAfterTheDragonsMove) {
  gEnemies[0].Spawn(300, 450, Direction::Left);
  const int bossX = gBoss->X();
  DirectDrawLoseAllSurfaces();
  EXPECT_EQ(GameTick(kHeld, 0, 0, 0), DDERR_SURFACELOST);
  EXPECT_EQ(gPlayer->X(), 410);
  EXPECT_EQ(gEnemies[0].X(), 300);
  EXPECT_EQ(gBoss->X(), bossX);
  RestoreSurfaces();
  EXPECT_EQ(GameTick(0, 0, 0, 0), S_OK);
  EXPECT_EQ(gEnemies[0].X(), 295);
}
