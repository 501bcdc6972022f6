// The six loaders: palettes from resources and files, bitmaps into new and existing
// surfaces, colour matching and source colour keys.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <windows.h>
#include <ddraw.h>

#include "display/bitmap_loader.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/kernel/resource_file.h"
#include "resources/resource.h"
#include "tests/support/display_test_util.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/res_builder.h"

namespace {
constexpr uint16_t kBitmapType = 2;  // RT_BITMAP

// A failed read is reported but does not stop the test; the entries are then the zeros they
// started as.
std::array<PALETTEENTRY, 256> EntriesOf(IDirectDrawPalette* palette) {
  std::array<PALETTEENTRY, 256> entries{};
  EXPECT_EQ(palette->GetEntries(0, 0, 256, entries.data()), DD_OK);
  return entries;
}

// Entry i of the fallback palette: the top three bits of i are red, the next three green and the
// last two blue, each spread over 0 to 255. For example 73 is 010 010 01 in binary, so red and
// green are 2 * 255 / 7 = 72 and blue is 1 * 255 / 3 = 85.
PALETTEENTRY Cube(int i) {
  return {static_cast<BYTE>(((i >> 5) & 7) * 255 / 7), static_cast<BYTE>(((i >> 2) & 7) * 255 / 7),
          static_cast<BYTE>((i & 3) * 255 / 3), 0};
}

// The flags are compared too, so a reserved byte that slips from a colour table into an entry
// counts as a difference.
bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

// A colour table of n entries whose colours are all different and none of the cube's.
std::vector<uint32_t> Colors(int n) {
  std::vector<uint32_t> colors;
  // Each colour is 0xRRGGBB with blue in the low byte. For i = 8 the sum is 0x010203 + 0x000808 +
  // 0x010000 = 0x020A0B.
  for (int i = 0; i < n; ++i) colors.push_back(0x010203u + static_cast<uint32_t>(i) * 0x000101u + (i % 7) * 0x10000u);
  return colors;
}

// Holds a bare DirectDraw object without a cooperative level or primary surface. Tests that need a
// screen palette call SetScreenPalette, and those that need their own bitmaps call UseResources.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&display), IID_IDirectDraw7, nullptr), DD_OK);
  }
  void TearDown() override {
    // Puts back the embedded bitmaps, which other tests load by their IDB_ numbers, after a test
    // has replaced them.
    RestoreEmbeddedResources();
    if (display) display->Release();
  }
  // Replaces the resources the loaders search with these entries. A failed assertion in here
  // leaves only this helper, not the test that called it.
  void UseResources(const std::vector<ResEntry>& entries) {
    const std::vector<uint8_t> image = BuildResourceFile(entries);
    ASSERT_TRUE(SetExecutableResources(image.data(), image.size()));
  }
  // A screen palette for the display: attached to a plain primary, GDI maps to it.
  void SetScreenPalette(const std::array<PALETTEENTRY, 256>& entries) {
    ASSERT_EQ(display->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(display->CreateSurface(&desc, &primary, nullptr), DD_OK);
    IDirectDrawPalette* palette = nullptr;
    // CreatePalette takes a pointer to entries that are not const, so it is handed a copy.
    std::array<PALETTEENTRY, 256> copy = entries;
    ASSERT_EQ(display->CreatePalette(DDPCAPS_8BIT, copy.data(), &palette, nullptr), DD_OK);
    ASSERT_EQ(primary->SetPalette(palette), DD_OK);
    // The primary surface keeps its own reference to the palette, so this one can go at once.
    palette->Release();
  }
  // TearDown releases only the display, so a test that called SetScreenPalette ends with this
  // call. Clearing the pointer makes a second call harmless.
  void ReleasePrimary() {
    if (primary) primary->Release();
    primary = nullptr;
  }
  IDirectDraw7* display = nullptr;
  IDirectDrawSurface7* primary = nullptr;
};
}  // namespace

TEST_F(LoaderTest, PaletteWithoutANameOrFromAMissingFileIsTheColorCube) {
  ScopedWorkDirectory work;
  // The second name is a path that does not exist in the test's work directory, so both names must
  // end in the same fallback.
  for (LPCSTR name : {static_cast<LPCSTR>(nullptr), "resource/background.bmp"}) {
    IDirectDrawPalette* palette = LoadPalette(display, name);
    ASSERT_NE(palette, nullptr);
    const auto entries = EntriesOf(palette);
    // Written out by hand so that the expected colours do not rest on Cube alone, which the loop
    // below uses for all 256 entries.
    const struct {
      int index;
      PALETTEENTRY color;
    } expected[] = {{0, {0, 0, 0, 0}},    {255, {255, 255, 255, 0}}, {224, {255, 0, 0, 0}},
                    {28, {0, 255, 0, 0}}, {3, {0, 0, 255, 0}},       {73, {72, 72, 85, 0}}};
    for (const auto& e : expected) EXPECT_TRUE(Same(entries[e.index], e.color)) << "entry " << e.index;
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(Same(entries[i], Cube(i))) << i;
    palette->Release();
  }
}

TEST_F(LoaderTest, AFilesColorTableBecomesThePaletteTurnedToRedGreenBlue) {
  ScopedWorkDirectory work;
  BmpShape shape;
  shape.colors = Colors(256);
  shape.colors[5] = 0x1E140A;  // stored as the bytes 10, 20, 30, 0
  // The flags are expected to be zero below, so the fourth byte of each stored colour is made zero
  // as well.
  shape.reserved = 0;
  ASSERT_TRUE(WriteFile("picture.bmp", BuildBmpFile(shape)));
  IDirectDrawPalette* palette = LoadPalette(display, "picture.bmp");
  ASSERT_NE(palette, nullptr);
  const auto entries = EntriesOf(palette);
  // 0x1E, 0x14 and 0x0A are 30, 20 and 10: red comes first in the entry although blue comes first
  // in the file.
  EXPECT_TRUE(Same(entries[5], {30, 20, 10, 0}));
  for (int i = 0; i < 256; ++i) {
    const uint32_t c = shape.colors[i];
    ASSERT_TRUE(Same(entries[i], {static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), 0}))
        << i;
  }
  palette->Release();
}

TEST_F(LoaderTest, AFileHeaderOfAnotherSizeReordersNothing) {
  ScopedWorkDirectory work;
  BmpShape shape;
  shape.headerSize = 108;
  shape.colors = Colors(256);
  ASSERT_TRUE(WriteFile("picture.bmp", BuildBmpFile(shape)));
  // The 1024 bytes right after a 40-byte header are taken as they stand: here the end
  // of the longer header and then the table, blue first.
  const std::vector<uint8_t> file = BuildBmpFile(shape);
  IDirectDrawPalette* palette = LoadPalette(display, "picture.bmp");
  ASSERT_NE(palette, nullptr);
  const auto entries = EntriesOf(palette);
  for (int i = 0; i < 256; ++i) {
    // 54 is the 14-byte file header plus 40. With a 108-byte header the table starts at 14 + 108 =
    // 122, so the first (122 - 54) / 4 = 17 entries are header bytes and entry 17 is the table's
    // first colour.
    const uint8_t* raw = &file[54 + 4 * i];
    // The bytes go in unswapped, so for the entries that come from the table the stored blue ends
    // up in red.
    ASSERT_TRUE(Same(entries[i], {raw[0], raw[1], raw[2], raw[3]})) << i;
  }
  palette->Release();
}

TEST_F(LoaderTest, MoreThanEightBitsGiveNoColors) {
  ScopedWorkDirectory work;
  BmpShape shape;
  shape.bitCount = 24;
  // A row is 300 * 3 = 900 bytes, so two rows hold 1800.
  shape.width = 300;  // long enough that 1024 bytes of pixels follow the headers
  shape.height = 2;
  for (int i = 0; i < 600; ++i) shape.pixels.push_back(0x102030u + static_cast<uint32_t>(i));
  const std::vector<uint8_t> file = BuildBmpFile(shape);
  ASSERT_TRUE(WriteFile("picture.bmp", file));
  IDirectDrawPalette* fromFile = LoadPalette(display, "picture.bmp");
  ASSERT_NE(fromFile, nullptr);
  auto entries = EntriesOf(fromFile);
  // The bytes are there, unturned: no entry counted as a colour.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(entries[i].peRed, file[54 + 4 * i]) << i;
  fromFile->Release();
  // Nor from any count above eight: a damaged file's nine bits.
  std::vector<uint8_t> nine = file;
  // Offset 28 is the low byte of the bit count: 14 bytes of file header, then 14 into the info
  // header.
  nine[28] = 9;
  ASSERT_TRUE(WriteFile("picture.bmp", nine));
  fromFile = LoadPalette(display, "picture.bmp");
  ASSERT_NE(fromFile, nullptr);
  entries = EntriesOf(fromFile);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(entries[i].peRed, file[54 + 4 * i]) << i;
  fromFile->Release();

  // The same picture as a resource ends differently: with no colour table to take, every entry
  // keeps its cube colour instead of receiving raw bytes.
  UseResources({{kBitmapType, 300, BuildPackedDib(shape)}});
  IDirectDrawPalette* fromResource = LoadPalette(display, MAKEINTRESOURCE(300));
  ASSERT_NE(fromResource, nullptr);
  entries = EntriesOf(fromResource);
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(Same(entries[i], Cube(i))) << i;
  fromResource->Release();
}

// The loader starts from the whole cube and writes the table over its beginning, so a short table
// leaves entries 16 to 255 as they were.
TEST_F(LoaderTest, ASixteenColorResourceReplacesOnlyTheFirstSixteenEntries) {
  BmpShape shape;
  shape.bitCount = 4;
  shape.colors = Colors(16);
  shape.colorsUsed = 16;
  shape.reserved = 0x77;  // a resource's reserved bytes never reach the flags
  UseResources({{kBitmapType, 301, BuildPackedDib(shape)}});
  IDirectDrawPalette* palette = LoadPalette(display, MAKEINTRESOURCE(301));
  ASSERT_NE(palette, nullptr);
  const auto entries = EntriesOf(palette);
  for (int i = 0; i < 16; ++i) {
    const uint32_t c = shape.colors[i];
    EXPECT_TRUE(Same(entries[i], {static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), 0}))
        << i;
  }
  for (int i = 16; i < 256; ++i) ASSERT_TRUE(Same(entries[i], Cube(i))) << i;
  palette->Release();
}

// Unlike the file path, which reads at a fixed offset of 54, the resource path steps over the
// header by the size the header itself gives. 108 and 124 are the sizes of the version 4 and
// version 5 bitmap headers.
TEST_F(LoaderTest, AResourceHeaderLongerThanFortyBytesFindsItsTableAtItsSize) {
  for (uint32_t headerSize : {108u, 124u}) {
    BmpShape shape;
    shape.headerSize = headerSize;
    shape.colors = Colors(256);
    UseResources({{kBitmapType, 302, BuildPackedDib(shape)}});
    IDirectDrawPalette* palette = LoadPalette(display, MAKEINTRESOURCE(302));
    ASSERT_NE(palette, nullptr);
    const auto entries = EntriesOf(palette);
    for (int i = 0; i < 256; ++i) {
      const uint32_t c = shape.colors[i];
      ASSERT_TRUE(Same(entries[i], {static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), 0}))
          << headerSize << " " << i;
    }
    palette->Release();
  }
}

TEST_F(LoaderTest, AResourceCutShortGivesOnlyTheColorsItHolds) {
  BmpShape shape;
  shape.colors = Colors(256);
  std::vector<uint8_t> dib = BuildPackedDib(shape);
  // The header still promises the full table, but only 40 + 40 = 80 bytes are left. The loader has
  // to go by the resource's real size: entry 9 is the last one read, and entry 10 onwards stays
  // the cube's.
  dib.resize(40 + 4 * 10);  // ten colours, then the resource ends
  UseResources({{kBitmapType, 303, dib}});
  IDirectDrawPalette* palette = LoadPalette(display, MAKEINTRESOURCE(303));
  ASSERT_NE(palette, nullptr);
  const auto entries = EntriesOf(palette);
  EXPECT_EQ(entries[9].peBlue, static_cast<BYTE>(shape.colors[9]));
  for (int i = 10; i < 256; ++i) ASSERT_TRUE(Same(entries[i], Cube(i))) << i;
  palette->Release();
}

TEST_F(LoaderTest, LoadBitmapSurfaceIsExactlyTheBitmapsSizeOrNothing) {
  ScopedWorkDirectory work;
  // Zero for width and height asks for the bitmap's own size; the call further down passes 56 and
  // 30 and gets a surface of that size.
  IDirectDrawSurface7* missile = LoadBitmapSurface(display, MAKEINTRESOURCE(IDB_MISSILE_RIGHT), 0, 0);
  ASSERT_NE(missile, nullptr);
  EXPECT_EQ(SizeOf(missile).width, 20);
  EXPECT_EQ(SizeOf(missile).height, 29);
  missile->Release();
  IDirectDrawSurface7* scaled = LoadBitmapSurface(display, MAKEINTRESOURCE(IDB_BOSS_WINGS_UP), 56, 30);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(SizeOf(scaled).width, 56);
  EXPECT_EQ(SizeOf(scaled).height, 30);
  scaled->Release();
  // Counted around the two failing loads to show that neither leaves a surface behind.
  const size_t surfacesBefore = DirectDrawLiveSurfaces(display).size();
  EXPECT_EQ(LoadBitmapSurface(display, "no/such/picture.bmp", 0, 0), nullptr);
  EXPECT_EQ(LoadBitmapSurface(display, MAKEINTRESOURCE(999), 0, 0), nullptr);
  EXPECT_EQ(DirectDrawLiveSurfaces(display).size(), surfacesBefore);
}

TEST_F(LoaderTest, ABitmapFileLoadsWhenNoResourceHasItsName) {
  ScopedWorkDirectory work;
  BmpShape shape;
  shape.width = 3;
  shape.height = 2;
  shape.colors = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  shape.colorsUsed = 4;
  shape.pixels = {1, 2, 3, 3, 2, 1};
  ASSERT_TRUE(WriteFile("tiny.bmp", BuildBmpFile(shape)));
  // No resource is called tiny.bmp, so the name is tried as a file in the work directory.
  IDirectDrawSurface7* surface = LoadBitmapSurface(display, "tiny.bmp", 0, 0);
  ASSERT_NE(surface, nullptr);
  // Through the cube that every surface shows before a palette is set: pure red,
  // green and blue are its entries 224, 28 and 3.
  EXPECT_EQ(ReadPixels(surface), (std::vector<uint8_t>{224, 28, 3, 3, 28, 224}));
  surface->Release();
}

TEST_F(LoaderTest, ReloadBitmapStretchesOverASurfaceOfAnotherSize) {
  BmpShape shape;
  shape.width = 4;
  shape.height = 2;
  shape.colors = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  shape.colorsUsed = 5;
  shape.pixels = {1, 2, 3, 4, 4, 3, 2, 1};
  UseResources({{kBitmapType, 310, BuildPackedDib(shape)}});
  // The cube index for each of the five source colours: black, red, green, blue and white.
  const uint8_t cube[] = {0, 224, 28, 3, 255};
  // One size doubles both sides, one halves them, and one makes the picture three times as wide at
  // the same height.
  for (const SurfaceSize size : {SurfaceSize{8, 4}, SurfaceSize{2, 1}, SurfaceSize{12, 2}}) {
    IDirectDrawSurface7* surface = MakeOffscreenSurface(display, size.width, size.height);
    // 99 is not among the expected indices, so a pixel the stretch failed to cover shows up.
    WritePixels(surface, [](int, int) { return 99; });
    ASSERT_EQ(ReloadBitmap(surface, MAKEINTRESOURCE(310)), DD_OK);
    const std::vector<uint8_t> pixels = ReadPixels(surface);
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        // Nearest source pixel of the pixel's centre.
        const int sx = (2 * x + 1) * 4 / (2 * size.width), sy = (2 * y + 1) * 2 / (2 * size.height);
        // For the 2 by 1 surface, x = 0 gives sx = 4 / 4 = 1, x = 1 gives sx = 12 / 4 = 3, and sy
        // = 2 / 2 = 1. The source indices there are 3 and 1, so the surface holds 3 and 224.
        ASSERT_EQ(pixels[y * size.width + x], cube[shape.pixels[sy * 4 + sx]]) << size.width << " " << x << "," << y;
      }
    surface->Release();
  }
  testing::internal::CaptureStderr();
  // Both calls fail alike and only the message tells them apart: 310 exists, so the copy to the
  // null surface fails, while 311 is not found and leaves no bitmap to copy.
  EXPECT_EQ(ReloadBitmap(nullptr, MAKEINTRESOURCE(310)), E_FAIL);
  EXPECT_EQ(ReloadBitmap(nullptr, MAKEINTRESOURCE(311)), E_FAIL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ddcopybitmap failed\nhandle is null\n");
}

TEST_F(LoaderTest, MatchColorFindsThePaletteIndexAndLeavesTheFirstPixel) {
  std::array<PALETTEENTRY, 256> entries{};
  // A ramp in red alone, so the nearest entry to a colour with green and blue near 100 is the one
  // numbered by its red value.
  for (int i = 0; i < 256; ++i) entries[i] = {static_cast<BYTE>(i), 100, 100, 0};
  entries[200] = {0, 0, 0, 0};  // black only here
  SetScreenPalette(entries);
  IDirectDrawSurface7* surface = MakeOffscreenSurface(display, 6, 3);
  // The values run from 0x12 to 0x23 without repeating, so any pixel that MatchColor fails to put
  // back is noticed. The first one is 0x12.
  WritePixels(surface, [](int x, int y) { return static_cast<uint8_t>(0x12 + x + 6 * y); });
  const std::vector<uint8_t> before = ReadPixels(surface);
  EXPECT_EQ(MatchColor(surface, RGB(0, 0, 0)), 200u);
  // No entry is exactly this colour. Entry 51 is off by 2 in green and 3 in blue, and its
  // neighbours are off by 1 in red as well, so 51 is the closest.
  EXPECT_EQ(MatchColor(surface, RGB(51, 98, 103)), 51u);
  EXPECT_EQ(ReadPixels(surface), before);
  // No colour: nothing is drawn and the first pixel's value comes back, masked to 8 bits.
  EXPECT_EQ(MatchColor(surface, CLR_INVALID), 0x12u);

  ASSERT_EQ(SetSourceColorKey(surface, RGB(0, 0, 0)), DD_OK);
  EXPECT_EQ(ReadPixels(surface), before);
  DDCOLORKEY key = {};
  ASSERT_EQ(surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  // Low and high are the same index, so the key covers a single palette entry.
  EXPECT_EQ(key.dwColorSpaceLowValue, 200u);
  EXPECT_EQ(key.dwColorSpaceHighValue, 200u);

  // A surface that cannot be locked has no value for any colour.
  DirectDrawLoseAllSurfaces();
  // MatchColor does not restore a lost surface, whereas CopyBitmapToSurface does.
  // SetSourceColorKey then hands on the surface's own error instead of reporting success.
  EXPECT_EQ(MatchColor(surface, RGB(0, 0, 0)), CLR_INVALID);
  EXPECT_EQ(SetSourceColorKey(surface, RGB(0, 0, 0)), DDERR_SURFACELOST);
  EXPECT_EQ(SetSourceColorKey(nullptr, RGB(0, 0, 0)), E_FAIL);
  // The surfaces go before TearDown releases the display they came from.
  surface->Release();
  ReleasePrimary();
}

TEST_F(LoaderTest, CopyBitmapToSurfaceRefusesWhatIsMissing) {
  IDirectDrawSurface7* surface = MakeOffscreenSurface(display, 4, 4);
  EXPECT_EQ(CopyBitmapToSurface(surface, nullptr, 0, 0, 0, 0), E_FAIL);
  // Loaded directly through GDI, so that each argument of the copy can be missing while the other
  // is valid.
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDB_BOMB), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(CopyBitmapToSurface(nullptr, bitmap, 0, 0, 0, 0), E_FAIL);
  // A lost surface is restored first, then drawn.
  DirectDrawLoseAllSurfaces();
  EXPECT_EQ(CopyBitmapToSurface(surface, bitmap, 0, 0, 0, 0), DD_OK);
  // The copy leaves the bitmap to its caller, so the handle is still there to delete after a
  // refused copy and a successful one.
  EXPECT_TRUE(DeleteObject(bitmap));
  surface->Release();
}
