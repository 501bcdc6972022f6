// Icons from the executable's resources, decoded once into 32-bit pixels.
#pragma once
#include <cstdint>
#include <vector>

#include <windows.h>

struct HICON__ {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // width * height, top row first, 0xAARRGGBB
};

// Decodes one icon image (a DIB of twice its height: colours, then the 1-bit mask);
// false for anything malformed.
bool DecodeIconImage(const uint8_t* data, size_t size, HICON__& icon);
