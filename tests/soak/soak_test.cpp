// 100 000 ticks of random play on the headless host, with the surfaces lost at random
// moments: after every tick each actor keeps to its rules' bounds, the live surfaces stay
// within what the game's objects can hold, and the points are exactly the sum of what was
// scored (2.5 a walker burned, 30 a boss hit, -0.25 a tick of fire, 1 a bonus step).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "display/display.h"
#include "game/game_flow.h"
#include "game/game_objects.h"
#include "game/game_tick.h"
#include "game/status_panel.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/dsound/dsound_testing.h"
#include "platform/host/headless/headless.h"
#include "platform/host/headless/headless_video.h"
#include "tests/gameplay/program.h"

namespace {
size_t LiveSurfaces() { return DirectDrawLiveSurfaces(gDirectDraw).size(); }

uint64_t Requests(const SoundEffect* effect) { return DirectSoundPlayRequests(effect->buffer); }

// The flip chain, the background and the four screens, and every sprite the objects can hold.
constexpr size_t kSurfaceBound = 2 + 1 + 4 + 8 + kEnemyCount * 4 + 4 + kMissileCount * 2 + 2 + kExplosionCount * 6;
}  // namespace

TEST(Soak, HundredThousandRandomTicksKeepEveryRule) {
  std::string error;
  ASSERT_TRUE(SetUpProgram("Soak", error)) << error;
  HeadlessKeepFrames(1);
  std::mt19937 random(20261218);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };

  StartNewGame();
  float expected = 0;
  int keys[4] = {0, 0, 0, 0};  // right, up, left, down
  long burns = 0, bossHits = 0, fireTicks = 0, lostTicks = 0, games = 1, levelsWon = 0;

  for (int tick = 0; tick < 100000; ++tick) {
    // Keys are held for a while and let go, as a player's are.
    for (int& key : keys)
      if (chance(0.08)) key = key ? 0 : 0x80;
    const bool lose = chance(0.002);
    if (lose) DirectDrawLoseAllSurfaces();

    const int hitsBefore = gBossHitsLeft;
    const size_t hitSoundsBefore = Requests(gHitSound);
    const float pointsBefore = gPlayer->Points();
    const HRESULT result = GameTick(keys[0], keys[1], keys[2], keys[3]);
    DrawStatusPanel(static_cast<float>(gLevelClock->Elapsed()));

    if (lose) {
      ASSERT_TRUE(FAILED(result)) << "a tick on lost surfaces copies no playfield";
      ASSERT_EQ(gPlayer->Points(), pointsBefore) << "and scores nothing";
      ++lostTicks;
    } else {
      ASSERT_EQ(result, S_OK);
      const int hits = hitsBefore - gBossHitsLeft;
      const long burned = static_cast<long>(Requests(gHitSound) - hitSoundsBefore) - hits;
      ASSERT_GE(burned, 0);
      expected += 2.5f * static_cast<float>(burned) + 30.0f * static_cast<float>(hits) - (keys[3] ? 0.25f : 0.0f);
      burns += burned;
      bossHits += hits;
      fireTicks += keys[3] != 0;
    }
    ASSERT_EQ(gPlayer->Points(), expected) << "at tick " << tick;

    // Every actor within its rules' bounds.
    const int speed = gLevel + 4;
    ASSERT_GE(gPlayer->X(), 110);
    ASSERT_LE(gPlayer->X(), 590);
    ASSERT_EQ(gPlayer->Y(), 400);
    for (int i = 0; i < kEnemyCount; ++i) {
      const Enemy& walker = gEnemies[i];
      if (!walker.IsAlive()) continue;
      ASSERT_EQ(walker.Y(), 450);
      ASSERT_GE(walker.X(), 100 - speed) << "walker " << i;
      ASSERT_LE(walker.X() + 60, 700 + speed) << "walker " << i;
    }
    ASSERT_EQ(gBoss->Y(), 100);
    ASSERT_GE(gBoss->X(), 100 - speed);
    ASSERT_LE(gBoss->X() + 112, 700 + speed);
    for (int i = 0; i < kMissileCount; ++i) {
      const Projectile& m = gMissiles[i];
      if (!m.IsActive()) continue;
      ASSERT_GT(m.X(), 100);
      ASSERT_LT(m.X() + 20, 700);
      ASSERT_GT(m.Y(), 100);
      ASSERT_LT(m.Y(), gPlayer->Y());
    }
    if (gBomb->IsActive()) {
      ASSERT_GT(gBomb->X(), 100);
      ASSERT_LT(gBomb->X() + 30, 700);
      ASSERT_GT(gBomb->Y(), 100);
      ASSERT_LT(gBomb->Y() + 28, 500);
    }
    for (int i = 0; i < kExplosionCount; ++i) {
      const Explosion& e = gExplosions[i];
      ASSERT_GE(e.frame, 0);
      ASSERT_LE(e.frame, 6);
      if (e.active) {
        ASSERT_LT(e.frame, 6);
      }
    }
    ASSERT_LE(LiveSurfaces(), kSurfaceBound) << "at tick " << tick;

    // The flip repairs lost surfaces; the level ends and games restart as the frame step
    // and a player would have them. (The headless flip records its picture, which costs
    // more than a tick: the soak flips after each loss and now and then.)
    if (lose || tick % 16 == 0) PresentFrame();
    HeadlessAdvanceMicroseconds(static_cast<uint64_t>(1e6 * (0.05 - 0.01 * (gLevel <= 3 ? gLevel : 3))) + 500);
    if (gPlayer->IsDead() || gLevel > 3) {
      StartNewGame();
      expected = 0;
      ++games;
    } else if (gBossHitsLeft <= 0) {
      const size_t stepsBefore = Requests(gPointSound);
      AdvanceLevel();
      expected += static_cast<float>(Requests(gPointSound) - stepsBefore);
      ASSERT_EQ(gPlayer->Points(), expected) << "one point a bonus step";
      ++levelsWon;
    }
  }
  // The run really played: everything that scores happened, and so did the losses.
  EXPECT_GT(burns, 100);
  EXPECT_GT(bossHits, 10);
  EXPECT_GT(fireTicks, 1000);
  EXPECT_GT(lostTicks, 50);
  EXPECT_GT(games, 10);
  std::printf("soak: %ld games, %ld levels won, %ld burns, %ld boss hits, %ld fire ticks, %ld lost ticks\n", games,
              levelsWon, burns, bossHits, fireTicks, lostTicks);
}
