// The SDL host's waits: until a moment on the clock or the desktop's next event,
// whichever comes first. Each wait ends at an absolute deadline of the system's
// monotonic clock, with the thread's timer slack at its least, so that it ends when it
// should however long the way into the sleep took. On X the program sleeps on the
// display connection itself and on its gamepads' devices, beside a timer set to the
// deadline, so a key or a pad wakes it at once and nothing else wakes it before its time.
#include <poll.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <time.h>

#include "platform/host/sdl/sdl_clock.h"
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

// A timer of the monotonic clock that a poll can wait on, or -1.
int DeadlineTimer() {
  static const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  return timer;
}
}  // namespace

void HostWaitForEvent(uint64_t untilCount) {
  if (untilCount <= SdlLastClockReading()) return;
  static bool slackSet = false;
  if (!slackSet) {
    // The default 50 microseconds of timer slack would make every wake-up late.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    slackSet = true;
  }
  // Events already sent (or already read by the X library) end the wait at once.
  if (SdlEnsureVideo() && SdlReadDesktop() > 0) return;
  const timespec deadline = SdlClockTime(untilCount);
  const int connection = SdlEnsureVideo() ? DesktopConnection() : -1;
  const itimerspec alarm = {{0, 0}, deadline};
  if (connection >= 0 && DeadlineTimer() >= 0 &&
      timerfd_settime(DeadlineTimer(), TFD_TIMER_ABSTIME, &alarm, nullptr) == 0) {
    // (Setting the timer again clears what it counted, so it is never read.)
    constexpr int kMostPads = 8;
    pollfd handles[2 + kMostPads] = {{connection, POLLIN, 0}, {DeadlineTimer(), POLLIN, 0}};
    const int pads = SdlGamepadWakeHandles(handles + 2, kMostPads);
    // A pad with no file to sleep on (a virtual one, or a device we may not read) is
    // looked at every few milliseconds instead.
    constexpr timespec kUnheardPadWait = {0, 8'000'000};
    ppoll(handles, 2 + pads, SdlGamepadAllHeard() ? nullptr : &kUnheardPadWait, nullptr);
    if (pads) SdlGamepadTakeWakeHandles();
    // Woken by the deadline alone, with nothing from the desktop or a pad, the program
    // goes on at once: its next look for messages does not ask the desktop again.
    bool heard = handles[0].revents != 0;
    for (int i = 0; i < pads; ++i) heard = heard || handles[2 + i].revents != 0;
    if (!heard && handles[1].revents) SdlDesktopQuietUntil(untilCount);
    return;
  }
  // Another desktop: SDL's own wait for the whole milliseconds, a sleep to the deadline
  // for the rest.
  const uint64_t now = HostClockCount();
  if (untilCount <= now) return;
  const uint64_t milliseconds = (untilCount - now) / (HostClockFrequency() / 1000);
  if (milliseconds > 0 && SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds))) return;
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
}
