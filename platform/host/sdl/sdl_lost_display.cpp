// Losing the display. When the X server goes away under the program (a logout, a
// crashed desktop, a lost remote session), Xlib calls its fatal-error handler and then
// ends the process with exit(), whose destructors would run while SDL's audio thread
// is still inside the mixer. Nor can the program go back to its loop and end through
// its shutdown as a quit request does: once Xlib's exit is held off, SDL goes on asking
// the dead connection forever. So ours says what happened in one line, stops the sound
// output, saves a window change not yet saved, and ends the process with the failure
// status without running the exit's destructors, with nothing of the program's taken
// apart under a thread. A Wayland compositor that goes away SDL reports as a quit
// request; the connection's own error tells the two apart, and the program ends the
// same way.
#include <unistd.h>

#include <cstdio>

#include <SDL_syswm.h>
#include <wayland-client.h>

#include "platform/host/host_audio.h"
#include "platform/host/sdl/sdl_window.h"

namespace {
pid_t gProgram = 0;

[[noreturn]] void EndForLostDisplay() {
  // A process forked to show a desktop box has no sound of its own to stop.
  if (getpid() == gProgram) {
    std::fputs("gorvix: lost the display\n", stderr);
    HostCloseAudio();
    SdlSaveRememberedWindowNow();
  }
  _exit(1);
}

int OnLostDisplay(Display*) { EndForLostDisplay(); }

// The Wayland connection, once a window has shown which it is.
wl_display* WaylandConnection() {
  static wl_display* connection = nullptr;
  SdlWindowRecord* record = SdlAnyWindow();
  if (!connection && record) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(record->window, &info) && info.subsystem == SDL_SYSWM_WAYLAND)
      connection = info.info.wl.display;
  }
  return connection;
}
}  // namespace

void SdlWatchForLostDisplay() {
  gProgram = getpid();
  const char* driver = SDL_GetCurrentVideoDriver();
  // The whole process's handler, for every connection SDL opens.
  if (driver && SDL_strcmp(driver, "x11") == 0) XSetIOErrorHandler(OnLostDisplay);
}

void SdlEndIfDisplayLost() {
  wl_display* connection = WaylandConnection();
  if (connection && wl_display_get_error(connection) != 0) EndForLostDisplay();
}
