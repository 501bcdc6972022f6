// GDI: bitmaps from files and resources in every layout we accept, memory contexts,
// stretching into a palettised surface, pixels and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <windows.h>
#include <ddraw.h>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi_object.h"
#include "resources/resource.h"
#include "tests/support/display_test_util.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/not_a_file.h"

namespace {
// A 5 x 3 picture of distinct colours, as a table index per pixel.
const std::vector<uint32_t> kColors = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
                                       0x808080, 0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x123456, 0x654321};
// The 15 pixels take the indices 0 to 14, five per row, so none repeats: (0,0) is 0, (4,0) is 4,
// (0,1) is 5 and (4,2) is 14. A row or column read from the wrong place therefore shows up as a
// wrong colour.
uint32_t IndexAt(int x, int y) { return static_cast<uint32_t>((x + 5 * y) % 16); }

BmpShape PictureShape(int bitCount, bool topDown, uint32_t headerSize) {
  BmpShape shape;
  shape.width = 5;
  shape.height = 3;
  shape.bitCount = bitCount;
  shape.topDown = topDown;
  shape.headerSize = headerSize;
  const int tableSize = bitCount == 24 ? 0 : 1 << bitCount;
  for (int i = 0; i < tableSize; ++i) shape.colors.push_back(kColors[i % 16]);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const uint32_t index = IndexAt(x, y) % (bitCount == 24 ? 16 : tableSize);
      shape.pixels.push_back(bitCount == 24 ? kColors[index] : index);
    }
  return shape;
}

// The specs hold colours as 0xRRGGBB while a COLORREF has red in its lowest byte, so 0x102030
// becomes 0x302010.
COLORREF AsColorRef(uint32_t rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }
}  // namespace

TEST(GdiBitmaps, EveryAcceptedLayoutLoadsFromAFileWithItsOwnColors) {
  ScopedWorkDirectory work;
  for (int bits : {1, 4, 8, 24})
    for (bool topDown : {false, true})
      for (uint32_t header : {40u, 108u, 124u}) {
        const std::string what = std::to_string(bits) + " bits, " + (topDown ? "top-down" : "bottom-up") + ", header " +
                                 std::to_string(header);
        const BmpShape shape = PictureShape(bits, topDown, header);
        ASSERT_TRUE(WriteFile("picture.bmp", BuildBmpFile(shape)));
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageA(nullptr, "picture.bmp", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
        ASSERT_NE(bitmap, nullptr) << what;
        BITMAP info = {};
        ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, 5) << what;
        EXPECT_EQ(info.bmHeight, 3) << what;
        EXPECT_EQ(info.bmBitsPixel, bits) << what;
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < 5; ++x) {
            const uint32_t v = shape.pixels[y * 5 + x];
            const uint32_t rgb = bits == 24 ? v : shape.colors[v];
            ASSERT_EQ(GetPixel(dc, x, y), AsColorRef(rgb)) << what << " at " << x << "," << y;
          }
        EXPECT_EQ(GetPixel(dc, 5, 0), CLR_INVALID);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(bitmap));
      }
}

// Each pixel written in a picture of any depth reads back as written, and its
// neighbours in the same byte keep theirs.
TEST(GdiBitmaps, EveryPixelOfAPictureOfAnyDepthTakesTheColourWrittenToIt) {
  ScopedWorkDirectory work;
  for (int bits : {1, 4, 8, 24})
    for (bool topDown : {false, true}) {
      const std::string what = std::to_string(bits) + " bits, " + (topDown ? "top-down" : "bottom-up");
      const BmpShape shape = PictureShape(bits, topDown, 40);
      ASSERT_TRUE(WriteFile("picture.bmp", BuildBmpFile(shape)));
      HBITMAP bitmap = static_cast<HBITMAP>(
          LoadImageA(nullptr, "picture.bmp", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
      ASSERT_NE(bitmap, nullptr) << what;
      HDC dc = CreateCompatibleDC(nullptr);
      SelectObject(dc, bitmap);
      // Every pixel takes the colour after its own: of the table, or of the list for 24 bits.
      const auto written = [&](int x, int y) {
        const uint32_t v = shape.pixels[y * 5 + x];
        return AsColorRef(bits == 24 ? kColors[(IndexAt(x, y) + 1) % 16] : shape.colors[(v + 1) % shape.colors.size()]);
      };
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(SetPixel(dc, x, y, written(x, y)), written(x, y)) << what;
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(GetPixel(dc, x, y), written(x, y)) << what << " at " << x << "," << y;
      DeleteDC(dc);
      EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST(GdiBitmaps, MalformedFilesGiveNoBitmap) {
  ScopedWorkDirectory work;
  const std::vector<uint8_t> good = BuildBmpFile(PictureShape(8, false, 40));
  auto withByte = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"no BM signature", withByte(0, 'X')},
      {"a header of 12 bytes", withByte(14, 12)},
      {"a header of 64 bytes", withByte(14, 64)},
      {"no width", withByte(18, 0)},
      {"two planes", withByte(26, 2)},
      {"16 bits per pixel", withByte(28, 16)},
      {"run-length compression", withByte(30, 1)},
      {"more colours than 8 bits index", withByte(48, 1)},  // biClrUsed 65536 more
      {"pixels that start inside the colour table", withByte(10, 60)},
      {"pixels that start past the end", withByte(11, 0x40)},
      {"the last row cut off", std::vector<uint8_t>(good.begin(), good.end() - 4)},
      {"only the file header", std::vector<uint8_t>(good.begin(), good.begin() + 14)},
      {"nothing", {}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFile("bad.bmp", c.bytes));
    EXPECT_EQ(LoadImageA(nullptr, "bad.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION), nullptr)
        << c.what;
  }
  EXPECT_EQ(LoadImageA(nullptr, "missing.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, ".", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST(GdiBitmaps, APathThatIsNoFileLoadsNothingAndIsNotWaitedFor) {
  ScopedWorkDirectory work;
  ForEachNotAFile("thing.bmp", [] {
    EXPECT_EQ(LoadImageA(nullptr, "thing.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION), nullptr);
  });
}

TEST(GdiBitmaps, ResourcesLoadByIdAndScaleToTheAskedSize) {
  // A width and height of 0 ask for the picture's own size, checked below as 112 x 75.
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDB_BOSS_WINGS_UP),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 112);
  EXPECT_EQ(info.bmHeight, 75);
  EXPECT_EQ(GetObjectA(bitmap, 4, &info), 0);  // too small for a BITMAP
  // Without a buffer the call reports how many bytes it needs.
  EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  // Only the width is asked for. The height of 0 keeps the picture's own 75 rows rather than
  // following the width in proportion.
  HBITMAP half = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDB_BOSS_WINGS_UP),
                                                 IMAGE_BITMAP, 56, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(half, nullptr);
  GetObjectA(half, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 56);
  EXPECT_EQ(info.bmHeight, 75);
  // A null instance has no resources of ours; an icon is not a bitmap.
  EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCE(IDB_BOSS_WINGS_UP), IMAGE_BITMAP, 0, 0, 0), nullptr);
  EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDB_BOSS_WINGS_UP), IMAGE_ICON, 0, 0, 0), nullptr);
  DeleteObject(half);
  DeleteObject(bitmap);
}

TEST(GdiObjects, ABitmapLivesInOneContextAndIsNotDeletedWhileSelected) {
  ScopedWorkDirectory work;
  ASSERT_TRUE(WriteFile("picture.bmp", BuildBmpFile(PictureShape(8, false, 40))));
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, "picture.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(first);
  HGDIOBJ original = SelectObject(first, bitmap);
  EXPECT_NE(original, nullptr);
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(SelectObject(first, original), bitmap);
  EXPECT_EQ(SelectObject(second, bitmap), original);
  EXPECT_TRUE(DeleteDC(second));
  EXPECT_TRUE(DeleteObject(bitmap));
  // A deleted bitmap and a deleted context are no handles any more.
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(GetObjectA(bitmap, sizeof(BITMAP), nullptr), 0);
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_FALSE(DeleteDC(first));
  EXPECT_EQ(SetTextColor(first, 0), CLR_INVALID);
  EXPECT_EQ(CreateCompatibleDC(first), nullptr);
  // Stock objects survive being deleted.
  HGDIOBJ brush = GetStockObject(BLACK_BRUSH);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetStockObject(BLACK_BRUSH), brush);
}

class GdiSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&display), IID_IDirectDraw7, nullptr), DD_OK);
    ASSERT_EQ(display->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(display->CreateSurface(&desc, &primary, nullptr), DD_OK);
    // A palette of greys, with pure red at 200 and pure green at 201.
    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i) entries[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    entries[200] = {255, 0, 0, 0};
    entries[201] = {0, 255, 0, 0};
    ASSERT_EQ(display->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
    ASSERT_EQ(primary->SetPalette(palette), DD_OK);
    surface = MakeOffscreenSurface(display, 40, 20);
    ASSERT_NE(surface, nullptr);
    WritePixels(surface, [](int, int) { return 17; });
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
  }
  void TearDown() override {
    if (dc) surface->ReleaseDC(dc);
    surface->Release();
    palette->Release();
    primary->Release();
    display->Release();
  }
  // Every pixel back to the fill, the context kept.
  void Clear() {
    surface->ReleaseDC(dc);
    WritePixels(surface, [](int, int) { return 17; });
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
  }
  std::vector<uint8_t> Pixels() {
    surface->ReleaseDC(dc);
    dc = nullptr;
    std::vector<uint8_t> pixels = ReadPixels(surface);
    EXPECT_EQ(surface->GetDC(&dc), DD_OK);
    return pixels;
  }
  // The picture of shape, loaded from a BMP file in the working folder as the game loads
  // its own, in a memory context of its own; both are deleted with it. A picture that
  // cannot be loaded fails the test.
  struct Picture {
    HBITMAP bitmap = nullptr;
    HDC memory = nullptr;
    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture() {
      if (memory) DeleteDC(memory);
      if (bitmap) DeleteObject(bitmap);
    }
  };
  static void LoadPicture(const BmpShape& shape, Picture& picture) {
    ASSERT_TRUE(WriteFile("p.bmp", BuildBmpFile(shape)));
    picture.bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, "p.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(picture.bitmap, nullptr);
    picture.memory = CreateCompatibleDC(nullptr);
    SelectObject(picture.memory, picture.bitmap);
  }
  IDirectDraw7* display = nullptr;
  IDirectDrawSurface7* primary = nullptr;
  IDirectDrawPalette* palette = nullptr;
  IDirectDrawSurface7* surface = nullptr;
  HDC dc = nullptr;
};

TEST_F(GdiSurfaceTest, PixelsTakeTheNearestPaletteColor) {
  const struct {
    COLORREF asked;
    uint8_t index;
    COLORREF shown;
  } cases[] = {
      {RGB(250, 10, 10), 200, RGB(255, 0, 0)},      {RGB(0, 240, 20), 201, RGB(0, 255, 0)},
      {RGB(100, 101, 99), 100, RGB(100, 100, 100)}, {RGB(0, 0, 0), 0, RGB(0, 0, 0)},
      {RGB(0, 0, 255), 85, RGB(85, 85, 85)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SetPixel(dc, 3, 4, c.asked), c.shown);
    EXPECT_EQ(GetPixel(dc, 3, 4), c.shown);
    EXPECT_EQ(Pixels()[4 * 40 + 3], c.index);
  }
  EXPECT_EQ(GetPixel(dc, 40, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(dc, 0, 20, 0), static_cast<COLORREF>(-1));
}

TEST_F(GdiSurfaceTest, RememberedMatchesAgreeWithTheSearchAndFollowAPaletteChange) {
  // Many colours, each asked twice so that the second answer is a remembered one,
  // against the plain search over the palette's colours as they are at that moment.
  auto check = [&](const char* when) {
    // The fixed seed makes both calls of check ask for the same 3000 colours, so the second run
    // meets any match still remembered from before the palette change.
    std::mt19937 random(11);
    PALETTEENTRY entries[256];
    ASSERT_EQ(palette->GetEntries(0, 0, 256, entries), DD_OK);
    COLORREF colors[256];
    for (int i = 0; i < 256; ++i) colors[i] = RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
    for (int n = 0; n < 3000; ++n) {
      // The mask leaves the three colour bytes and clears the top one, which is not part of a
      // plain RGB value.
      const COLORREF asked = random() & 0xFFFFFF;
      const COLORREF expected = colors[NearestColorIndex(colors, 256, asked)];
      ASSERT_EQ(SetPixel(dc, 1, 1, asked), expected) << when << " " << std::hex << asked;
      ASSERT_EQ(SetPixel(dc, 2, 1, asked), expected) << when << " " << std::hex << asked;
    }
  };
  check("greys");
  EXPECT_EQ(SetPixel(dc, 3, 3, RGB(250, 10, 10)), RGB(255, 0, 0));
  // The same colours again after red gives way to blue at index 200: nothing
  // remembered for the old entries may stay.
  PALETTEENTRY blue = {0, 0, 255, 0};
  ASSERT_EQ(palette->SetEntries(0, 200, 1, &blue), DD_OK);
  // With red gone the best match is a grey again: (250 + 10 + 10) / 3 = 90.
  EXPECT_EQ(SetPixel(dc, 3, 3, RGB(250, 10, 10)), RGB(90, 90, 90));
  EXPECT_EQ(SetPixel(dc, 3, 3, RGB(10, 10, 250)), RGB(0, 0, 255));
  check("after the change");
}

TEST_F(GdiSurfaceTest, StretchBltMapsEachColorToThePaletteAndStaysInsideTheSurface) {
  ScopedWorkDirectory work;
  BmpShape shape;
  shape.width = 2;
  shape.height = 2;
  shape.bitCount = 24;
  shape.pixels = {0xF00A0A, 0x0AF00A, 0x646464, 0x000000};
  Picture picture;
  LoadPicture(shape, picture);
  if (HasFatalFailure()) return;
  HDC memory = picture.memory;
  // Twice the size, placed so that it runs over the right and bottom edges.
  ASSERT_TRUE(StretchBlt(dc, 37, 17, 4, 4, memory, 0, 0, 2, 2, SRCCOPY));
  const std::vector<uint8_t> pixels = Pixels();
  const uint8_t expected[4] = {200, 201, 100, 0};
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      uint8_t want = 17;
      if (x >= 37 && y >= 17) want = expected[((y - 17) / 2) * 2 + (x - 37) / 2];
      ASSERT_EQ(pixels[y * 40 + x], want) << x << "," << y;
    }
  EXPECT_FALSE(StretchBlt(dc, 0, 0, 4, 4, memory, 0, 0, 2, 2, 0x00EE0086));  // only copying is known
  EXPECT_FALSE(StretchBlt(dc, 0, 0, 4, 4, nullptr, 0, 0, 2, 2, SRCCOPY));
  // Mirrored or within one picture is not the game's: refused with a line each.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(StretchBlt(dc, 4, 0, -4, 4, memory, 0, 0, 2, 2, SRCCOPY));
  EXPECT_FALSE(StretchBlt(dc, 0, 0, 4, 4, dc, 30, 10, 2, 2, SRCCOPY));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "unsupported: StretchBlt mirrored\nunsupported: StretchBlt within one picture\n");
  EXPECT_EQ(Pixels(), pixels);
}

// An 8-bit picture into the 8-bit surface: its values kept when its colours are the
// surface's own, mapped when they are another palette's, and placed, clipped and
// scaled alike either way.
TEST_F(GdiSurfaceTest, StretchBltOfAnIndexedPictureKeepsOrMapsItsValues) {
  std::vector<uint32_t> own(256), reversed(256);
  for (uint32_t i = 0; i < 256; ++i) {
    own[i] = i * 0x010101u;
    reversed[i] = (255 - i) * 0x010101u;
  }
  own[200] = 0xFF0000;
  own[201] = 0x00FF00;
  const std::vector<uint32_t> values = {200, 201, 5, 250, 0, 17, 100, 255};  // 4 x 2
  struct Case {
    const char* name;
    const std::vector<uint32_t>* colors;
    int x, width, height;         // where it goes, 4 by 2 or stretched
    std::vector<uint32_t> shown;  // the rows as they land, from x
  };
  // Stretched, each pixel shows the source pixel under its centre.
  const std::vector<Case> cases = {
      {"its own colours", &own, 3, 4, 2, {200, 201, 5, 250, 0, 17, 100, 255}},
      {"over the left edge", &own, -1, 4, 2, {201, 5, 250, 17, 100, 255}},
      {"twice as wide", &own, 3, 8, 2, {200, 200, 201, 201, 5, 5, 250, 250, 0, 0, 17, 17, 100, 100, 255, 255}},
      {"one and a half times as wide", &own, 3, 6, 2, {200, 201, 201, 5, 250, 250, 0, 17, 17, 100, 255, 255}},
      {"three quarters as wide", &own, 3, 3, 2, {200, 5, 250, 0, 100, 255}},
      {"two and a half times as high", &own, 3, 4, 5, {200, 201, 5, 250, 200, 201, 5, 250, 0,   17,
                                                       100, 255, 0, 17,  100, 255, 0, 17,  100, 255}},
      {"half as high", &own, 3, 4, 1, {0, 17, 100, 255}},
      {"another palette", &reversed, 3, 4, 2, {55, 54, 250, 5, 255, 238, 155, 0}},
  };
  ScopedWorkDirectory work;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpShape shape;
    shape.width = 4;
    shape.height = 2;
    shape.colors = *c.colors;
    shape.pixels = values;
    Picture picture;
    LoadPicture(shape, picture);
    if (HasFatalFailure()) return;
    HDC memory = picture.memory;
    Clear();
    ASSERT_TRUE(StretchBlt(dc, c.x, 3, c.width, c.height, memory, 0, 0, 4, 2, SRCCOPY));
    const std::vector<uint8_t> pixels = Pixels();
    const int left = std::max(c.x, 0);
    const int across = static_cast<int>(c.shown.size()) / c.height;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool inside = y >= 3 && y < 3 + c.height && x >= left && x < left + across;
        const uint32_t want = inside ? c.shown[(y - 3) * across + (x - left)] : 17;
        ASSERT_EQ(pixels[y * 40 + x], want) << x << "," << y;
      }
  }
}

// A picture whose colour table holds a single colour shows that colour.
TEST_F(GdiSurfaceTest, APictureOfOneTableColourShowsThatColour) {
  ScopedWorkDirectory work;
  BmpShape shape;
  shape.width = 2;
  shape.colors = {0xF00A0A};
  shape.colorsUsed = 1;
  shape.pixels = {0, 0};
  Picture picture;
  LoadPicture(shape, picture);
  if (HasFatalFailure()) return;
  HDC memory = picture.memory;
  ASSERT_TRUE(StretchBlt(dc, 0, 0, 2, 1, memory, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(Pixels()[0], 200);
  EXPECT_EQ(Pixels()[1], 200);
  EXPECT_EQ(GetPixel(memory, 1, 0), RGB(0xF0, 0x0A, 0x0A));
}

TEST_F(GdiSurfaceTest, TextIsDrawnInTheTextColorOverATransparentOrOpaqueBackground) {
  // Defaults: black text on an opaque white background.
  ASSERT_TRUE(ExtTextOutA(dc, 2, 3, 0, nullptr, "Hi", 2, nullptr));
  std::vector<uint8_t> pixels = Pixels();
  const int width = FontTextWidth("Hi", 2, FontFace::Bold);
  int ink = 0, paper = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inCell = x >= 2 && x < 2 + width && y >= 3 && y < 3 + kFontLineHeight;
      const uint8_t p = pixels[y * 40 + x];
      if (!inCell) {
        ASSERT_EQ(p, 17) << x << "," << y;
        continue;
      }
      const bool glyph = FontGlyphPixel(
          x - 2 < FontCharWidth('H', FontFace::Bold) ? 'H' : 'i', FontFace::Bold,
          x - 2 < FontCharWidth('H', FontFace::Bold) ? x - 2 : x - 2 - FontCharWidth('H', FontFace::Bold), y - 3);
      ASSERT_EQ(p, glyph ? 0 : 255) << x << "," << y;
      (glyph ? ink : paper)++;
    }
  EXPECT_GT(ink, 10);
  EXPECT_GT(paper, ink);

  // Cut exactly at the picture's edges: transparent, only the glyphs' pixels change, in
  // the nearest colour to the text colour; opaque, their cells are filled first.
  struct Case {
    const char* what;
    const char* text;
    int x, y;
    int mode;
    uint8_t ink, paper;  // palette indices of the text and background colours
  };
  const Case cases[] = {
      {"across the left and bottom edges", "Wide text", -3, 12, TRANSPARENT, 200, 17},
      {"across the top and right edges", "MWMW", 27, -4, OPAQUE, 200, 201},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 255, 0));
    SetBkMode(dc, c.mode);
    ASSERT_TRUE(ExtTextOutA(dc, c.x, c.y, 0, nullptr, c.text, lstrlenA(c.text), nullptr));
    std::vector<uint8_t> want(40 * 20, 17);
    int pen = c.x;
    for (const char* ch = c.text; *ch; ++ch) {
      const int advance = FontCharWidth(static_cast<unsigned char>(*ch), FontFace::Bold);
      for (int gy = 0; gy < kFontLineHeight; ++gy)
        for (int gx = 0; gx < advance; ++gx) {
          const int x = pen + gx, y = c.y + gy;
          if (x < 0 || x >= 40 || y < 0 || y >= 20) continue;
          if (FontGlyphPixel(static_cast<unsigned char>(*ch), FontFace::Bold, gx, gy)) want[y * 40 + x] = c.ink;
          else if (c.mode == OPAQUE) want[y * 40 + x] = c.paper;
        }
      pen += advance;
    }
    pixels = Pixels();
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_EQ(pixels[y * 40 + x], want[y * 40 + x]) << x << "," << y;
    // Ink reaches every edge the text crosses.
    const int leftOrRight = c.x < 0 ? 0 : 39, topOrBottom = c.y < 0 ? 0 : 19;
    int inkOnColumn = 0, inkOnRow = 0;
    for (int y = 0; y < 20; ++y) inkOnColumn += pixels[y * 40 + leftOrRight] == c.ink;
    for (int x = 0; x < 40; ++x) inkOnRow += pixels[topOrBottom * 40 + x] == c.ink;
    EXPECT_GT(inkOnColumn, 0);
    EXPECT_GT(inkOnRow, 0);
  }

  // Clipping and opaque rectangles and given advances are not the game's: refused with
  // one line, and nothing drawn.
  Clear();
  RECT box = {5, 5, 15, 10};
  const INT advances[4] = {8, 8, 8, 8};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ExtTextOutA(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &box, "MMMM", 4, nullptr));
  EXPECT_FALSE(ExtTextOutA(dc, 0, 0, 0, nullptr, "MMMM", 4, advances));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "unsupported: ExtTextOutA with options, a rectangle or advances\n");
  EXPECT_EQ(Pixels(), std::vector<uint8_t>(40 * 20, 17));
  SIZE size = {};
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "Hi", 2, &size));
  EXPECT_EQ(size.cx, width);
  EXPECT_EQ(size.cy, kFontLineHeight);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "Hi", 2, &size));
  EXPECT_EQ(size.cx, FontTextWidth("Hi", 2, FontFace::Regular));
  // No characters measure nothing wide and a line high; a negative count or characters
  // that are not there measure nothing.
  const struct {
    const char* text;
    int count;
    bool measured;
  } extents[] = {{"", 0, true}, {nullptr, 0, true}, {"Hi", -1, false}, {nullptr, 2, false}};
  for (const auto& e : extents) {
    size = {7, 7};
    EXPECT_EQ(GetTextExtentPoint32A(dc, e.text, e.count, &size), e.measured ? TRUE : FALSE) << e.count;
    if (e.measured) {
      EXPECT_EQ(size.cx, 0);
      EXPECT_EQ(size.cy, kFontLineHeight);
    }
  }
  EXPECT_FALSE(ExtTextOutA(dc, 0, 0, 0, nullptr, nullptr, 3, nullptr));
}
