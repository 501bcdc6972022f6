#include "game/stopwatch.h"

#include <cstdlib>

namespace {
// The counter at the program's first reading. The stopwatches count from it, so their
// single-precision start stays exact whatever the counter's own origin: a counter that
// counts from boot is already past 65,536 s after a day's uptime, where a float steps by
// 1/128 s.
LONGLONG SinceFirstReading(LONGLONG count) {
  static const LONGLONG first = count;
  return count - first;
}

LONGLONG CounterFrequency() {
  LARGE_INTEGER value;
  QueryPerformanceFrequency(&value);
  return value.QuadPart;
}
}  // namespace

// Reset gives the start and the last reading their first values.
Stopwatch::Stopwatch() : frequency(CounterFrequency()) { Reset(); }

Stopwatch::~Stopwatch() {}

void Stopwatch::Reset() {
  LARGE_INTEGER value;
  QueryPerformanceCounter(&value);
  lastCount = value.QuadPart;
  startSeconds = static_cast<float>(static_cast<double>(SinceFirstReading(lastCount)) / static_cast<double>(frequency));
}

double Stopwatch::Elapsed() {
  LARGE_INTEGER value;
  QueryPerformanceCounter(&value);
  lastCount = value.QuadPart;
  return static_cast<double>(SinceFirstReading(lastCount)) / static_cast<double>(frequency) - startSeconds;
}

int RandomInRange(int low, int high, int step) {
  const int range = high - low;
  // An empty range or a step below 1 would divide by zero; the game never passes one.
  if (range <= 0 || step < 1) return low;
  int r = std::rand() % range;
  while (r % step != 0) r = r + 1;
  return low + r;
}
