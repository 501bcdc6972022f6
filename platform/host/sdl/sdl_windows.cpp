// The SDL host's windows: created, shown, titled, switched between full screen and a
// window, and found again by the program's id or SDL's.
#include <cstdio>
#include <map>
#include <memory>

#include "platform/host/sdl/sdl_window.h"
#include "platform/host/trace.h"

namespace {
std::map<HostWindow, std::unique_ptr<SdlWindowRecord>>& Windows() {
  static std::map<HostWindow, std::unique_ptr<SdlWindowRecord>> windows;
  return windows;
}
HostWindow gNextWindow = 1;
// Each SDL window carries its record under this name, so that an event finds it at once.
constexpr const char* kRecordKey = "gorvix-record";

// The window size the game's display has out of full screen: as the player last left
// it, within this desktop, else the picture at the largest whole scale with room around.
SDL_Rect WindowPlace(const SdlWindowRecord& record) {
  WindowSettings size = SdlRememberedWindow();
  SDL_Rect usable = {0, 0, 0, 0};
  const bool known = SdlUsableDesktop(record.window, usable);
  if (size.width <= 0) {
    const int scale = HostPreferredScale(record.desc.width, record.desc.height);
    size.width = record.desc.width * scale;
    size.height = record.desc.height * scale;
  } else if (known) {
    // A size remembered from a larger desktop (or written by hand) shrinks to this one.
    FitWindowToDesktop(size, usable.w, usable.h, record.desc.width, record.desc.height);
  }
  // Centred on the desktop: the window manager keeps the place through each full screen.
  return {usable.x + (usable.w - size.width) / 2, usable.y + (usable.h - size.height) / 2, size.width, size.height};
}

void ApplyFullscreen(SdlWindowRecord& record, bool fullscreen) {
  record.fullscreen = fullscreen;
  // A topmost window stays in front only while it fills the screen: as an ordinary
  // window it takes its place among the others. For a hidden window SDL writes its whole
  // state afresh, so the topmost state goes first.
  if (fullscreen && record.desc.topmost) SDL_SetWindowAlwaysOnTop(record.window, SDL_TRUE);
  if (!SdlSetFullscreenState(record.window, fullscreen))
    SDL_SetWindowFullscreen(record.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Leaving full screen first: the window manager's own record of it would bring the
  // topmost state back.
  if (!fullscreen && record.desc.topmost) SDL_SetWindowAlwaysOnTop(record.window, SDL_FALSE);
}
}  // namespace

SdlWindowRecord* SdlFindWindow(HostWindow id) {
  auto it = Windows().find(id);
  return it == Windows().end() ? nullptr : it->second.get();
}

SdlWindowRecord* SdlAnyWindow() { return Windows().empty() ? nullptr : Windows().begin()->second.get(); }

SdlWindowRecord* SdlFindWindowBySdlId(Uint32 sdlWindowId) {
  SDL_Window* window = sdlWindowId ? SDL_GetWindowFromID(sdlWindowId) : nullptr;
  return window ? static_cast<SdlWindowRecord*>(SDL_GetWindowData(window, kRecordKey)) : nullptr;
}

HostWindow HostCreateWindow(const HostWindowDesc& desc) {
  if (!SdlEnsureVideo()) return 0;
  auto record = std::make_unique<SdlWindowRecord>();
  record->desc = desc;
  record->canToggle = desc.fullscreen || desc.resizable;
  // A window that fills the screen is made hidden and shown once in that state.
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (!desc.visible || desc.fullscreen) flags |= SDL_WINDOW_HIDDEN;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (desc.borderless) flags |= SDL_WINDOW_BORDERLESS;
  const int scale = desc.scale > 0 ? desc.scale : 1;
  record->window = SDL_CreateWindow(desc.title ? desc.title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    desc.width * scale, desc.height * scale, flags);
  if (!record->window) {
    std::fprintf(stderr, "gorvix: cannot create a window: %s\n", SDL_GetError());
    return 0;
  }
  // A window that could show nothing would leave the player waiting before a blank screen.
  if (!record->canvas.Open(record->window)) {
    std::fprintf(stderr, "gorvix: cannot show a picture in a window: %s\n", SDL_GetError());
    record->canvas.Close();
    SDL_DestroyWindow(record->window);
    return 0;
  }
  if (!desc.borderless && !desc.windowMenu) SdlLeaveOutWindowMenu(record->window);
  if (desc.fullscreen) {
    ApplyFullscreen(*record, true);
    if (desc.visible) SDL_ShowWindow(record->window);
  }
  const HostWindow id = gNextWindow++;
  record->id = id;
  SDL_SetWindowData(record->window, kRecordKey, record.get());
  Windows()[id] = std::move(record);
  return id;
}

void HostDestroyWindow(HostWindow window) {
  auto it = Windows().find(window);
  if (it == Windows().end()) return;
  it->second->canvas.Close();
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
  if (fullscreen && !record->canToggle) {
    // The first window asked to fill the screen is the game's display: it opens as the
    // player last left it, and remembers how they leave it. It becomes an ordinary window
    // the player can resize, placed once at its window size (the window manager brings
    // that back after each full screen); done before it is shown, nothing waits.
    record->canToggle = true;
    record->remembers = true;
    fullscreen = SdlRememberedWindow().fullscreen;
    SDL_SetWindowBordered(record->window, SDL_TRUE);
    SDL_SetWindowResizable(record->window, SDL_TRUE);
    SdlPlaceWindow(record->window, WindowPlace(*record));
    if (fullscreen != record->fullscreen) ApplyFullscreen(*record, fullscreen);
    return;
  }
  if (record->fullscreen != fullscreen) ApplyFullscreen(*record, fullscreen);
}

// Alt+Enter switches between desktop full screen and a resizable window; it is the
// host's own key and never reaches the program.
void SdlToggleFullscreen(SdlWindowRecord& record) {
  HostSetWindowFullscreen(record.id, !record.fullscreen);
  SdlRememberFullscreen(record);
  TraceCall("window-mode");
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

// The desktop's keyboard is always at hand.
void HostSetTextField(HostWindow, const void*, bool, int, int, int, int) {}
