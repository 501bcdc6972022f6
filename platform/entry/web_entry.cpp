// The program's entry in the page. The game takes no command line. Its main loop gives
// the browser its turns by suspending (asyncify), so returning from main would leave
// the runtime alive: the exit code ends it, and the page learns of it.
#include <cstdlib>

#include <windows.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

int main() {
  char commandLine[] = "";
  std::exit(WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT));
}
