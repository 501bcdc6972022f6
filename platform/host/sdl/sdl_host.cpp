// The SDL host: the real clock, the desktop's events, windows, message boxes and
// the clipboard.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include <SDL_syswm.h>

#include "platform/host/host_quit.h"
#include "platform/host/picture_scale.h"
#include "platform/host/sdl/sdl_gamepad.h"
#include "platform/host/sdl/sdl_settings.h"
#include "platform/host/sdl/sdl_window.h"

namespace {
std::map<HostWindow, std::unique_ptr<SdlWindowRecord>>& Windows() {
  static std::map<HostWindow, std::unique_ptr<SdlWindowRecord>> windows;
  return windows;
}
HostWindow gNextWindow = 1;
// The desktop is asked for new events at most this often: a game loop that looks for
// messages thousands of times a second would otherwise spend most of its time reading
// the display's connection, and a millisecond is far below what a player can notice.
constexpr uint64_t kPumpsPerSecond = 1000;
uint64_t gLastRead = 0;  // when the desktop's events were last read

uint16_t ModsOf(SDL_Keymod mod) {
  uint16_t mods = 0;
  if (mod & KMOD_SHIFT) mods |= HOST_MOD_SHIFT;
  if (mod & KMOD_CTRL) mods |= HOST_MOD_CTRL;
  if (mod & KMOD_ALT) mods |= HOST_MOD_ALT;
  return mods;
}

// SDL falls back to a driver that shows nothing when no desktop answers; unless the
// environment asked for one of those, the player would face an invisible program.
bool FellBackToNoDisplay() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

// A captioned window without a window menu: the window manager is told to offer a
// title and a border to move it by, and no close, minimise or maximise box (the Motif
// window manager hints, which X window managers read for this).
void LeaveOutWindowMenu(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  enum : unsigned long { kHintFunctions = 1, kHintDecorations = 2, kFunctionMove = 4, kDecorBorder = 2, kDecorTitle = 8 };
  const unsigned long hints[5] = {kHintFunctions | kHintDecorations, kFunctionMove, kDecorBorder | kDecorTitle, 0, 0};
  Display* display = info.info.x11.display;
  const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, info.info.x11.window, property, property, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
  XFlush(display);
}

// A point of the window in the logical pixels of its picture, placed as the presents place it.
void ToLogical(const SdlWindowRecord& record, int& x, int& y) {
  int w = 0, h = 0;
  SDL_GetWindowSize(record.window, &w, &h);
  const PictureRect place = PlacePicture(w, h, record.desc.width, record.desc.height);
  if (place.w <= 0 || place.h <= 0) return;
  const auto along = [](int at, int start, int placed, int logical) {
    const int64_t scaled = static_cast<int64_t>(at - start) * logical;
    return static_cast<int>(scaled >= 0 ? scaled / placed : (scaled - placed + 1) / placed);
  };
  x = along(x, place.x, place.w, record.desc.width);
  y = along(y, place.y, place.h, record.desc.height);
}

// The game window as the player leaves it, read at the first need and saved a moment
// after each change (a window being dragged larger changes many times) and at the end.
struct RememberedWindow {
  bool loaded = false;
  WindowSettings settings;
  bool unsaved = false;
  uint64_t changedAt = 0;
};
constexpr uint64_t kSaveDelaysPerSecond = 2;

RememberedWindow& Remembered() {
  static RememberedWindow remembered;
  return remembered;
}

void SaveRememberedWindow() {
  RememberedWindow& r = Remembered();
  if (!r.unsaved) return;
  r.unsaved = false;
  WriteWindowSettings(WindowSettingsPath(), r.settings);
}

const WindowSettings& RememberedSettings() {
  RememberedWindow& r = Remembered();
  if (!r.loaded) {
    r.loaded = true;
    r.settings = ReadWindowSettings(WindowSettingsPath());
    std::atexit(SaveRememberedWindow);
  }
  return r.settings;
}

void Remember(const WindowSettings& settings) {
  RememberedWindow& r = Remembered();
  if (r.settings == settings) return;
  r.settings = settings;
  r.unsaved = true;
  r.changedAt = HostClockCount();
}

// The window that has the keyboard's focus, 0 for none of ours.
HostWindow FocusedWindow() {
  SDL_Window* focus = SDL_GetKeyboardFocus();
  SdlWindowRecord* record = focus ? SdlFindWindowBySdlId(SDL_GetWindowID(focus)) : nullptr;
  return record ? record->id : 0;
}

// Alt+Enter switches between desktop full screen and a resizable window; it is the
// host's own key and never reaches the program.
void ToggleFullscreen(SdlWindowRecord& record) {
  HostSetWindowFullscreen(record.id, !record.fullscreen);
  if (!record.remembers) return;
  WindowSettings settings = RememberedSettings();
  settings.fullscreen = record.fullscreen;
  Remember(settings);
}

// A window the player sized keeps its size for the next time it is a window.
void RememberSize(SdlWindowRecord& record) {
  if (!record.remembers || record.fullscreen || RememberedSettings().fullscreen) return;
  WindowSettings settings = RememberedSettings();
  SDL_GetWindowSize(record.window, &settings.width, &settings.height);
  Remember(settings);
}
}  // namespace

uint64_t HostClockFrequency() { return SDL_GetPerformanceFrequency(); }

uint64_t HostClockCount() {
  static const uint64_t start = SDL_GetPerformanceCounter();
  return SDL_GetPerformanceCounter() - start;
}

void HostSleepMicroseconds(uint64_t microseconds) {
  SDL_Delay(static_cast<Uint32>((microseconds + 999) / 1000));
}

bool SdlEnsureVideo() {
  static int state = 0;  // 0 not tried, 1 up, -1 failed
  if (state == 0) {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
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

SdlWindowRecord* SdlFindWindow(HostWindow id) {
  auto it = Windows().find(id);
  return it == Windows().end() ? nullptr : it->second.get();
}

SdlWindowRecord* SdlAnyWindow() { return Windows().empty() ? nullptr : Windows().begin()->second.get(); }

SdlWindowRecord* SdlFindWindowBySdlId(Uint32 sdlWindowId) {
  for (auto& [id, record] : Windows())
    if (SDL_GetWindowID(record->window) == sdlWindowId) return record.get();
  return nullptr;
}

int HostPreferredScale(int width, int height) {
  if (!SdlEnsureVideo() || width <= 0 || height <= 0) return 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale = 1;
  // Leave a fifth of the desktop free around the picture.
  while ((scale + 1) * width * 5 <= usable.w * 4 && (scale + 1) * height * 5 <= usable.h * 4) ++scale;
  return scale;
}

HostWindow HostCreateWindow(const HostWindowDesc& desc) {
  if (!SdlEnsureVideo()) return 0;
  auto record = std::make_unique<SdlWindowRecord>();
  record->desc = desc;
  record->fullscreen = desc.fullscreen;
  record->canToggle = desc.fullscreen || desc.resizable;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (!desc.visible) flags |= SDL_WINDOW_HIDDEN;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // A topmost window stays in front only while it fills the screen: as an ordinary
  // window it takes its place among the others.
  if (desc.topmost && desc.fullscreen) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (desc.borderless) flags |= SDL_WINDOW_BORDERLESS;
  const int scale = desc.scale > 0 ? desc.scale : 1;
  record->window = SDL_CreateWindow(desc.title ? desc.title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    desc.width * scale, desc.height * scale, flags);
  if (!record->window) {
    std::fprintf(stderr, "gorvix: cannot create a window: %s\n", SDL_GetError());
    return 0;
  }
  if (!desc.borderless && !desc.windowMenu) LeaveOutWindowMenu(record->window);
  const HostWindow id = gNextWindow++;
  record->id = id;
  Windows()[id] = std::move(record);
  return id;
}

void HostDestroyWindow(HostWindow window) {
  auto it = Windows().find(window);
  if (it == Windows().end()) return;
  SDL_DestroyWindow(it->second->window);
  Windows().erase(it);
}

void HostShowWindow(HostWindow window, bool visible) {
  if (SdlWindowRecord* record = SdlFindWindow(window)) {
    if (visible) {
      SDL_ShowWindow(record->window);
      SDL_RaiseWindow(record->window);
    } else {
      SDL_HideWindow(record->window);
    }
  }
}

void HostSetWindowTitle(HostWindow window, const char* title) {
  if (SdlWindowRecord* record = SdlFindWindow(window)) SDL_SetWindowTitle(record->window, title ? title : "");
}

void HostSetWindowIcon(HostWindow window, const uint32_t* argb, int width, int height) {
  SdlWindowRecord* record = SdlFindWindow(window);
  if (!record || !argb || width <= 0 || height <= 0) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(record->window, icon);
  SDL_FreeSurface(icon);
}

bool HostWindowHasFocus(HostWindow window) {
  SdlWindowRecord* record = SdlFindWindow(window);
  return record && (SDL_GetWindowFlags(record->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void HostSetWindowFullscreen(HostWindow window, bool fullscreen) {
  SdlWindowRecord* record = SdlFindWindow(window);
  if (!record) return;
  bool windowAnyway = false;
  if (fullscreen && !record->canToggle) {
    // The first window asked to fill the screen is the game's display: it opens as the
    // player last left it, and remembers how they leave it.
    record->canToggle = true;
    record->remembers = true;
    windowAnyway = !RememberedSettings().fullscreen;
  }
  if (windowAnyway) {
    fullscreen = false;
  } else if (record->fullscreen == fullscreen) {
    return;
  }
  record->fullscreen = fullscreen;
  if (fullscreen && record->desc.topmost) SDL_SetWindowAlwaysOnTop(record->window, SDL_TRUE);
  SDL_SetWindowFullscreen(record->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!fullscreen) {
    // Leaving full screen first: the window manager's own record of it would bring the
    // topmost state back.
    if (record->desc.topmost) SDL_SetWindowAlwaysOnTop(record->window, SDL_FALSE);
    // Out of full screen the picture gets an ordinary window the player can resize, as
    // large as they last made it.
    SDL_SetWindowBordered(record->window, SDL_TRUE);
    SDL_SetWindowResizable(record->window, SDL_TRUE);
    const WindowSettings& remembered = RememberedSettings();
    if (record->remembers && remembered.width > 0) {
      SDL_SetWindowSize(record->window, remembered.width, remembered.height);
    } else {
      const int scale = HostPreferredScale(record->desc.width, record->desc.height);
      SDL_SetWindowSize(record->window, record->desc.width * scale, record->desc.height * scale);
    }
    SDL_SetWindowPosition(record->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

bool HostWindowIsFullscreen(HostWindow window) {
  SdlWindowRecord* record = SdlFindWindow(window);
  return record && record->fullscreen;
}

void HostSetCursorVisible(bool visible) {
  static int shown = -1;
  if (shown == static_cast<int>(visible)) return;
  shown = visible;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void HostPumpEvents() {
  // A quit request is taken at once, even between two readings of the desktop.
  HostDeliverQuitRequest();
  if (!SdlEnsureVideo()) return;
  const uint64_t now = HostClockCount();
  if (gLastRead && now - gLastRead < HostClockFrequency() / kPumpsPerSecond) return;
  if (Remembered().unsaved && now - Remembered().changedAt > HostClockFrequency() / kSaveDelaysPerSecond)
    SaveRememberedWindow();
  SdlReadDesktop();
}

int SdlReadDesktop() {
  gLastRead = HostClockCount();
  int count = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ++count;
    HostEvent out;
    switch (e.type) {
      case SDL_QUIT:
        HostRequestQuit(0);
        HostDeliverQuitRequest();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        SdlWindowRecord* record = SdlFindWindowBySdlId(e.key.windowID);
        if (e.type == SDL_KEYDOWN && record && e.key.keysym.scancode == SDL_SCANCODE_RETURN &&
            (e.key.keysym.mod & KMOD_ALT) && record->canToggle) {
          if (!e.key.repeat) ToggleFullscreen(*record);
          break;
        }
        out.type = e.type == SDL_KEYDOWN ? HOST_EVENT_KEY_DOWN : HOST_EVENT_KEY_UP;
        out.window = record ? record->id : 0;
        out.dik = SdlScancodeToDik(e.key.keysym.scancode);
        out.repeat = e.key.repeat != 0;
        out.mods = ModsOf(static_cast<SDL_Keymod>(e.key.keysym.mod));
        if (out.dik) HostDeliverEvent(out);
        break;
      }
      case SDL_TEXTINPUT: {
        SdlWindowRecord* record = SdlFindWindowBySdlId(e.text.windowID);
        out.type = HOST_EVENT_TEXT;
        out.window = record ? record->id : 0;
        SDL_strlcpy(out.text, e.text.text, sizeof out.text);
        HostDeliverEvent(out);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        SdlWindowRecord* record = SdlFindWindowBySdlId(e.button.windowID);
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? HOST_EVENT_MOUSE_DOWN : HOST_EVENT_MOUSE_UP;
        out.window = record ? record->id : 0;
        out.x = e.button.x;
        out.y = e.button.y;
        if (record) ToLogical(*record, out.x, out.y);
        out.button = e.button.button;
        out.mods = ModsOf(SDL_GetModState());
        HostDeliverEvent(out);
        break;
      }
      case SDL_MOUSEMOTION: {
        SdlWindowRecord* record = SdlFindWindowBySdlId(e.motion.windowID);
        out.type = HOST_EVENT_MOUSE_MOVE;
        out.window = record ? record->id : 0;
        out.x = e.motion.x;
        out.y = e.motion.y;
        if (record) ToLogical(*record, out.x, out.y);
        out.button = (e.motion.state & SDL_BUTTON_LMASK) ? 1 : 0;
        HostDeliverEvent(out);
        break;
      }
      case SDL_MOUSEWHEEL: {
        SdlWindowRecord* record = SdlFindWindowBySdlId(e.wheel.windowID);
        out.type = HOST_EVENT_MOUSE_WHEEL;
        out.window = record ? record->id : 0;
        out.y = e.wheel.y;
        HostDeliverEvent(out);
        break;
      }
      case SDL_WINDOWEVENT: {
        SdlWindowRecord* record = SdlFindWindowBySdlId(e.window.windowID);
        if (!record) break;
        out.window = record->id;
        // The desktop may have lost what the window showed: the next present sends all of it.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RememberSize(*record);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
          record->repaint = true;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = HOST_EVENT_FOCUS_GAINED; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: out.type = HOST_EVENT_FOCUS_LOST; break;
          case SDL_WINDOWEVENT_MINIMIZED: out.type = HOST_EVENT_MINIMIZED; break;
          case SDL_WINDOWEVENT_RESTORED: out.type = HOST_EVENT_RESTORED; break;
          case SDL_WINDOWEVENT_CLOSE: out.type = HOST_EVENT_CLOSE; break;
          default: continue;
        }
        HostDeliverEvent(out);
        break;
      }
      default:
        SdlGamepadEvent(e, FocusedWindow());
        break;
    }
  }
  return count;
}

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

std::string HostGetClipboardText() {
  if (!SdlEnsureVideo()) return {};
  char* text = SDL_GetClipboardText();
  std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

void HostSetClipboardText(const std::string& text) {
  if (SdlEnsureVideo()) SDL_SetClipboardText(text.c_str());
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
