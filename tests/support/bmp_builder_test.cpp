#include <gtest/gtest.h>

#include "tests/support/bmp_builder.h"

TEST(BmpBuilder, WritesTheFileHeaderAndPadsRows) {
  BmpSpec spec;
  spec.width = 3;
  spec.height = 2;
  spec.bitCount = 8;
  spec.colors = {0x000000, 0xFFFFFF};
  spec.pixels = {1, 0, 1, 0, 1, 0};
  const std::vector<uint8_t> file = BuildBmpFile(spec);
  ASSERT_EQ(file.size(), 14u + 40 + 8 + 2 * 4);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[10], 14 + 40 + 8);  // pixel offset
  // Bottom-up: the first stored row is the picture's last one (0, 1, 0).
  EXPECT_EQ(file[62], 0);
  EXPECT_EQ(file[63], 1);
  EXPECT_EQ(file[64], 0);
}
