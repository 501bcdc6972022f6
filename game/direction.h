// The code the dragon's facing and every mover's direction share. Left is 2, not 1:
// the missile launch point is computed from it (x + 50 - 15 * facing).
#pragma once

namespace Direction {
enum : int {
  Right = 0,
  Left = 2,
};
}
