// The SDL host's clock: SDL's performance counter, counted from its first reading.
#include "platform/host/sdl/sdl_window.h"

uint64_t HostClockFrequency() { return SDL_GetPerformanceFrequency(); }

uint64_t HostClockCount() {
  static const uint64_t start = SDL_GetPerformanceCounter();
  return SDL_GetPerformanceCounter() - start;
}

void HostSleepMicroseconds(uint64_t microseconds) {
  SDL_Delay(static_cast<Uint32>((microseconds + 999) / 1000));
}
