// The display steps of start-up, presenting a frame and restoring lost surfaces, on
// the headless host with a background file made in the test.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>
#include <ddraw.h>

#include "display/bitmap_loader.h"
#include "display/display.h"
#include "game/game_objects.h"
#include "game/sprite_frames.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/host/headless/headless.h"
#include "platform/host/headless/headless_video.h"
#include "platform/kernel/resource_file.h"
#include "platform/user/window_object.h"
#include "resources/resource.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/display_test_util.h"
#include "tests/support/res_builder.h"

namespace {
// 256 different colours, none of them a colour of the cube.
uint32_t TableColor(int i) { return 0x050A0Fu + static_cast<uint32_t>(i) * 0x010000u + (i % 5) * 0x0100u; }
// Adds 3 for each 8-pixel block to the right and 5 for each block down, wrapping at 256, so
// swapped axes or a moved picture change the indices. The last pixel (799, 599) gives 99 * 3 + 74
// * 5 = 667, stored as 155.
uint8_t BackgroundIndex(int x, int y) { return static_cast<uint8_t>((x / 8) * 3 + (y / 8) * 5); }

void WriteBackground() {
  BmpShape shape;
  shape.width = 800;
  shape.height = 600;
  for (int i = 0; i < 256; ++i) shape.colors.push_back(TableColor(i));
  shape.pixels.resize(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) shape.pixels[y * 800 + x] = BackgroundIndex(x, y);
  std::filesystem::create_directory("resource");
  ASSERT_TRUE(WriteFile(kBackgroundFile, BuildBmpFile(shape)));
}

// Takes the pointer by reference and nulls it, so a display that was only partly made can be torn
// down and the next test does not start with a stale global.
template <typename T>
void Release(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// What the shutdown releases: the actors' sprites first, then the display objects.
void ReleaseDisplay() {
  for (int i = 0; i < kMissileCount; ++i) ReleaseSpriteFrames(gMissiles[i].frames, 2);
  for (int i = 0; i < kEnemyCount; ++i) ReleaseSpriteFrames(gEnemies[i].frames, Enemy::kFrameCount);
  for (int i = 0; i < kExplosionCount; ++i) ReleaseSpriteFrames(gExplosions[i].frames, Explosion::kFrameCount);
  ReleaseSpriteFrames(gPlayer->bodyFrames, 4);
  ReleaseSpriteFrames(gPlayer->flameFrames, 4);
  ReleaseSpriteFrames(gBoss->frames, 4);
  ReleaseSpriteFrames(gBomb->frames, 2);
  Release(gGameOverScreen);
  Release(gNextLevelScreen);
  Release(gVictoryScreen);
  Release(gIntroScreen);
  Release(gBackgroundSurface);
  Release(gPalette);
  Release(gBackBuffer);
  Release(gPrimarySurface);
  Release(gDirectDraw);
}

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = CreateTestWindow();
    ASSERT_NE(window, nullptr);
    HeadlessClearFrames();
  }
  // Runs after a failed assertion too, so it must cope with any stage of start-up. The resources
  // come back first because one test replaces them, and the display objects go while their window
  // still exists.
  void TearDown() override {
    RestoreEmbeddedResources();
    ReleaseDisplay();
    DestroyTestWindow(window);
  }
  // The picture of a bitmap resource as this display shows it.
  std::vector<uint8_t> Expected(int id) {
    // Loads a second copy instead of reading the global screen, so the result does not depend on
    // what a test did to that screen. It needs a display already set up and the real resources in
    // place, so call it before either is taken away.
    IDirectDrawSurface7* fresh = LoadBitmapSurface(gDirectDraw, MAKEINTRESOURCE(id), 0, 0);
    EXPECT_NE(fresh, nullptr);
    if (!fresh) return {};
    std::vector<uint8_t> pixels = ReadPixels(fresh);
    fresh->Release();
    return pixels;
  }
  HWND window = nullptr;
  ScopedWorkDirectory work;
};
}  // namespace

TEST_F(DisplayTest, AfterStartUpBothBuffersHoldTheWholeBackgroundInItsOwnPalette) {
  WriteBackground();
  ASSERT_EQ(InitDisplay(window), DD_OK);
  std::array<PALETTEENTRY, 256> entries{};
  ASSERT_EQ(gPalette->GetEntries(0, 0, 256, entries.data()), DD_OK);
  for (int i = 0; i < 256; ++i) {
    const uint32_t c = TableColor(i);
    ASSERT_EQ(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue), RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF))
        << i;
  }
  IDirectDrawPalette* attached = nullptr;
  ASSERT_EQ(gPrimarySurface->GetPalette(&attached), DD_OK);
  EXPECT_EQ(attached, gPalette);
  attached->Release();
  std::vector<uint8_t> expected(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) expected[y * 800 + x] = BackgroundIndex(x, y);
  EXPECT_EQ(ReadPixels(gBackBuffer), expected);
  EXPECT_EQ(ReadPixels(gPrimarySurface), expected);
  // The screens are there at their sizes.
  for (IDirectDrawSurface7* screen : {gGameOverScreen, gNextLevelScreen, gVictoryScreen, gIntroScreen}) {
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(SizeOf(screen).width, 300);
    EXPECT_EQ(SizeOf(screen).height, 200);
  }
  EXPECT_NE(gPlayer->bodyFrames[0], nullptr);  // the actors' sprites came with it
}

TEST_F(DisplayTest, AMissingBackgroundEndsStartUpBeforeItsPaletteIsTakenAndSaysWhy) {
  // Never the fallback colours: a background the game cannot open is no pass.
  testing::internal::CaptureStderr();
  ASSERT_EQ(InitDisplay(window), E_FAIL);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(gPalette, nullptr);
  EXPECT_EQ(gBackgroundSurface, nullptr);
  const std::string where = (std::filesystem::current_path() / kBackgroundFile).string();
  EXPECT_EQ(errors, "gorvix: " + where + " cannot be opened: no such file\n");
}

TEST_F(DisplayTest, StartUpWithoutAWindowStopsAtTheCooperativeLevel) {
  EXPECT_EQ(InitDisplay(nullptr), DDERR_INVALIDPARAMS);
  // This can hold only because each teardown nulls the global; a pointer left by an earlier test
  // would fail it.
  EXPECT_EQ(gPrimarySurface, nullptr);
}

TEST_F(DisplayTest, ALostFlipRestoresEveryScreenExactlyOnce) {
  WriteBackground();
  ASSERT_EQ(InitDisplay(window), DD_OK);
  const std::vector<uint8_t> gameOver = Expected(IDB_GAME_OVER), nextLevel = Expected(IDB_NEXT_LEVEL),
                             victory = Expected(IDB_VICTORY), intro = Expected(IDB_INTRO);
  // Spoils the screens first, so that getting the memory back without loading the bitmaps again
  // cannot pass for a restore.
  for (IDirectDrawSurface7* screen : {gGameOverScreen, gNextLevelScreen, gVictoryScreen, gIntroScreen})
    WritePixels(screen, [](int, int) { return 0x55; });
  DirectDrawLoseAllSurfaces();
  PresentFrame();
  EXPECT_EQ(gPrimarySurface->IsLost(), DD_OK);
  EXPECT_EQ(gBackgroundSurface->IsLost(), DD_OK);
  EXPECT_EQ(ReadPixels(gGameOverScreen), gameOver);
  EXPECT_EQ(ReadPixels(gNextLevelScreen), nextLevel);
  EXPECT_EQ(ReadPixels(gVictoryScreen), victory);
  EXPECT_EQ(ReadPixels(gIntroScreen), intro);

  // Count the runs by what they say: with no bitmap anywhere each of the five reloads
  // reports a missing handle, so one run says it five times (written once, then counted
  // when the next line comes).
  std::filesystem::remove(kBackgroundFile);
  // With the file gone and no bitmap resources, the background and the four screens all fail to
  // load, which makes the five reports counted below. TearDown puts the embedded resources back.
  const std::vector<uint8_t> empty = BuildResourceFile({});
  ASSERT_TRUE(SetExecutableResources(empty.data(), empty.size()));
  DirectDrawLoseAllSurfaces();
  testing::internal::CaptureStderr();
  PresentFrame();
  OutputDebugStringA("done\n");
  const std::string said = testing::internal::GetCapturedStderr();
  // One line written and four repeats make five reports, one run. A second run would make ten and
  // read "9 more times".
  EXPECT_EQ(said, "handle is null\n(the line before repeated 4 more times)\ndone\n");
}

TEST_F(DisplayTest, AFlipFailingOtherwiseRestoresNothing) {
  WriteBackground();
  ASSERT_EQ(InitDisplay(window), DD_OK);
  // Serves as a marker: a restore would load the intro bitmap over it, so unchanged pixels show
  // that none ran.
  WritePixels(gIntroScreen, [](int, int) { return 0x55; });
  const std::vector<uint8_t> spoiled = ReadPixels(gIntroScreen);
  // A locked back buffer makes the flip fail as busy.
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  ASSERT_EQ(gBackBuffer->Lock(nullptr, &desc, 0, nullptr), DD_OK);
  testing::internal::CaptureStderr();
  PresentFrame();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  gBackBuffer->Unlock(nullptr);
  EXPECT_EQ(ReadPixels(gIntroScreen), spoiled);
}

TEST_F(DisplayTest, WhileTheWindowIsAwayNoPictureIsRestoredUntilItIsBack) {
  WriteBackground();
  ASSERT_EQ(InitDisplay(window), DD_OK);
  const HostWindow host = WindowHost(window);
  HeadlessSetFocus(host, false);
  PumpMessages();
  ASSERT_EQ(gPrimarySurface->IsLost(), DDERR_SURFACELOST);
  // A reload into a surface that cannot be restored would say "ddcopybitmap failed".
  testing::internal::CaptureStderr();
  PresentFrame();
  PresentFrame();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(gPrimarySurface->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(gIntroScreen->IsLost(), DDERR_SURFACELOST);
  HeadlessSetFocus(host, true);
  PumpMessages();
  PresentFrame();
  EXPECT_EQ(gPrimarySurface->IsLost(), DD_OK);
  EXPECT_EQ(gIntroScreen->IsLost(), DD_OK);
  // The next frame shows again.
  const uint64_t flips = HeadlessFlipCount();
  PresentFrame();
  EXPECT_EQ(HeadlessFlipCount(), flips + 1);
}
