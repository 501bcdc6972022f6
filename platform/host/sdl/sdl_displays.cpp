// The SDL host's displays: SDL's video started once, the desktop's size for the
// picture's scale, and the display list.
#include <cstdio>

#include "platform/host/host_quit.h"
#include "platform/host/sdl/sdl_gamepad.h"
#include "platform/host/sdl/sdl_window.h"

namespace {
// SDL falls back to a driver that shows nothing when no desktop answers; unless the
// environment asked for one of those, the player would face an invisible program.
bool FellBackToNoDisplay() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}
}  // namespace

bool SdlEnsureVideo() {
  static int state = 0;  // 0 not tried, 1 up, -1 failed
  if (state == 0) {
    // Window surfaces are the desktop's own memory, never textures of an OpenGL renderer:
    // a GPU driver would cost far more memory and threads than the pictures need.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The program's own handlers take the quit signals, SIGHUP among them, and let a
    // second one end it at once; a closed window is a close request, not a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    HostCatchQuitSignals();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "gorvix: cannot open the display: %s\n", SDL_GetError());
      state = -1;
    } else if (FellBackToNoDisplay()) {
      std::fprintf(stderr, "gorvix: cannot open the display: no desktop found (DISPLAY and WAYLAND_DISPLAY name none "
                           "that answers)\n");
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      state = -1;
    } else {
      state = 1;
      SdlWatchForLostDisplay();
      SdlGamepadStart();
    }
    // Without a display the program cannot go on: it ends with its failure status.
    if (state == -1) HostRequestQuit(1);
  }
  return state == 1;
}

bool SdlUsableDesktop(SDL_Window* window, SDL_Rect& usable) {
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  return SdlEnsureVideo() && SDL_GetDisplayUsableBounds(display >= 0 ? display : 0, &usable) == 0 && usable.w > 0 &&
         usable.h > 0;
}

int HostPreferredScale(int width, int height) {
  SDL_Rect usable;
  if (width <= 0 || height <= 0 || !SdlUsableDesktop(nullptr, usable)) return 1;
  int scale = 1;
  // Leave a fifth of the desktop free around the picture.
  while ((scale + 1) * width * 5 <= usable.w * 4 && (scale + 1) * height * 5 <= usable.h * 4) ++scale;
  return scale;
}

int HostDisplayCount() {
  if (!SdlEnsureVideo()) return 1;
  const int count = SDL_GetNumVideoDisplays();
  return count > 0 ? count : 1;
}

std::string HostDisplayName(int index) {
  const char* name = SdlEnsureVideo() ? SDL_GetDisplayName(index) : nullptr;
  return name ? name : "Display";
}
