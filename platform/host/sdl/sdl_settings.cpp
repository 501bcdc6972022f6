// The window settings file: a few "key=value" lines, read with every value checked and
// written atomically, so that a crash or a full disk never leaves half a file.
#include "platform/host/sdl/sdl_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {
constexpr int kSmallestSide = 100;
constexpr int kLargestSide = 32768;
// Far more than the file ever holds: anything larger is not ours.
constexpr std::streamoff kLargestFile = 4096;

// Five digits at most keep atoi far from overflow, and the digit test shuts out signs and spaces.
// So "00100" passes as 100, while "99" and "32769" fail the range. The side is stored even when
// the range refuses it, so a caller must not use it after false.
bool ParseSide(const std::string& text, int& side) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  side = std::atoi(text.c_str());
  return side >= kSmallestSide && side <= kLargestSide;
}

// The settings of the file's text, or a reason why there are none.
bool Parse(const std::string& text, WindowSettings& out, std::string& why) {
  std::istringstream lines(text);
  std::string line;
  bool mode = false, width = false, height = false;
  while (std::getline(lines, line)) {
    // Accepts a file saved with CRLF line ends, whose values would otherwise carry a trailing '\r'
    // and match nothing.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    // Without an '=', the key is the whole line and the value is empty, which no branch below
    // accepts, so the line is refused.
    const std::string key = line.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
    if (key == "mode" && (value == "fullscreen" || value == "window")) {
      out.fullscreen = value == "fullscreen";
      mode = true;
    } else if (key == "width" && ParseSide(value, out.width)) {
      width = true;
    } else if (key == "height" && ParseSide(value, out.height)) {
      height = true;
    } else {
      why = "the line \"" + line.substr(0, 40) + "\" means nothing here";
      return false;
    }
  }
  if (!mode) why = "it names no mode";
  else if (width != height) why = "it gives only one side of the window";
  // The mode is required, the sides only as a pair; a file with neither side passes and leaves
  // both at 0. A repeated key takes its last value.
  return mode && width == height;
}

bool MakeFolders(const std::string& path) {
  // Starts past the root slash and makes each parent in turn: "/a/b/window.conf" gives "/a", then
  // "/a/b". The file's own name has no slash after it, so it is never made a folder.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}
}  // namespace

std::string WindowSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute folder counts: a relative one would depend on where the game runs.
  if (config && config[0] == '/') return std::string(config) + "/gorvix/window.conf";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/gorvix/window.conf";
  return {};
}

WindowSettings ReadWindowSettings(const std::string& path) {
  WindowSettings defaults;
  if (path.empty()) return defaults;
  std::ifstream file(path, std::ios::binary);
  if (!file) return defaults;
  file.seekg(0, std::ios::end);
  // A failed tellg gives -1, which the test for size <= 0 catches before the cast to size_t.
  const std::streamoff size = file.tellg();
  file.seekg(0);
  std::string why;
  WindowSettings settings;
  if (size <= 0) {
    why = "it is empty";
  } else if (size > kLargestFile) {
    why = "it is far too large";
  } else {
    std::string text(static_cast<size_t>(size), '\0');
    file.read(text.data(), size);
    if (!file) why = "it cannot be read";
    else if (Parse(text, settings, why)) return settings;
  }
  std::fprintf(stderr, "gorvix: %s is ignored: %s\n", path.c_str(), why.c_str());
  // Parse may have filled part of settings before it failed, so the untouched defaults are
  // returned instead.
  return defaults;
}

bool WriteWindowSettings(const std::string& path, const WindowSettings& settings) {
  if (path.empty()) return false;
  std::string text = "# The Gorvix window, as the player last left it.\n";
  text += settings.fullscreen ? "mode=fullscreen\n" : "mode=window\n";
  // Unset sides are left out: ParseSide would refuse "width=0", and the next read would then
  // ignore the whole file, mode included.
  if (settings.width > 0 && settings.height > 0)
    text += "width=" + std::to_string(settings.width) + "\nheight=" + std::to_string(settings.height) + "\n";
  std::string temporary = path + ".XXXXXX";
  int fd = -1;
  // The folders must exist before mkstemp, which writes the name it chose over the X's in
  // temporary.
  bool written = MakeFolders(path) && (fd = mkstemp(temporary.data())) >= 0;
  if (written) {
    // The data is flushed before the rename, so the final name never points to contents still
    // unwritten.
    written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    // close comes first in the test so that the descriptor is released even after a failed write.
    written = close(fd) == 0 && written;
    written = written && rename(temporary.c_str(), path.c_str()) == 0;
    // unlink can change errno, and the message below needs the first failure's reason.
    const int error = errno;
    if (!written) unlink(temporary.c_str());
    errno = error;
  }
  if (!written)
    std::fprintf(stderr, "gorvix: the window settings cannot be saved in %s: %s\n", path.c_str(), std::strerror(errno));
  return written;
}
