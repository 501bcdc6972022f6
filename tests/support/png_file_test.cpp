/*
 * Checks that encoding followed by decoding gives the same colours, that damaged bytes are
 * refused, and that a comparison reports the right pixels and box.
 */
#include <gtest/gtest.h>

#include "tests/support/picture_compare.h"
#include "tests/support/png_file.h"

namespace {
Picture Gradient(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.argb.push_back(0xFF000000u | (static_cast<uint32_t>(x * 7) << 16) | (static_cast<uint32_t>(y * 5) << 8) |
                       static_cast<uint32_t>((x ^ y) & 0xFF));
  return p;
}
}  // namespace

TEST(PngFile, RoundTripKeepsEveryPixelAcrossSeveralDeflateBlocks) {
  // 200 x 100 RGBA rows make 80,100 bytes: two stored blocks.
  const Picture original = Gradient(200, 100);
  Picture back;
  ASSERT_TRUE(DecodePng(EncodePng(original), back));
  EXPECT_EQ(ComparePictures(original, back).differing, 0);
}

TEST(PngFile, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = EncodePng(Gradient(3, 2));
  Picture out;
  std::vector<uint8_t> badCrc = good;
  // IHDR's data ends at byte 28, so this flips a bit of its stored checksum.
  badCrc[30] ^= 1;  // inside IHDR
  EXPECT_FALSE(DecodePng(badCrc, out));
  // IEND takes 12 bytes, so the cut also removes the last 8 of IDAT.
  std::vector<uint8_t> cut(good.begin(), good.end() - 20);
  EXPECT_FALSE(DecodePng(cut, out));
  std::vector<uint8_t> notPng = good;
  notPng[1] = 'Q';
  EXPECT_FALSE(DecodePng(notPng, out));
}

TEST(PictureCompare, FindsTheFirstDifferenceAndItsBox) {
  Picture a = Gradient(10, 10), b = a;
  // Index y * 10 + x: the changed pixels are (4, 3) and (1, 7).
  b.argb[3 * 10 + 4] ^= 0x10;
  b.argb[7 * 10 + 1] ^= 0x10;
  const PictureDifference d = ComparePictures(a, b);
  EXPECT_EQ(d.differing, 2);
  EXPECT_EQ(d.firstX, 4);
  EXPECT_EQ(d.firstY, 3);
  EXPECT_EQ(d.left, 1);
  EXPECT_EQ(d.right, 4);
  // Each change is exactly 16, and only more than the tolerance counts.
  EXPECT_EQ(ComparePictures(a, b, 0x10).differing, 0);
}
