#include <gtest/gtest.h>

#include "tests/support/bmp_builder.h"

TEST(BmpBuilder, WritesTheFileHeaderAndPadsRows) {
  BmpShape shape;
  shape.width = 3;
  shape.height = 2;
  shape.bitCount = 8;
  shape.colors = {0x000000, 0xFFFFFF};
  shape.pixels = {1, 0, 1, 0, 1, 0};
  const std::vector<uint8_t> file = BuildBmpFile(shape);
  ASSERT_EQ(file.size(), 14u + 40 + 8 + 2 * 4);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[10], 14 + 40 + 8);  // pixel offset
  // Bottom-up: the first stored row is the picture's last one (0, 1, 0).
  EXPECT_EQ(file[62], 0);
  EXPECT_EQ(file[63], 1);
  EXPECT_EQ(file[64], 0);
}
