// Comparing two pictures pixel by pixel, with a summary that says where they differ.
#pragma once
#include <string>

#include "tests/support/png_file.h"

struct PictureDifference {
  bool sameSize = true;
  int differing = 0;  // pixels that differ
  int firstX = -1;    // the first differing pixel in reading order
  int firstY = -1;
  int left = 0, top = 0, right = 0, bottom = 0;  // the box around every difference
  std::string Describe() const;
};

// Differences in colour beyond tolerance in any channel count; alpha is ignored.
PictureDifference ComparePictures(const Picture& a, const Picture& b, int tolerance = 0);
