// The SDL host's clock as its waits see it (HostClockCount is host.h's).
#pragma once
#include <time.h>

#include <cstdint>

// The clock as HostClockCount last read it, without reading it again: a moment at or
// before it has passed for certain.
uint64_t SdlLastClockReading();
// A clock count as a moment of the system's monotonic clock, for absolute deadlines.
timespec SdlClockTime(uint64_t count);
