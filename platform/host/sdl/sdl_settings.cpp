// The window settings file: a few "key=value" lines, read without waiting and only from
// a regular file, with every value checked, and replaced whole, so that a crash or a full
// disk never leaves half a file.
#include "platform/host/sdl/sdl_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/host/printable_text.h"
#include "platform/host/sdl/sdl_whole_file.h"

namespace {
// Both bounds are themselves accepted: a side of 100 or 32768 passes, 99 or 32769 does not.
constexpr int kSmallestSide = 100;
constexpr int kLargestSide = 32768;
// Far more than the file ever holds: anything larger is not ours.
constexpr off_t kLargestFile = 4096;

// Digits only, so a sign, a space or a fraction is refused, and at most five of them, so atoi
// cannot overflow. Leading zeros pass: "00640" gives 640. A number out of range is still stored in
// side before false is returned, so a caller must not use side after a failure.
bool ParseSide(const std::string& text, int& side) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  side = std::atoi(text.c_str());
  return side >= kSmallestSide && side <= kLargestSide;
}

// Makes each folder above the file, outermost first, and never the part after the last slash. The
// search starts at 1 to pass over the root's own slash: "/a/b/window.conf" makes "/a", then
// "/a/b". A folder already there counts as made.
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}
}  // namespace

// One unknown key or bad value refuses the whole text, and lines before it have already changed
// out, so out is only good when this returns true. A key given twice takes its last value.
bool ParseWindowSettings(const std::string& text, WindowSettings& out, std::string& why) {
  std::istringstream lines(text);
  std::string line;
  bool mode = false, width = false, height = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    // Without an equals sign the key is the whole line and the value is empty, which no branch
    // accepts.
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
      why = "the line \"" + PrintableText(line, 40) + "\" means nothing here";
      return false;
    }
  }
  if (!mode) why = "it names no mode";
  else if (width != height) why = "it gives only one side of the window";
  // The sides come both or not at all; with neither, out keeps the size it came with.
  return mode && width == height;
}

std::string WindowSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute folder counts: a relative one would depend on where the game runs.
  if (config && config[0] == '/') return std::string(config) + "/gorvix/window.conf";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/gorvix/window.conf";
  return {};
}

WindowSettings ReadWindowSettings(const std::string& path, bool* leaveAlone) {
  WindowSettings settings;
  if (leaveAlone) *leaveAlone = false;
  if (path.empty()) return settings;
  // Without waiting: opening a pipe for reading would wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // No file, or no folder to hold it, is an ordinary first run: defaults, no message, and
  // leaveAlone stays false so that a save may create it.
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return settings;
  std::string why;
  bool whole = false;  // the file was read whole (and may be replaced)
  struct stat status;
  if (fd < 0) {
    why = std::string("it cannot be read: ") + std::strerror(errno);
  } else if (fstat(fd, &status) != 0) {
    why = std::string("it cannot be read: ") + std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    why = "it is not a file";
  } else if (status.st_size > kLargestFile) {
    why = "it is far too large";
  } else {
    // The one byte past the limit shows a file that grew after fstat: 4097 bytes read means too
    // large.
    std::string text(kLargestFile + 1, '\0');
    size_t got = 0;
    ssize_t count = 0;
    while (got < text.size() && (count = read(fd, text.data() + got, text.size() - got)) != 0) {
      if (count > 0) got += static_cast<size_t>(count);
      else if (errno != EINTR) break;
    }
    text.resize(got);
    // Only a read error other than EINTR leaves count negative here, with errno still that of the
    // read.
    if (count < 0) {
      why = std::string("it cannot be read: ") + std::strerror(errno);
    } else if (got > static_cast<size_t>(kLargestFile)) {
      why = "it is far too large";
    } else {
      whole = true;
      if (text.empty()) why = "it is empty";
      else if (ParseWindowSettings(text, settings, why)) why.clear();
    }
  }
  if (fd >= 0) close(fd);
  if (leaveAlone) *leaveAlone = !whole;
  if (why.empty()) return settings;
  std::fprintf(stderr, "gorvix: %s is ignored: %s\n", PrintableText(path, 256).c_str(), why.c_str());
  // Fresh defaults, because a failed parse may have left settings half filled.
  return WindowSettings{};
}

void FitWindowToDesktop(WindowSettings& settings, int usableWidth, int usableHeight, int pictureWidth,
                        int pictureHeight) {
  if (settings.width <= usableWidth && settings.height <= usableHeight) return;
  // Whole-number division rounds down: a 640x480 picture on a usable 1600x900 gives min(2, 1) = 1,
  // so the window becomes 640x480. On 600x400 it gives 0, and each side is cut separately below.
  const int scale =
      pictureWidth > 0 && pictureHeight > 0 ? std::min(usableWidth / pictureWidth, usableHeight / pictureHeight) : 0;
  if (scale >= 1) {
    settings.width = pictureWidth * scale;
    settings.height = pictureHeight * scale;
  } else {
    settings.width = std::max(1, std::min(settings.width, usableWidth));
    settings.height = std::max(1, std::min(settings.height, usableHeight));
  }
}

bool WriteWindowSettings(const std::string& path, const WindowSettings& settings, bool quiet) {
  if (path.empty()) return false;
  std::string text = "# The Gorvix window, as the player last left it.\n";
  text += settings.fullscreen ? "mode=fullscreen\n" : "mode=window\n";
  // A size never set is left out, since the parser would refuse a side of 0.
  if (settings.width > 0 && settings.height > 0)
    text += "width=" + std::to_string(settings.width) + "\nheight=" + std::to_string(settings.height) + "\n";
  // The folders must exist before the temporary can be made beside the file. Whichever step fails
  // leaves its errno for the message.
  const bool written = MakeFolders(path) && ReplaceFileWhole(path, text);
  if (!written && !quiet)
    std::fprintf(stderr, "gorvix: the window settings cannot be saved in %s: %s\n", path.c_str(), std::strerror(errno));
  return written;
}
