// What the desktop program remembers of its game window between runs: full screen or
// a window, and the window's size. It is the host's own small file; the game itself
// keeps no settings.
#pragma once
#include <string>

struct WindowSettings {
  bool fullscreen = true;
  int width = 0;  // the window's size in the desktop's units, 0 when never set
  int height = 0;
  bool operator==(const WindowSettings&) const = default;
};

// $XDG_CONFIG_HOME/gorvix/window.conf, else ~/.config/gorvix/window.conf; empty when
// neither folder is known.
std::string WindowSettingsPath();
// The settings in the file, or the defaults: silently when there is no file yet, with
// one line on standard error when it is empty or damaged.
WindowSettings ReadWindowSettings(const std::string& path);
// Writes the file whole or not at all: a temporary file beside it, renamed over the old
// one. False, after one line on standard error, when that cannot be done.
bool WriteWindowSettings(const std::string& path, const WindowSettings& settings);
