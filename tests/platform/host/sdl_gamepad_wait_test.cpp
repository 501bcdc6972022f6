// On an X desktop the SDL host sleeps on the display's connection; a gamepad's press
// must wake it as a key does, or a player with a pad alone waits on a launcher that
// never looks. Played on an X server of its own (Xvfb), with SDL's virtual controller.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/sdl/sdl_window.h"
#include "tests/support/virtual_pad.h"

namespace {
// An Xvfb of its own, on the display number it picks, for as long as the test runs.
class VirtualDesktop {
 public:
  VirtualDesktop() {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      close(pipe_ends[0]);
      const std::string fd = std::to_string(pipe_ends[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(pipe_ends[1]);
    char number[16] = {};
    for (size_t n = 0; n < sizeof number - 1 && read(pipe_ends[0], number + n, 1) == 1 && number[n] != '\n'; ++n) {
    }
    close(pipe_ends[0]);
    if (number[0] >= '0' && number[0] <= '9') display_ = std::string(":") + std::string(number, strcspn(number, "\n"));
  }
  ~VirtualDesktop() {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t server_ = -1;
  std::string display_;
};

std::vector<HostEvent> gKeys;
void Record(const HostEvent& event, void*) {
  if (event.type == HOST_EVENT_KEY_DOWN) gKeys.push_back(event);
}

TEST(SdlGamepadWait, APadsPressWakesAWaitOnTheDesktopsConnectionAndNothingElseDoes) {
  VirtualDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty()) << "Xvfb did not start";
  setenv("DISPLAY", desktop.Display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  HostWindowDesc desc;
  desc.title = "pad";
  desc.width = 64;
  desc.height = 48;
  const HostWindow window = HostCreateWindow(desc);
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
