// Reading Windows bitmaps: BMP files and the packed DIBs that bitmap resources hold.
// Accepted: 1, 4, 8 and 24 bits per pixel, uncompressed, bottom-up or top-down, with an
// info header of 40, 108 or 124 bytes. Anything else, or anything cut short or
// inconsistent, is refused as a whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <windows.h>

struct DibImage {
  int width = 0;
  int height = 0;  // always positive; topDown says how the rows are stored
  bool topDown = false;
  int bitCount = 0;
  int stride = 0;               // bytes per stored row, a multiple of 4
  std::vector<RGBQUAD> colors;  // the colour table, empty for 24 bits
  std::vector<uint8_t> bits;    // stride * height bytes, rows in stored order

  // Row y counted from the top of the picture.
  uint8_t* Row(int y) { return bits.data() + static_cast<size_t>(topDown ? y : height - 1 - y) * stride; }
  const uint8_t* Row(int y) const { return bits.data() + static_cast<size_t>(topDown ? y : height - 1 - y) * stride; }
};

// The largest picture accepted: in either direction, and in bytes of pixels.
constexpr int kMaxBitmapSide = 16384;
constexpr uint64_t kMaxBitmapBytes = uint64_t{256} << 20;

// A BMP file: the 14-byte file header ("BM"), the info header, the colour table and the
// pixels at the offset the file header gives. The file's bytes become the image's
// pixels when it is read; they are left as they were when it is refused.
bool ReadBitmapFile(std::vector<uint8_t>&& bytes, DibImage& image);
// A packed DIB: the info header, the colour table and the pixels right after it.
bool ReadPackedDib(const uint8_t* data, size_t size, DibImage& image);
// The picture resized to width by height, nearest pixel, in its own format.
DibImage ScaleDib(const DibImage& image, int width, int height);
// An empty image of the given format with a zeroed colour table; false for sizes or
// depths that are not accepted.
bool MakeDib(int width, int height, int bitCount, DibImage& image);
