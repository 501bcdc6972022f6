// Off-screen surfaces the tests draw on and read back. Header-only, so it links with
// whichever host the test uses.
#pragma once
#include <cstdint>
#include <cstring>

#include <windows.h>
#include <ddraw.h>

// A plain off-screen surface of the given size, or nullptr; a fresh one is all index 0.
inline IDirectDrawSurface7* MakeOffscreenSurface(IDirectDraw7* directDraw, int width, int height) {
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.dwWidth = width;
  desc.dwHeight = height;
  IDirectDrawSurface7* surface = nullptr;
  if (FAILED(directDraw->CreateSurface(&desc, &surface, nullptr))) return nullptr;
  return surface;
}

// Sets every pixel of the surface to the palette index.
inline HRESULT FillSurface(IDirectDrawSurface7* surface, uint8_t value) {
  DDBLTFX fill;
  std::memset(&fill, 0, sizeof fill);
  fill.dwSize = sizeof fill;
  fill.dwFillColor = value;
  return surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill);
}
