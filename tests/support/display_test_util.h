// What the display tests share: a game-like window on the headless host, a display
// object in exclusive full screen, and reading and writing a surface's pixels.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <windows.h>
#include <ddraw.h>

#include "platform/host/host.h"
#include "tests/support/offscreen_surface.h"

// A shown, focused 800 x 600 popup window, as the game creates it.
HWND CreateTestWindow();
void DestroyTestWindow(HWND window);
// Takes every queued message (so host events reach the layer), dispatching each.
void PumpMessages();

// A display object for the window in exclusive full screen at 800 x 600 x 8.
IDirectDraw7* CreateExclusiveDisplay(HWND window);
// The game's flip chain: a system-memory primary with one back buffer. The first failing
// call's result, or DD_OK.
HRESULT CreateFlipChain(IDirectDraw7* display, IDirectDrawSurface7** primary, IDirectDrawSurface7** back);

struct SurfaceSize {
  int width;
  int height;
};
SurfaceSize SizeOf(IDirectDrawSurface7* surface);
// The pixels, width * height, top row first (through Lock).
std::vector<uint8_t> ReadPixels(IDirectDrawSurface7* surface);
void WritePixels(IDirectDrawSurface7* surface, const std::function<uint8_t(int x, int y)>& value);

// A fresh directory to work in for the life of the object; the old one back after.
class ScopedWorkDirectory {
 public:
  ScopedWorkDirectory();
  ~ScopedWorkDirectory();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};
