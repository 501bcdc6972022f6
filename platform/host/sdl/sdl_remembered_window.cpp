// The game window as the player leaves it: full screen or a window of their size, read
// from the settings file at the first need and saved a moment after each change (a
// window being dragged larger changes many times) and at the end.
#include <cstdlib>

#include "platform/host/sdl/sdl_window.h"

namespace {
struct RememberedWindow {
  bool loaded = false;
  WindowSettings settings;
  bool unsaved = false;
  uint64_t changedAt = 0;
  bool leaveAlone = false;  // the file could not be read whole: it is the player's to mend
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
  WriteWindowSettings(WindowSettingsPath(), r.settings);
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

void SdlSaveRememberedWindowWhenDue() {
  const RememberedWindow& r = Remembered();
  if (r.unsaved && HostClockCount() - r.changedAt > HostClockFrequency() / kSaveDelaysPerSecond) Save();
}
