// The BMP and DIB reader.
#include "platform/gdi/bitmap_file.h"

#include <cstring>

namespace {
// Values are put together byte by byte, low byte first, so a field can be read at any address. In
// a BMP file the info header starts at byte 14, where a direct 32-bit read would be misaligned.
// None of the three readers checks bounds; the callers test the size first.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 would not
// fit an int.
uint32_t Dword(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
int32_t Long(const uint8_t* p) { return static_cast<int32_t>(Dword(p)); }

constexpr size_t kFileHeaderSize = 14;

// ScaleDib's switch has a case for exactly these depths, so a depth added here needs one there
// too.
bool Accepted(int bitCount) { return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24; }

// Reads the info header and the colour table at data (size bytes available to the
// end of the image); tells where the table ends, counted from data.
bool ReadInfo(const uint8_t* data, size_t size, DibImage& image, size_t& tableEnd) {
  // The fields read below end at byte 36, so 40 bytes cover them whichever header size is then
  // found.
  if (size < 40) return false;
  const uint32_t headerSize = Dword(data);
  if (headerSize != 40 && headerSize != 108 && headerSize != 124) return false;
  if (size < headerSize) return false;
  const int32_t width = Long(data + 4);
  const int32_t height = Long(data + 8);
  const uint16_t planes = Word(data + 12);
  const uint16_t bitCount = Word(data + 14);
  const uint32_t compression = Dword(data + 16);
  const uint32_t colorsUsed = Dword(data + 32);
  if (planes != 1 || !Accepted(bitCount) || compression != BI_RGB) return false;
  // The height is bounded before it is negated below, so the lowest 32-bit value, which has no
  // positive counterpart, never gets that far.
  if (width <= 0 || width > kMaxBitmapSide || height == 0 || height < -kMaxBitmapSide || height > kMaxBitmapSide)
    return false;
  image.width = width;
  image.height = height < 0 ? -height : height;
  image.topDown = height < 0;
  image.bitCount = bitCount;
  // Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes.
  image.stride = static_cast<int>((static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4);
  // A table of more colours than the depth can index is not a bitmap a tool writes.
  const uint64_t most = bitCount <= 8 ? (1u << bitCount) : 256;
  if (colorsUsed > most) return false;
  // A count of zero means the full table for an indexed depth, so 16 entries at 4 bits. At 24 bits
  // a table may still be present; it is counted only so that tableEnd lies past it.
  const uint64_t tableCount = bitCount <= 8 ? (colorsUsed ? colorsUsed : most) : colorsUsed;
  tableEnd = headerSize + tableCount * 4;
  if (tableEnd > size) return false;
  image.colors.clear();
  if (bitCount <= 8) {
    // The table may hold fewer colours than the depth can index, so a pixel's value can lie beyond
    // its end.
    image.colors.resize(static_cast<size_t>(tableCount));
    std::memcpy(image.colors.data(), data + headerSize, static_cast<size_t>(tableCount) * 4);
  }
  return true;
}

// Whether available bytes hold the image's pixels.
bool PixelsFit(const DibImage& image, size_t available) {
  // The product is taken in 64 bits. The side limit alone would let through 16384 by 16384 at 24
  // bits, about 805 million bytes, so the byte limit is needed as well.
  const uint64_t needed = static_cast<uint64_t>(image.stride) * image.height;
  return needed <= available && needed <= kMaxBitmapBytes;
}
}  // namespace

bool ReadBitmapFile(std::vector<uint8_t>&& bytes, DibImage& image) {
  const uint8_t* data = bytes.data();
  const size_t size = bytes.size();
  if (size < kFileHeaderSize + 40 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t pixelOffset = Dword(data + 10);
  size_t tableEnd = 0;
  // Everything is read into a local image, so the caller's image keeps its contents on a refusal.
  DibImage read;
  if (!ReadInfo(data + kFileHeaderSize, size - kFileHeaderSize, read, tableEnd)) return false;
  // The pixels may not overlap the headers or the colour table.
  if (pixelOffset < kFileHeaderSize + tableEnd || pixelOffset > size) return false;
  // The offset was just checked against size, so this subtraction cannot wrap.
  if (!PixelsFit(read, size - pixelOffset)) return false;
  // The file's own memory becomes the pixels': a picture is not copied from one block
  // into another, nor are two of its size held at once.
  bytes.erase(bytes.begin(), bytes.begin() + pixelOffset);
  // Bytes after the last row are dropped, leaving exactly stride * height.
  bytes.resize(static_cast<size_t>(read.stride) * read.height);
  read.bits = std::move(bytes);
  image = std::move(read);
  return true;
}

bool ReadPackedDib(const uint8_t* data, size_t size, DibImage& image) {
  if (!data) return false;
  size_t tableEnd = 0;
  DibImage read;
  if (!ReadInfo(data, size, read, tableEnd)) return false;
  if (!PixelsFit(read, size - tableEnd)) return false;
  // Unlike a file's bytes, the source is only borrowed here, so the pixels are copied. ReadInfo
  // has made sure that tableEnd does not exceed size.
  read.bits.assign(data + tableEnd, data + tableEnd + static_cast<size_t>(read.stride) * read.height);
  image = std::move(read);
  return true;
}

bool MakeDib(int width, int height, int bitCount, DibImage& image) {
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide || !Accepted(bitCount))
    return false;
  // The size is worked out in 64 bits and refused before anything is allocated or the caller's
  // image is replaced.
  if ((static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4 * height > kMaxBitmapBytes) return false;
  image = DibImage();
  image.width = width;
  image.height = height;
  image.bitCount = bitCount;
  image.stride = static_cast<int>((static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4);
  if (bitCount <= 8) image.colors.assign(size_t{1} << bitCount, RGBQUAD{});
  image.bits.assign(static_cast<size_t>(image.stride) * height, 0);
  return true;
}

DibImage ScaleDib(const DibImage& image, int width, int height) {
  DibImage out;
  // On a refused size the result has empty bits, which is how a caller recognises the failure.
  if (!MakeDib(width, height, image.bitCount, out)) return out;
  // Pixels are copied as raw indices, so the source's table has to come along unchanged.
  out.colors = image.colors;
  out.topDown = image.topDown;
  for (int y = 0; y < height; ++y) {
    // Each target row takes the source row under its centre. From 4 rows to 2, row 0 gives 1 * 4 /
    // 4 = 1 and row 1 gives 3 * 4 / 4 = 3. As 2y + 1 stays below 2 * height, the result stays
    // below image.height.
    const int sy =
        static_cast<int>((2 * static_cast<int64_t>(y) + 1) * image.height / (2 * static_cast<int64_t>(height)));
    const uint8_t* src = image.Row(sy);
    uint8_t* dst = out.Row(y);
    for (int x = 0; x < width; ++x) {
      const int sx =
          static_cast<int>((2 * static_cast<int64_t>(x) + 1) * image.width / (2 * static_cast<int64_t>(width)));
      switch (image.bitCount) {
        case 24: std::memcpy(dst + x * 3, src + sx * 3, 3); break;
        case 8: dst[x] = src[sx]; break;
        case 4: {
          // The left pixel of a pair is in the high half: column 3 is the low half of byte 1.
          const uint8_t v = (src[sx >> 1] >> ((sx & 1) ? 0 : 4)) & 0x0F;
          dst[x >> 1] = static_cast<uint8_t>((x & 1) ? ((dst[x >> 1] & 0xF0) | v) : ((dst[x >> 1] & 0x0F) | (v << 4)));
          break;
        }
        case 1: {
          // The leftmost pixel is the highest bit: column 10 is byte 1, shifted down by 5.
          const uint8_t v = (src[sx >> 3] >> (7 - (sx & 7))) & 1;
          const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
          dst[x >> 3] = static_cast<uint8_t>(v ? (dst[x >> 3] | mask) : (dst[x >> 3] & ~mask));
          break;
        }
      }
    }
  }
  return out;
}
