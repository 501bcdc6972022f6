// The SDL host's waits on an X desktop end on the clock: a wait that nothing wakes ends
// once its deadline has passed, never a moment before (which would leave the rest of the
// flip's sleep to be run out on the clock), however short or long it is. Played on an X
// server of its own (Xvfb).
#include <gtest/gtest.h>

#include "platform/host/sdl/sdl_window.h"
#include "tests/support/virtual_desktop.h"

namespace {
TEST(SdlWait, AWaitThatNothingWakesEndsAtItsDeadline) {
  VirtualDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty()) << "Xvfb did not start";
  const HostWindow window = desktop.OpenWindow("deadline");
  ASSERT_NE(window, 0u) << SDL_GetError();
  const uint64_t millisecond = HostClockFrequency() / 1000;
  // What the new window brings from the desktop comes first.
  for (int k = 0; k < 20; ++k) {
    HostWaitForEvent(HostClockCount() + 5 * millisecond);
    HostPumpEventsNow();
  }
  for (const uint64_t wait : {millisecond / 20, millisecond, 7 * millisecond, 20 * millisecond}) {
    SCOPED_TRACE(wait);
    const uint64_t deadline = HostClockCount() + wait;
    HostWaitForEvent(deadline);
    const uint64_t ended = HostClockCount();
    EXPECT_GE(ended, deadline);
    EXPECT_LT(ended, deadline + 1000 * millisecond) << "the wait did end";
  }
  HostDestroyWindow(window);
}
}  // namespace
