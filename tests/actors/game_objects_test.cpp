// The game objects: made before the entry, deleted by the shutdown while the display
// that made their surfaces still exists.
#include <gtest/gtest.h>

#include <windows.h>
#include <ddraw.h>

#include "display/display.h"
#include "game/direction.h"
#include "game/game_objects.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/host/headless/headless.h"
#include "tests/support/plain_window.h"

TEST(GameObjects, ExistBeforeTheEntryAsTheirClassesMakeThem) {
  ASSERT_NE(gPlayer, nullptr);
  ASSERT_NE(gLevelClock, nullptr);
  ASSERT_NE(gMissiles, nullptr);
  ASSERT_NE(gBomb, nullptr);
  ASSERT_NE(gEnemies, nullptr);
  ASSERT_NE(gBoss, nullptr);
  ASSERT_NE(gExplosions, nullptr);
  ASSERT_NE(gHitSound, nullptr);
  ASSERT_NE(gPointSound, nullptr);
  ASSERT_NE(gMissileSound, nullptr);
  EXPECT_EQ(gPlayer->IsDead(), 0);
  EXPECT_EQ(gEnemies[9].direction, Direction::Left);
  EXPECT_EQ(gMissiles[2].IsActive(), 0);
  EXPECT_EQ(gExplosions[9].IsActive(), 0);
  EXPECT_EQ(gHitSound->buffer, nullptr);
}

TEST(GameObjects, DeletingThemReleasesTheirSurfacesWhileTheDisplayLives) {
  HeadlessReset();
  HWND window = MakePlainWindow("OBJECTSTEST");
  ShowWindow(window, SW_SHOWNORMAL);
  ASSERT_EQ(InitDisplay(window), DD_OK);
  const size_t before = DirectDrawLiveSurfaces(gDirectDraw).size();
  DeleteGameObjects();
  // The missile, walker, dragon, blast, boss and bomb sprites of start-up.
  EXPECT_EQ(DirectDrawLiveSurfaces(gDirectDraw).size(), before - (2 + 4 + 8 + 6 + 4 + 2));
  EXPECT_EQ(gPlayer, nullptr);
  EXPECT_EQ(gLevelClock, nullptr);
  EXPECT_EQ(gMissiles, nullptr);
  EXPECT_EQ(gBomb, nullptr);
  EXPECT_EQ(gEnemies, nullptr);
  EXPECT_EQ(gBoss, nullptr);
  EXPECT_EQ(gExplosions, nullptr);
  EXPECT_EQ(gHitSound, nullptr);
  EXPECT_EQ(gPointSound, nullptr);
  EXPECT_EQ(gMissileSound, nullptr);
}
