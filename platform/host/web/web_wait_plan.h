// How the page's waits sleep: a browser timer counts whole milliseconds and, set from a
// turn of the page's (never from five timers deep, where browsers make it 4 ms), fires
// a tenth of a millisecond or so after its time, a few in a hundred 1-3 ms late and
// rarely more (behind the page's drawing).
#pragma once
#include <cstdint>

constexpr uint64_t kWebTimerMicroseconds = 1000;

// The milliseconds of the timer a punctual wait of leftMicroseconds sleeps on; the
// program runs out the rest on the clock (0: all of it).
uint64_t PunctualTimerMilliseconds(uint64_t leftMicroseconds);
