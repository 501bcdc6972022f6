#include "game/game_tick.h"

#include <ddraw.h>

#include "display/display.h"
#include "game/actor_sprites.h"
#include "game/direction.h"
#include "game/game_flow.h"
#include "game/game_objects.h"
#include "game/playfield.h"

namespace {
// A walker comes every 0.7 - 0.15 * level seconds; the two constants are single
// precision, the arithmetic is not, and the pacing of the game rests on both.
constexpr float kSpawnIntervalBase = 0.7f;
constexpr float kSpawnIntervalPerLevel = 0.15f;
constexpr double kMissileInterval = 0.5;
constexpr int kPlayerStep = 10;
constexpr int kMissileStep = 5;  // sideways the way it was launched, and up, each tick
constexpr int kGroundY = 450;
constexpr float kBurnPoints = 2.5f;
constexpr float kBossHitPoints = 30.0f;
constexpr float kFireCost = -0.25f;

RECT gLeftStrip = {0, kPlayfieldTop, kPlayfieldLeft, kPlayfieldBottom};
RECT gRightStrip = {kPlayfieldRight, kPlayfieldTop, kScreenWidth, kPlayfieldBottom};

// The walkers and the boss go faster, and the bomb falls faster, at every level.
int EnemySpeed() { return gLevel + 4; }
int BombFall() { return 2 * gLevel + 8; }

template <typename Actor>
int FirstFree(Actor* pool, int count) {
  for (int i = 0; i < count; ++i)
    if (!pool[i].IsActive()) return i;
  return -1;
}

int FirstFreeWalker() {
  for (int i = 0; i < kEnemyCount; ++i)
    if (!gEnemies[i].IsAlive()) return i;
  return -1;
}

void StartExplosionAt(int slot, int x, int y) {
  gExplosions[slot].LoadSprites(gDirectDraw);
  gExplosions[slot].StartAt(x, y);
}

void SpawnWalker(Stopwatch& spawnClock) {
  const double interval =
      static_cast<double>(kSpawnIntervalBase) - static_cast<double>(kSpawnIntervalPerLevel) * gLevel;
  if (!(spawnClock.Elapsed() > interval)) return;
  const int slot = FirstFreeWalker();
  if (slot < 0) return;  // all ten out: the next tick tries again
  Enemy& walker = gEnemies[slot];
  LoadWalkerSprites(walker, gDirectDraw);
  // Three of the five sides drawn send it in from the right.
  if (RandomInRange(1, 6, 1) < 4) walker.Spawn(kPlayfieldRight - walker.Width(), kGroundY, Direction::Left);
  else walker.Spawn(kPlayfieldLeft, kGroundY, Direction::Right);
  spawnClock.Reset();
}

void LaunchMissile(Stopwatch& missileClock) {
  if (!(missileClock.Elapsed() > kMissileInterval)) return;
  const int slot = FirstFree(gMissiles, kMissileCount);
  if (slot < 0) return;  // all three in flight: the interval keeps running
  Projectile& missile = gMissiles[slot];
  LoadMissileSprites(missile, gDirectDraw);
  const int facing = gPlayer->Facing();
  // Facing right (0) launches at x + 50, facing left (2) at x + 20. Starting 5 above the dragon's
  // top and climbing from there, a missile never meets the strike test of Projectile::CheckPlayer.
  missile.Launch(facing, gPlayer->X() + 50 - 15 * facing, gPlayer->Y() - 5);
  gMissileSound->Play();
  missileClock.Reset();
}

void MoveWalkers(int down, Stopwatch& spawnClock) {
  for (int i = 0; i < kEnemyCount; ++i) {
    Enemy& walker = gEnemies[i];
    walker.Step(EnemySpeed());
    walker.Draw(gBackBuffer);
    const int code = walker.CheckPlayer(*gPlayer, down);
    if (code == Enemy::kBurned && walker.IsAlive()) {
      const int slot = FirstFree(gExplosions, kExplosionCount);
      if (slot >= 0) StartExplosionAt(slot, walker.X(), walker.Y());
      walker.SetAlive(0);
      gPlayer->AddPoints(kBurnPoints);
      gHitSound->Play();
      spawnClock.Reset();
    }
    if (code == Enemy::kTouched && walker.IsAlive()) gPlayer->SetDead(1);
  }
}

void MoveBossAndBomb() {
  gBoss->Step(EnemySpeed());
  gBoss->Draw(gBackBuffer);
  gBoss->CheckPlayer(*gPlayer, 1);  // only its turn at the edges counts
  if (gBoss->X() == gPlayer->X() && !gBomb->IsActive()) {
    gBomb->Launch(Direction::Right, gBoss->X() + gBoss->Width() / 2, gBoss->Y() + gBoss->Height());
    gMissileSound->Play();
  }
  gBomb->Move(0, BombFall());
  gBomb->Draw(gBackBuffer);
  if (gBomb->CheckPlayer(*gPlayer) == 1) {
    const int slot = FirstFree(gExplosions, kExplosionCount);
    if (slot >= 0) StartExplosionAt(slot, gBomb->X(), gBomb->Y());
    gPlayer->SetDead(1);
  }
}

void MoveMissiles() {
  for (int i = 0; i < kMissileCount; ++i) {
    Projectile& missile = gMissiles[i];
    missile.Move(kMissileStep, -kMissileStep);
    missile.Draw(gBackBuffer);
    missile.CheckPlayer(*gPlayer);  // retires a missile that left the field
    if (!gBoss->IsHitBy(missile, missile.IsActive())) continue;
    missile.SetActive(0);
    gBossHitsLeft = gBossHitsLeft - 1;
    gPlayer->AddPoints(kBossHitPoints);
    // One blast on the boss and one at its middle, in the next slot whatever plays there.
    const int slot = FirstFree(gExplosions, kExplosionCount);
    if (slot >= 0) {
      StartExplosionAt(slot, gBoss->X(), gBoss->Y());
      if (slot < kExplosionCount - 1) StartExplosionAt(slot + 1, gBoss->X() + gBoss->Width() / 2, gBoss->Y());
    }
    gHitSound->Play();
  }
}
}  // namespace

HRESULT GameTick(int right, int up, int left, int down) {
  static Stopwatch gSpawnClock;
  static Stopwatch gMissileClock;

  gBackBuffer->Blt(&gLeftStrip, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &gBlackFill);
  gBackBuffer->Blt(&gRightStrip, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &gBlackFill);
  SpawnWalker(gSpawnClock);
  gPlayer->Move(kPlayerStep, right, left);
  if (up && !down) LaunchMissile(gMissileClock);

  const HRESULT hr = gBackBuffer->BltFast(kPlayfieldLeft, kPlayfieldTop, gBackgroundSurface, &gPlayfieldRect,
                                          DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
  if (FAILED(hr)) return hr;

  MoveWalkers(down, gSpawnClock);
  MoveBossAndBomb();
  MoveMissiles();
  gPlayer->Draw(gBackBuffer);
  for (int i = 0; i < kExplosionCount; ++i)
    if (gExplosions[i].IsActive()) gExplosions[i].DrawNextFrame(gBackBuffer);
  if (down) {
    gPlayer->DrawFlame(gBackBuffer);
    gPlayer->AddPoints(kFireCost);
  }
  return S_OK;
}
