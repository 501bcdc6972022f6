// The game window as the player leaves it: full screen or a window of their size, read
// from the settings file at the first need and saved a moment after each change (a
// window being dragged larger changes many times) and at the end, also an end that
// runs no exit handlers (a lost display).
#include <cstdlib>

#include "platform/host/sdl/sdl_window.h"

namespace {
struct RememberedWindow {
  bool loaded = false;
  WindowSettings settings;
  bool unsaved = false;
  uint64_t changedAt = 0;
  bool leaveAlone = false;  // the file could not be read whole: it is the player's to mend
  bool failing = false;     // the last save failed and said why: the next failure is not said again
};
constexpr uint64_t kSaveDelaysPerSecond = 2;

RememberedWindow& Remembered() {
  static RememberedWindow remembered;
  return remembered;
}

void Save() {
  RememberedWindow& r = Remembered();
  if (!r.unsaved || r.leaveAlone) return;
  r.unsaved = false;
  r.failing = !WriteWindowSettings(WindowSettingsPath(), r.settings, r.failing);
}

void Remember(const WindowSettings& settings) {
  RememberedWindow& r = Remembered();
  if (r.settings == settings) return;
  r.settings = settings;
  r.unsaved = true;
  r.changedAt = HostClockCount();
}
}  // namespace

const WindowSettings& SdlRememberedWindow() {
  RememberedWindow& r = Remembered();
  if (!r.loaded) {
    r.loaded = true;
    r.settings = ReadWindowSettings(WindowSettingsPath(), &r.leaveAlone);
    std::atexit(Save);
  }
  return r.settings;
}

void SdlRememberFullscreen(const SdlWindowRecord& record) {
  if (!record.remembers) return;
  WindowSettings settings = SdlRememberedWindow();
  settings.fullscreen = record.fullscreen;
  Remember(settings);
}

void SdlRememberSize(const SdlWindowRecord& record) {
  if (!record.remembers || record.fullscreen || SdlRememberedWindow().fullscreen) return;
  WindowSettings settings = SdlRememberedWindow();
  SDL_GetWindowSize(record.window, &settings.width, &settings.height);
  Remember(settings);
}

void SdlSaveRememberedWindowNow() { Save(); }

void SdlSaveRememberedWindowWhenDue() {
  const RememberedWindow& r = Remembered();
  if (r.unsaved && HostClockCount() - r.changedAt > HostClockFrequency() / kSaveDelaysPerSecond) Save();
}
