// A top-level popup of a class of its own that leaves every message to the default
// procedure, for tests, benchmarks and fuzz targets that need a window to own a device
// and do not care for its messages. Header-only, so it links with whichever host the
// program uses.
#pragma once
#include <windows.h>

inline LRESULT CALLBACK PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Registers the class (a second registration of the same name fails harmlessly) and
// makes the window, with the extended style given; nullptr if no window could be made.
inline HWND MakePlainWindow(const char* className, const char* title = "Gorvix", int width = 800, int height = 600,
                            DWORD exStyle = 0) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PlainWindowProc;
  wc.lpszClassName = className;
  RegisterClassExA(&wc);
  return CreateWindowExA(exStyle, className, title, WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}
