// An X server of a test's own (Xvfb, 320 x 240), on the display number it picks, for
// as long as the object lives. A process keeps to one: SDL's video stays on the first
// display it opened, and a display that goes away ends the program.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/host.h"
#include "tests/support/sdl_test_window.h"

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
  // Points SDL's video at this desktop and opens a small window of the host on it; 0
  // when the desktop or the window failed.
  HostWindow OpenWindow(const char* title) const {
    if (display_.empty()) return 0;
    setenv("DISPLAY", display_.c_str(), 1);
    return SdlTestWindow("x11", title);
  }

 private:
  pid_t server_ = -1;
  std::string display_;
};
