/*
 * Walks two pictures of equal size in reading order, counting the pixels that differ and growing a
 * box around them, then puts the result into words for a failure message.
 */
#include "tests/support/picture_compare.h"

#include <algorithm>
#include <cstdlib>

PictureDifference ComparePictures(const Picture& a, const Picture& b, int tolerance) {
  PictureDifference d;
  if (a.width != b.width || a.height != b.height) {
    d.sameSize = false;
    return d;
  }
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint32_t p = a.At(x, y), q = b.At(x, y);
      bool differs = false;
      // Shifts 0, 8 and 16 cover the three colour channels; the top byte, alpha, is never looked
      // at.
      for (int shift = 0; shift < 24; shift += 8)
        differs = differs ||
                  std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > tolerance;
      if (!differs) continue;
      // The first difference seeds the box; growing it from its initial zeros would always pull in
      // the corner (0, 0).
      if (d.differing++ == 0) {
        d.firstX = d.left = d.right = x;
        d.firstY = d.top = d.bottom = y;
      }
      d.left = std::min(d.left, x);
      d.right = std::max(d.right, x);
      d.top = std::min(d.top, y);
      d.bottom = std::max(d.bottom, y);
    }
  }
  return d;
}

std::string PictureDifference::Describe() const {
  if (!sameSize) return "the pictures differ in size";
  if (differing == 0) return "the pictures are the same";
  // The far corner is exclusive: a lone difference at (3, 4) prints as (3, 4)-(4, 5).
  return std::to_string(differing) + " pixels differ, first at (" + std::to_string(firstX) + ", " +
         std::to_string(firstY) + "), all within (" + std::to_string(left) + ", " + std::to_string(top) + ")-(" +
         std::to_string(right + 1) + ", " + std::to_string(bottom + 1) + ")";
}
