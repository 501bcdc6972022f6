// The SDL host's displays: SDL's video started once, the desktop's size for the
// picture's scale, and the display list.
#include <cstdio>

#include "platform/host/host_quit.h"
#include "platform/host/sdl/sdl_gamepad.h"
#include "platform/host/sdl/sdl_window.h"

namespace {
// The video driver for the desktop the environment names, null for none. SDL left to
// choose tries one driver after another, falling back at last to one that shows nothing,
// and the libraries of those with no desktop to talk to say so on standard error before
// the program can say it itself.
const char* DesktopDriver() {
  const char* x = SDL_getenv("DISPLAY");
  if (x && *x) return "x11";
  // A Wayland display is a socket in the session's runtime folder, or a path of its own.
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  if (wayland && *wayland && (wayland[0] == '/' || (runtime && *runtime))) return "wayland";
  return nullptr;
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
    // A driver the environment asks for (SDL_VIDEODRIVER) is SDL's to find.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool chosen = asked && *asked;
    const char* driver = chosen ? asked : DesktopDriver();
    if (!chosen && driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (!driver || SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      if (chosen) std::fprintf(stderr, "gorvix: cannot open the display: %s\n", SDL_GetError());
      else
        std::fprintf(stderr,
                     "gorvix: cannot open the display: no desktop found (DISPLAY and WAYLAND_DISPLAY name "
                     "none that answers)\n");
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
