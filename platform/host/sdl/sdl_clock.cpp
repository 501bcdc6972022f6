// The SDL host's clock: the system's monotonic clock, the one its waits set their
// deadlines on, in nanoseconds counted from its first reading.
#include "platform/host/sdl/sdl_clock.h"

#include <SDL.h>

#include "platform/host/host.h"

namespace {
constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;

uint64_t Monotonic() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t Start() {
  static const uint64_t start = Monotonic();
  return start;
}

uint64_t gLastReading = 0;
}  // namespace

uint64_t HostClockFrequency() { return kNanosecondsPerSecond; }

uint64_t HostClockCount() {
  const uint64_t start = Start();
  gLastReading = Monotonic() - start;
  return gLastReading;
}

uint64_t SdlLastClockReading() { return gLastReading; }

timespec SdlClockTime(uint64_t count) {
  const uint64_t at = Start() + count;
  return {static_cast<time_t>(at / kNanosecondsPerSecond), static_cast<long>(at % kNanosecondsPerSecond)};
}

void HostSleepMicroseconds(uint64_t microseconds) { SDL_Delay(static_cast<Uint32>((microseconds + 999) / 1000)); }
