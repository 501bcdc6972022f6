// How the page's waits sleep: a browser timer counts whole milliseconds and, set from a
// turn of the page's (never from five timers deep, where browsers make it 4 ms), fires
// after its time: a tenth of a millisecond or so on a fast machine, more on a slow one
// and behind the page's drawing, a few in a hundred 1-3 ms late and rarely more.
#pragma once
#include <cstdint>

constexpr uint64_t kWebTimerMicroseconds = 1000;

// The milliseconds of the timer a punctual wait of leftMicroseconds sleeps on, for timers
// that fire lateMicroseconds late: the longest that ends the wait a hundredth of its
// length late at most. The program runs out the rest on the clock (0: all of it).
uint64_t PunctualTimerMilliseconds(uint64_t leftMicroseconds, uint64_t lateMicroseconds);
