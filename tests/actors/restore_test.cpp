// The actors' sprites on the display: loaded at start-up in their order, and loaded
// again after lost surfaces, for every walker, missile and blast that holds any.
#include <gtest/gtest.h>

#include <vector>

#include <windows.h>
#include <ddraw.h>

#include "display/display.h"
#include "game/actor_sprites.h"
#include "game/direction.h"
#include "game/game_objects.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/host/headless/headless.h"
#include "tests/support/plain_window.h"

namespace {
// The display set up as start-up does, once per process.
bool DisplayIsUp() {
  static const bool up = [] {
    HeadlessReset();
    HWND window = MakePlainWindow("RESTORETEST");
    ShowWindow(window, SW_SHOWNORMAL);
    SetFocus(window);
    return SUCCEEDED(InitDisplay(window));
  }();
  return up;
}

template <size_t N>
void Append(std::vector<IDirectDrawSurface7*>& into, IDirectDrawSurface7* const (&frames)[N]) {
  into.insert(into.end(), frames, frames + N);
}

// Every sprite surface the actors hold, in the order of start-up's loads.
std::vector<IDirectDrawSurface7*> SpritesInLoadOrder() {
  std::vector<IDirectDrawSurface7*> all;
  for (int i = 0; i < kMissileCount; ++i)
    if (gMissiles[i].frames[0]) Append(all, gMissiles[i].frames);
  for (int i = 0; i < kEnemyCount; ++i)
    if (gEnemies[i].frames[0]) Append(all, gEnemies[i].frames);
  Append(all, gPlayer->bodyFrames);
  Append(all, gPlayer->flameFrames);
  for (int i = 0; i < kExplosionCount; ++i)
    if (gExplosions[i].frames[0]) Append(all, gExplosions[i].frames);
  Append(all, gBoss->frames);
  Append(all, gBomb->frames);
  return all;
}

// The newest surfaces the display object made, oldest first.
std::vector<IDirectDrawSurface7*> Newest(size_t count) {
  const auto live = DirectDrawLiveSurfaces(gDirectDraw);
  return std::vector<IDirectDrawSurface7*>(live.end() - static_cast<ptrdiff_t>(count), live.end());
}

class RestoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(DisplayIsUp()); }
};
}  // namespace

TEST_F(RestoreTest, StartUpLoadsTheFirstOfEachPoolThenTheOthersInOrder) {
  for (int i = 1; i < kMissileCount; ++i) EXPECT_EQ(gMissiles[i].frames[0], nullptr);
  for (int i = 1; i < kEnemyCount; ++i) EXPECT_EQ(gEnemies[i].frames[0], nullptr);
  for (int i = 1; i < kExplosionCount; ++i) EXPECT_EQ(gExplosions[i].frames[0], nullptr);
  const std::vector<IDirectDrawSurface7*> sprites = SpritesInLoadOrder();
  ASSERT_EQ(sprites.size(), 2u + 4 + 8 + 6 + 4 + 2);
  // The sprites come right after the four screens, in the order of the loads.
  EXPECT_EQ(Newest(sprites.size()), sprites);
  EXPECT_EQ(Newest(sprites.size() + 1).front(), gIntroScreen);
}

TEST_F(RestoreTest, ALostFlipReloadsEveryWalkerMissileAndBlastInPlay) {
  // A second walker, missile and blast in play, with sprites the tick gave them.
  LoadWalkerSprites(gEnemies[1], gDirectDraw);
  gEnemies[1].Spawn(300, 450, Direction::Left);
  LoadMissileSprites(gMissiles[2], gDirectDraw);
  gMissiles[2].Launch(Direction::Right, 200, 300);
  gExplosions[3].LoadSprites(gDirectDraw);
  gExplosions[3].StartAt(400, 200);
  const size_t live = DirectDrawLiveSurfaces(gDirectDraw).size();

  DirectDrawLoseAllSurfaces();
  ASSERT_EQ(gEnemies[1].Draw(gBackBuffer), DDERR_SURFACELOST);
  PresentFrame();

  EXPECT_EQ(DirectDrawLiveSurfaces(gDirectDraw).size(), live);  // each set replaced, none added
  const std::vector<IDirectDrawSurface7*> sprites = SpritesInLoadOrder();
  ASSERT_EQ(sprites.size(), 2u * 2 + 4 * 2 + 8 + 6 * 2 + 4 + 2);
  EXPECT_EQ(Newest(sprites.size()), sprites) << "reloaded in the order of start-up";
  EXPECT_EQ(gEnemies[1].Draw(gBackBuffer), DD_OK) << "the second walker is visible again";
  EXPECT_EQ(gMissiles[2].Draw(gBackBuffer), DD_OK);
  EXPECT_EQ(gExplosions[3].DrawNextFrame(gBackBuffer), DD_OK);
  EXPECT_EQ(gPlayer->Draw(gBackBuffer), DD_OK);
  EXPECT_EQ(gBoss->Draw(gBackBuffer), DD_OK);
  // An element that never held sprites still holds none.
  EXPECT_EQ(gEnemies[2].frames[0], nullptr);
  EXPECT_EQ(gMissiles[1].frames[0], nullptr);
}
