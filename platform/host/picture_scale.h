// How a host fits the program's picture into a window or a screen of any size: the
// largest size with the picture's aspect kept, centred; at a whole-number scale each
// picture pixel becomes an exact square of window pixels; between whole scales the
// picture is enlarged to the next whole multiple and smoothed down to the size, so
// pixels stay square and even with only their edges blended ("sharp" scaling).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PictureRect&) const = default;
};

// The picture's place in an area of areaWidth by areaHeight.
PictureRect PlacePicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);

// Which one or two picture pixels along one axis make one window pixel: second's share
// is weight / 256 (0 when the window pixel lies wholly inside first).
struct ScaleTap {
  int first = 0;
  int second = 0;
  uint32_t weight = 0;
};
// One tap for each of the size window pixels showing pictureSize picture pixels.
std::vector<ScaleTap> ScaleTaps(int pictureSize, int size);

// The blend of two pixels of four 8-bit channels each, b's share weight / 256.
inline uint32_t MixPixels(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t evenBytes = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + 0x00800080u) >> 8) & 0x00FF00FFu;
  const uint32_t oddBytes =
      (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight + 0x00800080u) & 0xFF00FF00u;
  return evenBytes | oddBytes;
}

// Scales a picture into a placed rectangle, a part at a time. The picture is read a row
// at a time through fetch(row, first, count, out), which writes count of the row's
// pixels from column first (four 8-bit channels in any order) to out; only the columns
// the part needs are asked for, and at scale 1 straight into the target.
class PictureScaler {
 public:
  // Ready for a picture of pictureWidth by pictureHeight shown at place.
  void Prepare(int pictureWidth, int pictureHeight, const PictureRect& place);
  const PictureRect& Place() const { return place_; }
  // The window pixels that show any of a rectangle of the picture (empty when none).
  PictureRect Reach(const PictureRect& part) const;
  // Draws the window pixels of area (inside the place) into target, which points at the
  // area's top left pixel, pitch pixels from one row to the next.
  template <typename Fetch>
  void Draw(const PictureRect& area, uint32_t* target, ptrdiff_t pitch, Fetch fetch);

 private:
  template <typename Fetch>
  const uint32_t* ScaledRow(int row, int slot, int firstColumn, int width, Fetch& fetch);
  int pictureWidth_ = 0, pictureHeight_ = 0;
  PictureRect place_;
  std::vector<ScaleTap> columns_, rows_;
  std::vector<uint32_t> source_;
  // Two picture rows scaled across, which a window row blends.
  std::vector<uint32_t> scaled_[2];
  int scaledRow_[2] = {-1, -1};
};

template <typename Fetch>
void PictureScaler::Draw(const PictureRect& area, uint32_t* target, ptrdiff_t pitch, Fetch fetch) {
  scaledRow_[0] = scaledRow_[1] = -1;
  const int left = area.x - place_.x;
  if (place_.w == pictureWidth_ && place_.h == pictureHeight_) {
    for (int y = area.y; y < area.y + area.h; ++y)
      fetch(y - place_.y, left, area.w, target + static_cast<ptrdiff_t>(y - area.y) * pitch);
    return;
  }
  for (int y = area.y; y < area.y + area.h; ++y) {
    const ScaleTap& tap = rows_[static_cast<size_t>(y - place_.y)];
    uint32_t* out = target + static_cast<ptrdiff_t>(y - area.y) * pitch;
    // Window rows go down in order: a picture row is scaled across once for all of them.
    const int secondSlot = tap.weight == 0               ? -1
                           : scaledRow_[0] == tap.second ? 0
                           : scaledRow_[1] == tap.second ? 1
                                                         : -1;
    const int firstSlot = scaledRow_[0] == tap.first ? 0 : scaledRow_[1] == tap.first ? 1 : secondSlot == 0 ? 1 : 0;
    const uint32_t* a = ScaledRow(tap.first, firstSlot, left, area.w, fetch);
    if (tap.weight == 0) {
      for (int x = 0; x < area.w; ++x) out[x] = a[x];
      continue;
    }
    const uint32_t* b = ScaledRow(tap.second, 1 - firstSlot, left, area.w, fetch);
    for (int x = 0; x < area.w; ++x) out[x] = MixPixels(a[x], b[x], tap.weight);
  }
}

template <typename Fetch>
const uint32_t* PictureScaler::ScaledRow(int row, int slot, int firstColumn, int width, Fetch& fetch) {
  std::vector<uint32_t>& scaled = scaled_[slot];
  if (scaledRow_[slot] == row) return scaled.data();
  scaledRow_[slot] = row;
  // The picture columns these window columns blend: both taps only grow along the row.
  const ScaleTap& last = columns_[static_cast<size_t>(firstColumn + width - 1)];
  const int from = columns_[static_cast<size_t>(firstColumn)].first;
  const int to = (last.weight == 0 ? last.first : last.second) + 1;
  source_.resize(static_cast<size_t>(pictureWidth_));
  fetch(row, from, to - from, source_.data() + from);
  scaled.resize(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) {
    const ScaleTap& tap = columns_[static_cast<size_t>(firstColumn + x)];
    scaled[x] = tap.weight == 0 ? source_[tap.first] : MixPixels(source_[tap.first], source_[tap.second], tap.weight);
  }
  return scaled.data();
}
