// The program's entry. The launcher, the start-up and the main loop join here as
// they are built; for now the program starts and ends cleanly.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
