// The process entry: the program is written as a Windows program, so main answers the
// Linux program's own options, then hands over to WinMain with the executable's instance
// and returns its result as the exit code. The game takes no arguments.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include <windows.h>

#include "platform/entry/command_line.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

namespace {
// Standard input, output and error that a caller closed are opened on /dev/null before
// anything else opens a file: the first file or socket the program opened would take a
// closed one's number, and a line meant for standard error would go into it.
// A new descriptor takes the lowest free number, which is the closed one: those below it
// are open by then. Without /dev/null the program goes on with what it has.
void OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) != fd) return;
}
}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  const int status = AnswerCommandLine(argc, argv, stdout, stderr);
  if (status >= 0) return status;
  // In play, a line written to a pipe whose reader has gone (standard error into a pager
  // or a log reader that ended) fails with EPIPE instead of ending the game.
  signal(SIGPIPE, SIG_IGN);
  char noArguments[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
}
