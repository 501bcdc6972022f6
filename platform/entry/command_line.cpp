#include "platform/entry/command_line.h"

#include <cerrno>
#include <cstring>

#include "gorvix_version.h"
#include "platform/host/printable_text.h"

namespace {
const char kUsage[] =
    "Usage: gorvix [--help | --version]\n"
    "\n"
    "Gorvix, a small arcade game: ride the red dragon, burn the walkers and shoot\n"
    "down the boss over three levels. A launcher asks for your name first.\n"
    "\n"
    "Keys:\n"
    "  Left, Right     walk\n"
    "  Up              launch a missile\n"
    "  Down            breathe fire\n"
    "  F1              start a new game\n"
    "  F7              skip to the next level\n"
    "  Esc, F12        quit\n"
    "  Alt+Enter       full screen or a window\n"
    "\n"
    "Gamepad:\n"
    "  d-pad, stick    walk; in the launcher, move between its controls\n"
    "  A               launch a missile; in the launcher, press what has the focus\n"
    "  B, X            breathe fire\n"
    "  Start           start a new game; in the launcher, PLAY\n"
    "  Back, held 1 s  quit\n"
    "\n"
    "Full screen or the window's size, as you last left it, is kept in\n"
    "$XDG_CONFIG_HOME/gorvix/window.conf, or ~/.config/gorvix/window.conf\n"
    "when that is not set.\n"
    "\n"
    "Options:\n"
    "  -h, --help      print this and exit\n"
    "  --version       print the version and exit\n";

// What was asked for, on out: 0 once it is written, else 1 with the system's reason on
// err, as a full disk or a closed pipe must not pass for an answer.
int Answer(const char* text, const char* what, std::FILE* out, std::FILE* err) {
  errno = 0;
  if (std::fputs(text, out) >= 0 && std::fflush(out) == 0 && !std::ferror(out)) return 0;
  std::fprintf(err, "gorvix: cannot write the %s: %s\n", what, errno ? std::strerror(errno) : "write error");
  return 1;
}
}  // namespace

int AnswerCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  if (argc < 2) return -1;
  const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
  const bool version = std::strcmp(argv[1], "--version") == 0;
  if (argc == 2 && help) return Answer(kUsage, "usage", out, err);
  if (argc == 2 && version) return Answer("gorvix " GORVIX_VERSION "\n", "version", out, err);
  // The first argument that cannot be taken: an unknown one, or one after an option.
  const char* unexpected = help || version ? argv[2] : argv[1];
  std::fprintf(err, "gorvix: unexpected argument: %s\n\n%s", PrintableText(unexpected).c_str(), kUsage);
  return 2;
}
