// The process entry: the program is written as a Windows program, so main hands over
// to WinMain with the executable's instance and the command line, and returns its
// result as the exit code.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include <windows.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

namespace {
// Standard input, output and error that a caller closed are opened on /dev/null before
// anything else opens a file: the first file or socket the program opened would take a
// closed one's number, and a line meant for standard error would go into it.
void OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", O_RDWR);
    // /dev/null itself is missing: the program goes on with what it has.
    if (opened < 0) return;
    if (opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}
}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
