// BMP files and packed DIBs built in a test, in the layouts real tools write, so a test
// can make exactly the bitmap that shows a fault.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BmpShape {
  int width = 1;
  int height = 1;
  int bitCount = 8;  // 1, 4, 8 or 24
  bool topDown = false;
  uint32_t headerSize = 40;  // 40, 108 or 124
  // Colour table as 0x00RRGGBB; written as blue, green, red, reserved. Empty: none.
  std::vector<uint32_t> colors;
  uint32_t colorsUsed = 0;  // biClrUsed as written
  uint8_t reserved = 0;     // rgbReserved of every table entry
  // One value per pixel, top row first: an index, or 0x00RRGGBB for 24 bits.
  std::vector<uint32_t> pixels;
};

// Info header, colour table and pixels, as a bitmap resource holds them.
std::vector<uint8_t> BuildPackedDib(const BmpShape& shape);
// The same behind a 14-byte file header.
std::vector<uint8_t> BuildBmpFile(const BmpShape& shape);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
