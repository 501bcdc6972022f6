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
// one line on standard error saying why otherwise (it is not a file, cannot be read, is
// far too large, or is empty or damaged). The file is opened without waiting, so a pipe
// or a device of that name cannot hold the program up. leaveAlone, when given, tells
// whether the file is one the program must not replace: one it could not read whole
// (a damaged file is replaced by the next save).
WindowSettings ReadWindowSettings(const std::string& path, bool* leaveAlone = nullptr);
// The settings of a file's text, or false with the reason why there are none.
bool ParseWindowSettings(const std::string& text, WindowSettings& settings, std::string& why);
// A remembered window size for a desktop whose usable part is usableWidth x
// usableHeight: as it is when it fits, else the largest whole scale of the picture that
// fits, else as large as fits.
void FitWindowToDesktop(WindowSettings& settings, int usableWidth, int usableHeight, int pictureWidth,
                        int pictureHeight);
// Writes the file whole or not at all: a temporary file beside it, renamed over the old
// one. False, after one line on standard error unless quiet, when that cannot be done.
bool WriteWindowSettings(const std::string& path, const WindowSettings& settings, bool quiet = false);
