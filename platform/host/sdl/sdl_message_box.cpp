// The SDL host's message boxes: the desktop's own box, shown from a process of its own
// so that a quit request can take it away.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/host/host_quit.h"
#include "platform/host/sdl/sdl_window.h"

namespace {
// The box's process and those it starts (SDL's own for the window, or a helper program)
// form one group, which goes as a whole.
void EndBoxGroup(int) { kill(0, SIGKILL); }
}  // namespace

bool HostShowMessageBox(HostWindow owner, const char* caption, const char* text) {
  SdlWindowRecord* record = SdlFindWindow(owner);
  SDL_ShowCursor(SDL_ENABLE);
  caption = caption ? caption : "";
  text = text ? text : "";
  // The desktop's box waits for its button in a process group of its own, so that a
  // quit request can take the box away (it cannot be asked) and the program go on to end.
  const pid_t program = getpid();
  const pid_t box = fork();
  if (box == 0) {
    setpgid(0, 0);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) signal(signalNumber, EndBoxGroup);
    // The program killed outright takes its box with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != program) EndBoxGroup(0);
    _exit(SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, record ? record->window : nullptr) == 0 ? 0
                                                                                                                : 1);
  }
  int status = 1;
  if (box > 0) {
    setpgid(box, box);
    HostSetBlockingWait(box);
    while (waitpid(box, &status, 0) == -1 && errno == EINTR) {
    }
    HostSetBlockingWait(0);
  }
  // A desktop without a box of its own (Wayland without its box helper) leaves the box
  // to the layer; the line tells a player at a terminal all the same.
  if (box > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) != 0)) return true;
  std::fprintf(stderr, "%s: %s\n", caption, text);
  return false;
}
