// PNG files of our own pictures, for looking at a frame a test saw or for comparing it
// with one saved before. Written as 8-bit RGBA with stored (uncompressed) deflate
// blocks; read back are PNGs of that kind (8-bit RGB or RGBA, any filter, stored
// blocks only).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // width * height, top row first, 0xAARRGGBB

  uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

std::vector<uint8_t> EncodePng(const Picture& picture);
// False for anything that is not a PNG of the kind above, or is damaged.
bool DecodePng(const std::vector<uint8_t>& bytes, Picture& picture);

bool WritePng(const std::string& path, const Picture& picture);
bool ReadPng(const std::string& path, Picture& picture);
