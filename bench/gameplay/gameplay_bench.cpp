// One full game tick with everything in play (ten walkers, three missiles, the bomb,
// ten blasts, the fire breath), the status panel and the flip, beside a plain copy of
// the whole 800 x 600 frame in the same run. Run from the repository's root, where the
// program finds resource/.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "game/actor_sprites.h"
#include "game/direction.h"
#include "game/game_flow.h"
#include "game/game_objects.h"
#include "game/game_tick.h"
#include "game/status_panel.h"
#include "tests/gameplay/program.h"

namespace {
bool ProgramIsUp() {
  static const bool up = [] {
    std::string error;
    if (!SetUpProgram("Bench", error)) {
      std::fprintf(stderr, "%s (run from the repository's root)\n", error.c_str());
      return false;
    }
    StartNewGame();
    for (int i = 0; i < kEnemyCount; ++i) LoadWalkerSprites(gEnemies[i], gDirectDraw);
    for (int i = 0; i < kMissileCount; ++i) LoadMissileSprites(gMissiles[i], gDirectDraw);
    for (int i = 0; i < kExplosionCount; ++i) gExplosions[i].LoadSprites(gDirectDraw);
    return true;
  }();
  return up;
}

// Everything in play where nothing meets anything: no spawn, launch, burn, bite or hit.
void EverythingInPlay() {
  gPlayer->Reset();
  gBoss->Spawn(300, 100, Direction::Right);
  for (int i = 0; i < kEnemyCount; ++i) {
    if (i < 5) gEnemies[i].Spawn(150 + 30 * i, 450, Direction::Right);
    else gEnemies[i].Spawn(510 + 20 * (i - 5), 450, Direction::Left);
  }
  for (int i = 0; i < kMissileCount; ++i) gMissiles[i].Launch(Direction::Left, 250 + 60 * i, 320);
  gBomb->Launch(Direction::Right, 600, 250);
  for (int i = 0; i < kExplosionCount; ++i) gExplosions[i].StartAt(120 + 50 * i, 200 + 10 * i);
}

// One tick with its status panel, and the flip when asked: without it the game's own
// drawing is told from the presentation.
void Tick(benchmark::State& state, bool flip) {
  if (!ProgramIsUp()) return state.SkipWithError("no program");
  for (auto _ : state) {
    state.PauseTiming();
    EverythingInPlay();
    state.ResumeTiming();
    GameTick(0, 0, 0, 0x80);
    DrawStatusPanel(12.5f);
    if (flip) PresentFrame();
  }
  if (gPlayer->IsDead() || gBossHitsLeft != 5) state.SkipWithError("something met something");
}

void FullTick(benchmark::State& state) { Tick(state, true); }
BENCHMARK(FullTick);

void FullTickWithoutFlip(benchmark::State& state) { Tick(state, false); }
BENCHMARK(FullTickWithoutFlip);

void PlainFrameCopy(benchmark::State& state) {
  if (!ProgramIsUp()) return state.SkipWithError("no program");
  for (auto _ : state)
    benchmark::DoNotOptimize(
        gBackBuffer->BltFast(0, 0, gBackgroundSurface, nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT));
}
BENCHMARK(PlainFrameCopy);

void PlainMemoryCopy(benchmark::State& state) {
  std::vector<uint8_t> from(800 * 600, 7), to(800 * 600);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PlainMemoryCopy);
}  // namespace

BENCHMARK_MAIN();
