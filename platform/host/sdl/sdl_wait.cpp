// The SDL host's waits: until a moment on the clock or the desktop's next event,
// whichever comes first. On X the program sleeps on the display connection itself and
// on its gamepads' devices, so a key or a pad wakes it at once and nothing else wakes it
// before its time.
#include <poll.h>
#include <sys/prctl.h>
#include <time.h>

#include "platform/host/sdl/sdl_gamepad.h"
#include "platform/host/sdl/sdl_window.h"

namespace {
// The X display connection of SDL's windows, or -1 when the desktop is not X.
int DesktopConnection() {
  static int connection = -1;
  SdlWindowRecord* record = SdlAnyWindow();
  if (connection < 0 && record) connection = SdlDesktopConnection(record->window);
  return connection;
}

timespec Span(uint64_t counts) {
  const uint64_t frequency = HostClockFrequency();
  const uint64_t nanoseconds = counts / frequency * 1'000'000'000 + counts % frequency * 1'000'000'000 / frequency;
  return {static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
}
}  // namespace

void HostWaitForEvent(uint64_t untilCount) {
  if (untilCount <= HostClockCount()) return;
  static bool slackSet = false;
  if (!slackSet) {
    // The default 50 microseconds of timer slack would make every wake-up late.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    slackSet = true;
  }
  // Events already sent (or already read by the X library) end the wait at once.
  if (SdlEnsureVideo() && SdlReadDesktop() > 0) return;
  const uint64_t now = HostClockCount();
  if (untilCount <= now) return;
  timespec wait = Span(untilCount - now);
  const int connection = SdlEnsureVideo() ? DesktopConnection() : -1;
  if (connection >= 0) {
    constexpr int kMostPads = 8;
    pollfd handles[1 + kMostPads] = {{connection, POLLIN, 0}};
    const int pads = SdlGamepadWakeHandles(handles + 1, kMostPads);
    // A pad with no file to sleep on (a virtual one, or a device we may not read) is
    // looked at every few milliseconds instead.
    constexpr long kUnheardPadNanoseconds = 8'000'000;
    if (!SdlGamepadAllHeard() && (wait.tv_sec > 0 || wait.tv_nsec > kUnheardPadNanoseconds))
      wait = {0, kUnheardPadNanoseconds};
    ppoll(handles, 1 + pads, &wait, nullptr);
    if (pads) SdlGamepadTakeWakeHandles();
    return;
  }
  // Another desktop: SDL's own wait for the whole milliseconds, a plain sleep for the rest.
  const Sint64 milliseconds = wait.tv_sec * 1000 + wait.tv_nsec / 1'000'000;
  if (milliseconds > 0 && SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds))) return;
  wait = Span(untilCount > HostClockCount() ? untilCount - HostClockCount() : 0);
  nanosleep(&wait, nullptr);
}
