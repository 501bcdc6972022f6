// Seconds since the last reset, from the high-resolution performance counter read from
// the program's first reading on; and the random spawn side.
#pragma once
#include <windows.h>

class Stopwatch {
 public:
  Stopwatch();
  ~Stopwatch();
  void Reset();
  double Elapsed();

  // Seconds from the program's first reading of the counter to the last reset; single
  // precision on purpose: the game's timing rests on its rounding.
  float startSeconds;
  LONGLONG frequency;
  LONGLONG lastCount;  // the counter at the latest reading, by Reset or Elapsed
};

// A number from low up to (not including) high, moved up to a multiple of step.
int RandomInRange(int low, int high, int step);
