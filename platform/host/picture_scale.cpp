/*
 * Fits a picture into an area with its aspect kept, and finds for each window pixel along an axis
 * the one or two picture pixels it blends. Prepare stores the placement and a tap table per axis,
 * rebuilding them when a size or the place changes. Reach searches those tables backwards, from
 * part of the picture to the window pixels it touches, so it depends on the latest Prepare.
 */
#include "platform/host/picture_scale.h"

#include <algorithm>

PictureRect PlacePicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
  PictureRect place;
  if (areaWidth <= 0 || areaHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return place;
  // Cross-multiplying in 64 bits compares the aspects without rounding or overflow: 320x200 in
  // 1000x1000 gives 200000 <= 320000, so the width fills and the height is 625.
  if (static_cast<int64_t>(areaWidth) * pictureHeight <= static_cast<int64_t>(areaHeight) * pictureWidth) {
    place.w = areaWidth;
    place.h = static_cast<int>(static_cast<int64_t>(areaWidth) * pictureHeight / pictureWidth);
  } else {
    place.h = areaHeight;
    place.w = static_cast<int>(static_cast<int64_t>(areaHeight) * pictureWidth / pictureHeight);
  }
  place.x = (areaWidth - place.w) / 2;
  place.y = (areaHeight - place.h) / 2;
  return place;
}

std::vector<ScaleTap> ScaleTaps(int pictureSize, int size) {
  std::vector<ScaleTap> taps(static_cast<size_t>(std::max(size, 0)));
  if (pictureSize <= 0 || size <= 0) return taps;
  // The picture enlarged by the whole multiple at or above the scale, then sampled
  // linearly at each window pixel's centre: in the enlarged picture's pixels the centre
  // of window pixel d lies at (2d + 1) * enlarged / (2 * size) - 1/2.
  const int64_t multiple = (size + pictureSize - 1) / pictureSize;
  const int64_t enlarged = pictureSize * multiple;
  const int64_t denominator = 2 * static_cast<int64_t>(size);
  for (int d = 0; d < size; ++d) {
    // Never negative, since enlarged is at least size. With 2 picture pixels over 3, multiple is 2
    // and d = 1 gives 9 / 6: at 1, fraction 3, so pixels 0 and 1 blend with weight 128.
    const int64_t numerator = (2 * static_cast<int64_t>(d) + 1) * enlarged - size;
    const int64_t at = numerator / denominator;
    const int64_t fraction = numerator % denominator;
    ScaleTap& tap = taps[static_cast<size_t>(d)];
    tap.first = static_cast<int>(at / multiple);
    tap.second = static_cast<int>(std::min(at + 1, enlarged - 1) / multiple);
    if (tap.second == tap.first || fraction == 0) {
      tap.second = tap.first;
    } else {
      tap.weight = static_cast<uint32_t>((fraction * 256 + denominator / 2) / denominator);
      if (tap.weight == 0) tap.second = tap.first;
      // The weight is the second pixel's share of 256; rounding up to all of it leaves that pixel
      // alone.
      if (tap.weight >= 256) {
        tap.first = tap.second;
        tap.weight = 0;
      }
    }
  }
  return taps;
}

void PictureScaler::Prepare(int pictureWidth, int pictureHeight, const PictureRect& place) {
  if (pictureWidth == pictureWidth_ && pictureHeight == pictureHeight_ && place == place_) return;
  pictureWidth_ = pictureWidth;
  pictureHeight_ = pictureHeight;
  place_ = place;
  columns_ = ScaleTaps(pictureWidth, place.w);
  rows_ = ScaleTaps(pictureHeight, place.h);
}

namespace {
// The window pixels [first, last) along one axis whose taps reach picture pixels [from, to).
void ReachAlong(const std::vector<ScaleTap>& taps, int from, int to, int& first, int& last) {
  // Both taps only grow along the axis.
  first = static_cast<int>(
      std::partition_point(taps.begin(), taps.end(), [&](const ScaleTap& t) { return t.second < from; }) -
      taps.begin());
  // Pixels blending across the edge count: in the 2 over 3 case, picture pixel 1 reaches window
  // pixels 1 and 2.
  last = static_cast<int>(
      std::partition_point(taps.begin(), taps.end(), [&](const ScaleTap& t) { return t.first < to; }) - taps.begin());
}
}  // namespace

PictureRect PictureScaler::Reach(const PictureRect& part) const {
  int left, right, top, bottom;
  ReachAlong(columns_, part.x, part.x + part.w, left, right);
  ReachAlong(rows_, part.y, part.y + part.h, top, bottom);
  if (right <= left || bottom <= top) return {};
  return {place_.x + left, place_.y + top, right - left, bottom - top};
}
