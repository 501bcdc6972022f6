// The game objects: made before the entry, deleted by the shutdown while the display
// that made their surfaces still exists.
#include <gtest/gtest.h>

#include <windows.h>
#include <ddraw.h>

#include "display/display.h"
#include "game/game_objects.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/host/headless/headless.h"
#include "tests/support/plain_window.h"

// This program never runs the entry: the objects were made before it, by the static
// initialisation, and the shutdown's deletion releases their sprites while the display
// that made them still lives.
TEST(GameObjects, MadeBeforeTheEntryAndDeletedWhileTheDisplayLives) {
  const void* objects[] = {gPlayer, gLevelClock, gMissiles, gBomb,       gEnemies,
                           gBoss,   gExplosions, gHitSound, gPointSound, gMissileSound};
  for (const void* object : objects) ASSERT_NE(object, nullptr);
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
