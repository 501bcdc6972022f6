/*
 * Sets up and inspects the DirectDraw objects that display tests work on. A test makes the window
 * first, since the display object takes its exclusive mode from that window, then builds the flip
 * chain on the display and reads or writes surfaces through Lock. Messages are pumped after the
 * window is made and after it is destroyed, so none of them waits for the next step.
 */
#include "tests/support/display_test_util.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/plain_window.h"

HWND CreateTestWindow() {
  HWND window = MakePlainWindow("DISPLAYTEST", "Gorvix", 800, 600, WS_EX_TOPMOST);
  if (window) ShowWindow(window, SW_SHOWDEFAULT);
  PumpMessages();
  return window;
}

void DestroyTestWindow(HWND window) {
  if (window) DestroyWindow(window);
  PumpMessages();
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A window with an invalid area keeps producing WM_PAINT, so the area is validated here;
    // otherwise this loop would not end.
    if (msg.message == WM_PAINT) {
      ValidateRect(msg.hwnd, nullptr);
      continue;
    }
    // Removed without being acted on, so a quit posted by one test does not end a later message
    // loop.
    if (msg.message == WM_QUIT) continue;
    DispatchMessageA(&msg);
  }
}

IDirectDraw7* CreateExclusiveDisplay(HWND window) {
  IDirectDraw7* display = nullptr;
  if (DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&display), IID_IDirectDraw7, nullptr) != DD_OK)
    return nullptr;
  // The order matters: the exclusive cooperative level has to be held before the display mode may
  // be changed.
  if (display->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE) != DD_OK ||
      display->SetDisplayMode(800, 600, 8, 0, 0) != DD_OK) {
    display->Release();
    return nullptr;
  }
  return display;
}

SurfaceSize SizeOf(IDirectDrawSurface7* surface) {
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  surface->GetSurfaceDesc(&desc);
  return {static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight)};
}

std::vector<uint8_t> ReadPixels(IDirectDrawSurface7* surface) {
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  std::vector<uint8_t> pixels;
  if (surface->Lock(nullptr, &desc, DDLOCK_READONLY | DDLOCK_WAIT, nullptr) != DD_OK) {
    ADD_FAILURE() << "the surface cannot be locked";
    return pixels;
  }
  for (DWORD y = 0; y < desc.dwHeight; ++y) {
    // Rows lie lPitch bytes apart, which can be more than the width, so each row starts from the
    // pitch and only dwWidth bytes are copied. One byte per pixel is assumed.
    const uint8_t* row = static_cast<const uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
    pixels.insert(pixels.end(), row, row + desc.dwWidth);
  }
  surface->Unlock(nullptr);
  return pixels;
}

void WritePixels(IDirectDrawSurface7* surface, const std::function<uint8_t(int x, int y)>& value) {
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  for (DWORD y = 0; y < desc.dwHeight; ++y) {
    uint8_t* row = static_cast<uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
    for (DWORD x = 0; x < desc.dwWidth; ++x) row[x] = value(static_cast<int>(x), static_cast<int>(y));
  }
  surface->Unlock(nullptr);
}

ScopedWorkDirectory::ScopedWorkDirectory() {
  char buffer[4096];
  previous_ = getcwd(buffer, sizeof buffer) ? buffer : ".";
  char pattern[] = "/tmp/gorvix-display-XXXXXX";
  const char* made = mkdtemp(pattern);
  path_ = made ? made : "/tmp";
  if (chdir(path_.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path_;
}

ScopedWorkDirectory::~ScopedWorkDirectory() {
  // Relative paths name the earlier directory again from here on.
  if (chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << previous_;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

HRESULT CreateFlipChain(IDirectDraw7* display, IDirectDrawSurface7** primary, IDirectDrawSurface7** back) {
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.dwBackBufferCount = 1;
  // COMPLEX together with FLIP makes one CreateSurface call build the primary and its back buffer
  // as a chain.
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY;
  const HRESULT made = display->CreateSurface(&desc, primary, nullptr);
  if (made != DD_OK) return made;
  DDSCAPS2 caps = {};
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  // The back buffer already exists and is only looked up here. If that fails, *primary is still
  // set and is the caller's to release.
  return (*primary)->GetAttachedSurface(&caps, back);
}
