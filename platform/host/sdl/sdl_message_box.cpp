// The SDL host's message boxes: the desktop's own box, shown from a process of its own
// so that a quit request can take it away.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/host/host_quit.h"
#include "platform/host/sdl/sdl_window.h"

void HostShowMessageBox(HostWindow owner, const char* caption, const char* text) {
  SdlWindowRecord* record = SdlFindWindow(owner);
  SDL_ShowCursor(SDL_ENABLE);
  caption = caption ? caption : "";
  text = text ? text : "";
  // The desktop's box waits for its button in a process of its own group, so that a
  // quit request can take the box away (it cannot be asked) and the program go on to end.
  const pid_t box = fork();
  if (box == 0) {
    setpgid(0, 0);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) signal(signalNumber, SIG_DFL);
    _exit(SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, record ? record->window : nullptr) == 0 ? 0 : 1);
  }
  int status = 1;
  if (box > 0) {
    setpgid(box, box);
    HostSetBlockingWait(box);
    while (waitpid(box, &status, 0) == -1 && errno == EINTR) {
    }
    HostSetBlockingWait(0);
  }
  // No desktop to show it on: the player still learns what happened.
  if (box < 0 || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) std::fprintf(stderr, "%s: %s\n", caption, text);
}
