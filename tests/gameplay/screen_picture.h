// A presented frame as colours, and what it is expected to show: a bitmap of the
// program's resources at a place, or the status panel's texts as our own GDI draws them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/gameplay/replay.h"
#include "tests/support/png_file.h"

struct ScreenPicture {
  Picture picture;  // 800 x 600

  static ScreenPicture From(const FrameSnapshot& snapshot);
  // Whether the bitmap resource stands whole, in its own colours, with its corner at (x, y).
  bool Shows(int bitmapId, int x, int y) const;
  // Whether the band (0, 500)-(800, 580) holds exactly these texts, white on black.
  bool ShowsPanel(const std::string& name, const std::string& levelLine, const std::string& hitsLine) const;
};
