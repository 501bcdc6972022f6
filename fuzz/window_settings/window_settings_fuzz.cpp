// The window settings file's reader: any bytes as the file's text. What it accepts has
// sides the window can have, and a remembered size fitted to any desktop lies within it.
#include <cstdint>
#include <string>

#include "platform/host/sdl/sdl_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  WindowSettings settings;
  std::string why;
  if (!ParseWindowSettings(text, settings, why)) {
    if (why.empty()) __builtin_trap();  // refused without a reason
    return 0;
  }
  if (settings.width != 0 || settings.height != 0) {
    if (settings.width < 100 || settings.height < 100 || settings.width > 32768 || settings.height > 32768)
      __builtin_trap();
  }
  static const int desktops[][2] = {{640, 480}, {800, 600}, {1280, 800}, {1920, 1080}, {3840, 2160}, {100, 5000}};
  for (const auto& desktop : desktops) {
    WindowSettings fitted = settings;
    FitWindowToDesktop(fitted, desktop[0], desktop[1], 800, 600);
    if (fitted.width > desktop[0] || fitted.height > desktop[1] || fitted.width < 0 || fitted.height < 0)
      __builtin_trap();
  }
  return 0;
}
