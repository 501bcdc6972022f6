// PNG encoding with stored deflate blocks, and decoding of the same kind of file.
#include "tests/support/png_file.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Returns the running value without the final inversion, so callers XOR it with 0xFFFFFFFF. The
// table is built once, on the first call.
uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFFu) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

// Two sums modulo 65521, the second in the high half. No data gives 1; the single byte 1 gives a =
// 2 and b = 2, so 0x00020002.
uint32_t Adler(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutBig(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
// The first byte is widened to unsigned before its shift, since 0x80 or more shifted by 24 doesn't
// fit an int; the other three do.
uint32_t GetBig(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutBig(out, static_cast<uint32_t>(data.size()));
  // Taken after the length is written, because the checksum covers the type and the data but not
  // the length.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBig(out, Crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

// Picks the neighbour nearest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 15 the estimate is 15 and the distances are 5, 5 and 0, so c wins.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}
}  // namespace

std::vector<uint8_t> EncodePng(const Picture& picture) {
  std::vector<uint8_t> out(kSignature, kSignature + 8);
  std::vector<uint8_t> header;
  PutBig(header, static_cast<uint32_t>(picture.width));
  PutBig(header, static_cast<uint32_t>(picture.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter method, no interlace
  PutChunk(out, "IHDR", header);

  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(picture.height) * (1 + 4 * static_cast<size_t>(picture.width)));
  for (int y = 0; y < picture.height; ++y) {
    // Each row starts with its filter byte; 0 means the bytes follow unchanged.
    raw.push_back(0);
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t p = picture.At(x, y);
      raw.insert(raw.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                             static_cast<uint8_t>(p >> 24)});
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t done = 0;
  // A stored block holds at most 65535 bytes, so an 800 x 600 picture, 1920600 raw bytes, takes 30
  // blocks. The loop body runs at least once, so even empty raw data gets its final block.
  do {
    const size_t n = std::min<size_t>(raw.size() - done, 65535);
    const bool last = done + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.insert(z.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                       static_cast<uint8_t>(~n >> 8)});
    z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(done), raw.begin() + static_cast<ptrdiff_t>(done + n));
    done += n;
  } while (done < raw.size());
  // The checksum is over the unpacked rows, not over the blocks that wrap them.
  PutBig(z, Adler(raw));
  PutChunk(out, "IDAT", z);
  PutChunk(out, "IEND", {});
  return out;
}

// Leaves picture alone until the chunks, blocks and total size have passed. An unknown filter byte
// found later returns false with picture already resized and the rows above filled in.
bool DecodePng(const std::vector<uint8_t>& bytes, Picture& picture) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
  size_t at = 8;
  uint32_t width = 0, height = 0;
  int channels = 0;
  std::vector<uint8_t> z;
  bool ended = false;
  while (!ended) {
    // A chunk takes 12 bytes besides its data. at never passes the end, so the subtraction can't
    // wrap, and comparing length with what remains avoids an overflowing sum.
    if (bytes.size() - at < 12) return false;
    const uint32_t length = GetBig(&bytes[at]);
    if (length > bytes.size() - at - 12) return false;
    const uint8_t* type = &bytes[at + 4];
    const uint8_t* data = type + 4;
    if ((Crc(type, length + 4) ^ 0xFFFFFFFFu) != GetBig(data + length)) return false;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (length != 13 || data[8] != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0) return false;
      width = GetBig(data);
      height = GetBig(data + 4);
      // Colour types 6 and 2 have four and three channels; others give 0 and are refused.
      channels = data[9] == 6 ? 4 : data[9] == 2 ? 3 : 0;
      if (!channels || width == 0 || height == 0 || width > 16384 || height > 16384) return false;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The compressed stream may be split over several chunks, so they are joined before
      // unpacking.
      z.insert(z.end(), data, data + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    }
    // Chunks of other types are stepped over, though their checksum was still verified above.
    at += 12 + length;
  }
  // channels is still 0 here if no header chunk came. Six bytes are the two-byte stream header and
  // the four-byte checksum at the end.
  if (!channels || z.size() < 6 || (z[0] & 0x0F) != 8) return false;
  // Only stored blocks: the length, its complement and the bytes.
  std::vector<uint8_t> raw;
  size_t p = 2;
  for (bool last = false; !last;) {
    if (p + 5 > z.size() || (z[p] & 0x06) != 0) return false;
    last = z[p] & 1;
    const size_t n = z[p + 1] | (z[p + 2] << 8);
    // The length and its complement must XOR to 0xFFFF, as 0x0005 and 0xFFFA do, and the block's
    // bytes must lie within z before they are copied.
    if (static_cast<uint16_t>(n ^ (z[p + 3] | (z[p + 4] << 8))) != 0xFFFF || p + 5 + n > z.size()) return false;
    raw.insert(raw.end(), z.begin() + static_cast<ptrdiff_t>(p + 5), z.begin() + static_cast<ptrdiff_t>(p + 5 + n));
    p += 5 + n;
  }
  const size_t stride = static_cast<size_t>(width) * channels;
  // This exact match is what keeps the row indexing below inside raw.
  if (raw.size() != (stride + 1) * height) return false;
  // The row above the first one counts as all zeros.
  std::vector<uint8_t> previous(stride, 0), current(stride);
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.argb.assign(static_cast<size_t>(width) * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t filter = raw[y * (stride + 1)];
    const uint8_t* in = &raw[y * (stride + 1) + 1];
    for (size_t i = 0; i < stride; ++i) {
      // The left neighbour is the same channel of the pixel before, so channels bytes back; the
      // first pixel has none and uses 0.
      const int a = i >= static_cast<size_t>(channels) ? current[i - channels] : 0;
      const int b = previous[i];
      const int c = i >= static_cast<size_t>(channels) ? previous[i - channels] : 0;
      int predicted;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = Paeth(a, b, c); break;
        default: return false;
      }
      // The sum wraps modulo 256: 250 with a prediction of 10 gives 4.
      current[i] = static_cast<uint8_t>(in[i] + predicted);
    }
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* px = &current[x * channels];
      const uint32_t alpha = channels == 4 ? px[3] : 0xFF;
      picture.argb[y * width + x] = (alpha << 24) | (px[0] << 16) | (px[1] << 8) | px[2];
    }
    // The finished row becomes the one above; the old buffer is overwritten from the left before
    // any of it is read.
    previous.swap(current);
  }
  return true;
}

bool WritePng(const std::string& path, const Picture& picture) {
  const std::vector<uint8_t> bytes = EncodePng(picture);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened also ends up here as false, since the write leaves the stream
  // failed.
  return static_cast<bool>(file);
}

// False covers both a file that can't be opened and one that DecodePng refuses.
bool ReadPng(const std::string& path, Picture& picture) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return DecodePng(bytes, picture);
}
