// The true-colour icons the art tools render from the dragon's head: the desktop's
// PNGs in the icon theme's sizes, and the icon Explorer shows for the Windows program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "asset_bytes.h"

namespace {
const std::vector<int> kThemeSides = {16, 24, 32, 48, 64, 128, 192, 256, 512};
const std::vector<int> kExplorerSides = {16, 24, 32, 48, 64, 128, 256};

uint32_t BigEndian(const uint8_t* at) {
  return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}

// The width, height, bit depth and colour type of a PNG's header, or nothing.
struct PngHeader {
  uint32_t width = 0, height = 0;
  int depth = 0, colourType = -1;
};
bool ReadPngHeader(const uint8_t* data, size_t size, PngHeader& header) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 33 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  header = {BigEndian(data + 16), BigEndian(data + 20), data[24], data[25]};
  return true;
}
}  // namespace

TEST(Icons, EveryThemeSizeIsASquareRgbaPngOfItsSide) {
  for (int side : kThemeSides) {
    const std::vector<uint8_t> png = ReadBytes(SourcePath("resources/icons/gorvix-" + std::to_string(side) + ".png"));
    PngHeader header;
    ASSERT_TRUE(ReadPngHeader(png.data(), png.size(), header)) << side;
    EXPECT_EQ(header.width, uint32_t(side));
    EXPECT_EQ(header.height, uint32_t(side));
    EXPECT_EQ(header.depth, 8) << side;
    EXPECT_EQ(header.colourType, 6) << side;  // RGBA
  }
}

// The install takes every file of the folder, so nothing but the sizes above may be there.
TEST(Icons, TheFolderHoldsTheThemeSizesAlone) {
  std::set<std::string> names, expected;
  for (const auto& entry : std::filesystem::directory_iterator(SourcePath("resources/icons")))
    names.insert(entry.path().filename().string());
  for (int side : kThemeSides) expected.insert("gorvix-" + std::to_string(side) + ".png");
  EXPECT_EQ(names, expected);
}

TEST(Icons, ExplorersIconHoldsEverySizeFrom16To256InTrueColour) {
  const std::vector<uint8_t> ico = ReadBytes(SourcePath("resources/gorvix-explorer.ico"));
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(Word(&ico[0]), 0);
  EXPECT_EQ(Word(&ico[2]), 1);  // an icon, not a cursor
  ASSERT_EQ(Word(&ico[4]), kExplorerSides.size());
  ASSERT_GE(ico.size(), 6 + 16 * kExplorerSides.size());
  for (size_t i = 0; i < kExplorerSides.size(); ++i) {
    const int side = kExplorerSides[i];
    const uint8_t* entry = &ico[6 + 16 * i];
    SCOPED_TRACE(side);
    EXPECT_EQ(entry[0], side % 256);  // 256 is written as 0
    EXPECT_EQ(entry[1], side % 256);
    EXPECT_EQ(Word(entry + 6), 32);  // bits per pixel
    const uint32_t size = Dword(entry + 8), at = Dword(entry + 12);
    ASSERT_LE(uint64_t(at) + size, ico.size());
    const uint8_t* image = &ico[at];
    if (side == 256) {
      PngHeader header;
      ASSERT_TRUE(ReadPngHeader(image, size, header));
      EXPECT_EQ(header.width, 256u);
      EXPECT_EQ(header.height, 256u);
      EXPECT_EQ(header.colourType, 6);
      continue;
    }
    // A bottom-up 32-bit image with its alpha, and the mask of rows padded to 32 bits.
    const uint32_t maskRow = (side + 31) / 32 * 4;
    ASSERT_EQ(size, 40 + uint32_t(side) * side * 4 + maskRow * side);
    EXPECT_EQ(Dword(image), 40u);
    EXPECT_EQ(int32_t(Dword(image + 4)), side);
    EXPECT_EQ(int32_t(Dword(image + 8)), 2 * side);  // the colour image and its mask
    EXPECT_EQ(Word(image + 14), 32);
    EXPECT_EQ(Dword(image + 16), 0u);  // BI_RGB
    // The top-left corner is outside the head, the middle inside: clear and opaque.
    const uint8_t* pixels = image + 40;
    const auto alpha = [&](int x, int y) { return pixels[((side - 1 - y) * side + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(side / 2, side / 2), 255);
    const uint8_t* mask = pixels + side * side * 4;
    EXPECT_TRUE(mask[(side - 1) * maskRow] & 0x80) << "the corner is masked out";
  }
}
