// What the headless host records of the presented frames, and how a flip moves its
// virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include <windows.h>
#include <ddraw.h>

#include "platform/host/headless/headless.h"
#include "platform/host/headless/headless_video.h"
#include "platform/user/window_object.h"
#include "tests/support/display_test_util.h"

namespace {
class FrameRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = CreateTestWindow();
    display = CreateExclusiveDisplay(window);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(CreateFlipChain(display, &primary, &back), DD_OK);
    PALETTEENTRY entries[256] = {};
    for (int i = 0; i < 256; ++i) entries[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0};
    ASSERT_EQ(display->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
    ASSERT_EQ(primary->SetPalette(palette), DD_OK);
    HeadlessClearFrames();
  }
  void TearDown() override {
    back->Release();
    primary->Release();
    palette->Release();
    display->Release();
    DestroyTestWindow(window);
    HeadlessClearFrames();
  }
  void Fill(IDirectDrawSurface7* surface, DWORD value) {
    DDBLTFX fx = {};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    ASSERT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  }
  HWND window = nullptr;
  IDirectDraw7* display = nullptr;
  IDirectDrawSurface7* primary = nullptr;
  IDirectDrawSurface7* back = nullptr;
  IDirectDrawPalette* palette = nullptr;
};
}  // namespace

TEST_F(FrameRecordTest, EveryFlipIsRecordedWithItsPaletteAndMovesTheClockHalfAMillisecond) {
  Fill(back, 10);
  const uint64_t before = HostClockCount();
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(HostClockCount() - before, kHeadlessClockFrequency / 2000);
  ASSERT_EQ(HeadlessFrames().size(), 1u);
  const HeadlessFrame& frame = HeadlessFrames().back();
  EXPECT_EQ(frame.number, 1u);
  EXPECT_EQ(frame.window, WindowHost(window));
  EXPECT_EQ(frame.width, 800);
  EXPECT_EQ(frame.IndexAt(799, 599), 10);
  EXPECT_EQ(frame.ColorAt(0, 0), 0x0AF507u);
  EXPECT_EQ(frame.ToArgb()[0], 0xFF0AF507u);
  // A palette change makes a new frame of the same pixels.
  PALETTEENTRY blue = {0, 0, 255, 0};
  ASSERT_EQ(palette->SetEntries(0, 10, 1, &blue), DD_OK);
  Fill(back, 10);
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  ASSERT_EQ(HeadlessFrames().size(), 2u);
  EXPECT_EQ(HeadlessFrames().back().ColorAt(5, 5), 0x0000FFu);
  EXPECT_EQ(HeadlessFlipCount(), 2u);
  // So does a change of one pixel in the top row alone.
  Fill(back, 10);
  DDBLTFX fx = {};
  fx.dwSize = sizeof fx;
  fx.dwFillColor = 11;
  RECT pixel = {3, 0, 4, 1};
  ASSERT_EQ(back->Blt(&pixel, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  ASSERT_EQ(HeadlessFrames().size(), 3u);
  EXPECT_EQ(HeadlessFrames().back().IndexAt(3, 0), 11);
}

TEST_F(FrameRecordTest, FlippingWithoutDrawingKeepsShowingTheNewestPicture) {
  Fill(primary, 1);
  Fill(back, 2);
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);  // shows 2
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);  // the older 1 comes to the front
  // DirectDraw's exchange holds: the front buffer has the older picture again...
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  ASSERT_EQ(primary->Lock(nullptr, &desc, DDLOCK_READONLY, nullptr), DD_OK);
  EXPECT_EQ(*static_cast<uint8_t*>(desc.lpSurface), 1);
  primary->Unlock(nullptr);
  // ...but the screen keeps the newest finished one: one frame, shown twice.
  ASSERT_EQ(HeadlessFrames().size(), 1u);
  EXPECT_EQ(HeadlessFrames().back().IndexAt(0, 0), 2);
  EXPECT_EQ(HeadlessFrames().back().flips, 2u);
  // Drawing into the back buffer after the flip does not show until the next flip.
  Fill(back, 3);
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(HeadlessFrames().back().IndexAt(0, 0), 3);
}

TEST_F(FrameRecordTest, TheRecordKeepsTheLatestFramesAndTellsTheHookOfEachNewOne) {
  HeadlessKeepFrames(2);
  std::vector<uint8_t> seen;
  HeadlessSetFrameHook([&](const HeadlessFrame& f) { seen.push_back(f.IndexAt(0, 0)); });
  for (DWORD v : {4, 5, 5, 6}) {
    Fill(back, v);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  }
  // 5 drawn twice is one picture: the hook hears of it once.
  EXPECT_EQ(seen, (std::vector<uint8_t>{4, 5, 6}));
  ASSERT_EQ(HeadlessFrames().size(), 2u);
  EXPECT_EQ(HeadlessFrames().front().IndexAt(0, 0), 5);
  EXPECT_EQ(HeadlessFrames().front().flips, 2u);
  EXPECT_EQ(HeadlessFrames().back().number, 4u);
}
