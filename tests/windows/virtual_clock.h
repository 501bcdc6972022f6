// The virtual clock the replay driver gives the game in place of the system's.
#pragma once

// Counts a second, as on the headless host, so that the stopwatch's single-precision
// arithmetic rounds the same on both.
constexpr unsigned long long kVirtualClockFrequency = 10'000'000;

void AdvanceVirtualClock(unsigned long long counts);
