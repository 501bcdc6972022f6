// The art through the game's own loaders, on the screen palette made from the
// background: every picture keeps each of its pixels, and black becomes each sprite's
// colour key, so exactly the pixels drawn black let the playfield through.
#include <gtest/gtest.h>

#include <windows.h>
#include <ddraw.h>

#include "art_catalogue.h"
#include "asset_bytes.h"
#include "display/bitmap_loader.h"
#include "tests/support/display_test_util.h"

namespace {
// Cuts pixels stored row after row into rows of the given width, so that they compare with the
// catalogue's rows. A last part shorter than the width is dropped, and a width of zero would never
// end the loop.
Rows AsRows(const std::vector<uint8_t>& pixels, int width) {
  Rows rows;
  for (size_t at = 0; at + width <= pixels.size(); at += width)
    rows.emplace_back(pixels.begin() + at, pixels.begin() + at + width);
  return rows;
}

// Gives each test an exclusive display whose primary surface carries the background's palette. The
// palette has to be attached before any picture is loaded, because loading matches a bitmap's
// colours to the palette in force.
class LoadedArt : public ::testing::Test {
 protected:
  void SetUp() override {
    window = CreateTestWindow();
    ASSERT_NE(window, nullptr);
    display = CreateExclusiveDisplay(window);
    ASSERT_NE(display, nullptr);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(display->CreateSurface(&desc, &primary, nullptr), DD_OK);
    palette = LoadPalette(display, background.c_str());
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(primary->SetPalette(palette), DD_OK);
  }
  // This also runs when an assertion in SetUp has failed, so each pointer may still be null. The
  // display goes after the objects made from it.
  void TearDown() override {
    if (palette) palette->Release();
    if (primary) primary->Release();
    if (display) display->Release();
    DestroyTestWindow(window);
  }

  const std::string background = SourcePath("resource/background.bmp");
  HWND window = nullptr;
  IDirectDraw7* display = nullptr;
  IDirectDrawSurface7* primary = nullptr;
  IDirectDrawPalette* palette = nullptr;
};
}  // namespace

TEST_F(LoadedArt, EveryPictureKeepsItsPixelsOnTheScreenPalette) {
  for (const Picture& p : kCatalogue) {
    SCOPED_TRACE(p.id);
    IDirectDrawSurface7* surface = LoadBitmapSurface(display, MAKEINTRESOURCEA(p.id), 0, 0);
    ASSERT_NE(surface, nullptr);
    // The comparison is of palette indices, not colours: a pixel that landed on another index
    // fails even if it looks alike.
    EXPECT_EQ(AsRows(ReadPixels(surface), p.width), Pixels(p.id));
    surface->Release();
  }
  IDirectDrawSurface7* scene = LoadBitmapSurface(display, background.c_str(), 0, 0);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(AsRows(ReadPixels(scene), 800), BackgroundPixels());
  scene->Release();
}

TEST_F(LoadedArt, BlackIsEverySpritesColourKeyAndOnlyBlackLetsThePlayfieldThrough) {
  // Any index but black's would do; with black's own, a pixel let through would look like one
  // drawn.
  constexpr uint8_t kPlayfield = 77;
  for (const Picture& p : kCatalogue) {
    if (!p.sprite) continue;
    SCOPED_TRACE(p.id);
    IDirectDrawSurface7* sprite = LoadBitmapSurface(display, MAKEINTRESOURCEA(p.id), 0, 0);
    ASSERT_NE(sprite, nullptr);
    // The key is given as a colour and stored as a palette index, which is what the next checks
    // read.
    ASSERT_EQ(SetSourceColorKey(sprite, RGB(0, 0, 0)), DD_OK);
    DDCOLORKEY key = {};
    ASSERT_EQ(sprite->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, kBlack);
    EXPECT_EQ(key.dwColorSpaceHighValue, kBlack);

    IDirectDrawSurface7* field = MakeOffscreenSurface(display, p.width, p.height);
    ASSERT_NE(field, nullptr);
    WritePixels(field, [](int, int) { return kPlayfield; });
    ASSERT_EQ(field->BltFast(0, 0, sprite, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    // A keyed copy leaves the field alone under black pixels, so the expected picture is the
    // sprite with 77 in their place.
    Rows expected = Pixels(p.id);
    for (auto& row : expected)
      for (uint8_t& index : row)
        if (index == kBlack) index = kPlayfield;
    EXPECT_EQ(AsRows(ReadPixels(field), p.width), expected);
    field->Release();
    sprite->Release();
  }
}
