/*
 * Builds bitmaps in memory from a shape's description, for tests to read back. The packed form is
 * header, colour table and pixel rows; the file form puts a 14-byte file header before it. Sizes
 * and offsets are derived from the shape, while the count of colours used is written as given.
 */
#include "tests/support/bmp_builder.h"

#include <fstream>

#include "tests/support/little_endian.h"

std::vector<uint8_t> BuildPackedDib(const BmpShape& shape) {
  std::vector<uint8_t> out;
  Put32(out, shape.headerSize);
  Put32(out, static_cast<uint32_t>(shape.width));
  Put32(out, static_cast<uint32_t>(shape.topDown ? -shape.height : shape.height));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(shape.bitCount));
  Put32(out, 0);  // BI_RGB
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes.
  const uint32_t stride = (static_cast<uint32_t>(shape.width) * shape.bitCount + 31) / 32 * 4;
  Put32(out, stride * static_cast<uint32_t>(shape.height));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, shape.colorsUsed);
  Put32(out, 0);
  out.resize(shape.headerSize, 0);  // the longer headers' masks, colour space and profile stay zero
  for (uint32_t c : shape.colors) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c >> 16));
    out.push_back(shape.reserved);
  }
  for (int row = 0; row < shape.height; ++row) {
    // Pixels are listed from the top row down, so a bottom-up bitmap writes the last row first.
    const int y = shape.topDown ? row : shape.height - 1 - row;
    std::vector<uint8_t> line(stride, 0);
    for (int x = 0; x < shape.width; ++x) {
      const size_t i = static_cast<size_t>(y) * shape.width + x;
      // Pixels the shape leaves out become 0.
      const uint32_t v = i < shape.pixels.size() ? shape.pixels[i] : 0;
      switch (shape.bitCount) {
        case 24:
          line[x * 3] = static_cast<uint8_t>(v);
          line[x * 3 + 1] = static_cast<uint8_t>(v >> 8);
          line[x * 3 + 2] = static_cast<uint8_t>(v >> 16);
          break;
        case 8: line[x] = static_cast<uint8_t>(v); break;
        // The left pixel of a pair takes the high four bits.
        case 4: line[x / 2] |= static_cast<uint8_t>((v & 0x0F) << ((x & 1) ? 0 : 4)); break;
        case 1: line[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - (x & 7))); break;
      }
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

std::vector<uint8_t> BuildBmpFile(const BmpShape& shape) {
  const std::vector<uint8_t> dib = BuildPackedDib(shape);
  std::vector<uint8_t> out = {'B', 'M'};
  Put32(out, static_cast<uint32_t>(14 + dib.size()));
  Put32(out, 0);
  // Where the pixels start: with a 40-byte header and two colours, 14 + 40 + 8 = 62.
  Put32(out, static_cast<uint32_t>(14 + shape.headerSize + 4 * shape.colors.size()));
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}
