// On an X desktop the SDL host sleeps on the display's connection; a gamepad's press
// must wake it as a key does, or a player with a pad alone waits on a launcher that
// never looks. Played on an X server of its own (Xvfb), with SDL's virtual controller.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/host/sdl/sdl_window.h"
#include "tests/support/virtual_desktop.h"
#include "tests/support/virtual_pad.h"

namespace {
std::vector<HostEvent> gKeys;
void Record(const HostEvent& event, void*) {
  if (event.type == HOST_EVENT_KEY_DOWN) gKeys.push_back(event);
}

TEST(SdlGamepadWait, APadsPressWakesAWaitOnTheDesktopsConnectionAndNothingElseDoes) {
  VirtualDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty()) << "Xvfb did not start";
  const HostWindow window = desktop.OpenWindow("pad");
  ASSERT_NE(window, 0u) << SDL_GetError();

  // With no pad the wait sleeps until its time: a handle too many (a zeroed one names
  // standard input, here closed) would wake it at once, again and again.
  close(STDIN_FILENO);
  int wakes = 0;
  const uint64_t quietUntil = HostClockCount() + HostClockFrequency() / 4;
  for (; HostClockCount() < quietUntil; ++wakes) {
    HostWaitForEvent(quietUntil);
    HostPumpEventsNow();
  }
  EXPECT_LT(wakes, 50) << "the wait woke with nothing to wake it";

  SDL_Joystick* joystick = AttachVirtualPad();
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  HostPumpEventsNow();  // the host opens the pad it was told of
  HostAddEventSink(Record, nullptr);

  const uint64_t second = HostClockFrequency();
  uint64_t pressedAt = 0;
  std::thread player([&] {
    SDL_Delay(200);
    pressedAt = HostClockCount();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  });
  // As a dialog's loop waits: a long sleep, then whatever came.
  const uint64_t deadline = HostClockCount() + 6 * second;
  while (gKeys.empty() && HostClockCount() < deadline) {
    HostWaitForEvent(HostClockCount() + 3 * second);
    HostPumpEventsNow();
  }
  const uint64_t seenAt = HostClockCount();
  player.join();
  ASSERT_EQ(gKeys.size(), 1u) << "the pad's A never arrived";
  EXPECT_EQ(gKeys[0].dik, 0xC8) << "A is the up arrow in play";
  EXPECT_LT(seenAt - pressedAt, 2 * second) << "the wait slept through the pad's press";

  HostRemoveEventSink(Record, nullptr);
  SDL_JoystickClose(joystick);
  HostDestroyWindow(window);
}
}  // namespace
