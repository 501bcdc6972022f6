// The display objects, the display steps of start-up, presenting a frame and
// rebuilding the surfaces after their memory was lost.
#include "display/display.h"

#include <cstring>
#include <string>

#include "common/file_access.h"
#include "common/startup_report.h"
#include "display/background_check.h"
#include "display/bitmap_loader.h"
#include "resources/resource.h"

IDirectDraw7* gDirectDraw = nullptr;
IDirectDrawSurface7* gPrimarySurface = nullptr;
IDirectDrawSurface7* gBackBuffer = nullptr;
IDirectDrawPalette* gPalette = nullptr;
IDirectDrawSurface7* gBackgroundSurface = nullptr;
IDirectDrawSurface7* gGameOverScreen = nullptr;
IDirectDrawSurface7* gNextLevelScreen = nullptr;
IDirectDrawSurface7* gVictoryScreen = nullptr;
IDirectDrawSurface7* gIntroScreen = nullptr;

namespace {
HWND gScreenWindow = nullptr;

// Before a box of start-up: the desktop's mode back, then the screen shared again, so
// that the box is drawn over the desktop and not behind the game's picture.
void GiveBackScreen() {
  if (!gDirectDraw) return;
  gDirectDraw->RestoreDisplayMode();
  gDirectDraw->SetCooperativeLevel(gScreenWindow, DDSCL_NORMAL);
}

// Restore and redraw one picture surface; a screen whose load failed has nothing to restore.
void RestorePicture(IDirectDrawSurface7* surface, LPCSTR name) {
  if (!surface) return;
  surface->Restore();
  ReloadBitmap(surface, name);
}
}  // namespace

namespace {
// The background is the one picture read from outside: say which file, and where.
HRESULT ReportMissingBackground() {
  const std::string step = "loading the background (" + FullFileName(kBackgroundFile) + " could not be loaded)";
  return ReportStartupFailure(step.c_str(), DDERR_NOTFOUND);
}
}  // namespace

HRESULT InitDisplay(HWND window) {
  HRESULT hr = DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&gDirectDraw), IID_IDirectDraw7, nullptr);
  if (FAILED(hr)) return ReportStartupFailure("creating the DirectDraw object", hr);
  hr = gDirectDraw->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE);
  if (FAILED(hr)) return ReportStartupFailure("taking the screen for the game window", hr);
  gScreenWindow = window;
  SetScreenGiveBack(GiveBackScreen);
  hr = gDirectDraw->SetDisplayMode(kScreenWidth, kScreenHeight, kScreenBitsPerPixel, 0, 0);
  if (FAILED(hr)) return ReportStartupFailure("setting the display mode 800 x 600 x 8", hr);

  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.dwBackBufferCount = 1;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY;
  hr = gDirectDraw->CreateSurface(&desc, &gPrimarySurface, nullptr);
  if (FAILED(hr)) return ReportStartupFailure("creating the primary surface with its back buffer", hr);

  DDSCAPS2 caps;
  std::memset(&caps, 0, sizeof caps);
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  hr = gPrimarySurface->GetAttachedSurface(&caps, &gBackBuffer);
  if (FAILED(hr)) return ReportStartupFailure("getting the back buffer", hr);

  hr = CheckBackgroundFile(kBackgroundFile);
  if (FAILED(hr)) return hr;
  gPalette = LoadPalette(gDirectDraw, kBackgroundFile);
  hr = gPrimarySurface->SetPalette(gPalette);
  if (FAILED(hr)) return ReportStartupFailure("setting the palette", hr);

  gBackgroundSurface = LoadBitmapSurface(gDirectDraw, kBackgroundFile, 0, 0);
  gGameOverScreen = LoadBitmapSurface(gDirectDraw, MAKEINTRESOURCE(IDB_GAME_OVER), 0, 0);
  gNextLevelScreen = LoadBitmapSurface(gDirectDraw, MAKEINTRESOURCE(IDB_NEXT_LEVEL), 0, 0);
  gVictoryScreen = LoadBitmapSurface(gDirectDraw, MAKEINTRESOURCE(IDB_VICTORY), 0, 0);
  gIntroScreen = LoadBitmapSurface(gDirectDraw, MAKEINTRESOURCE(IDB_INTRO), 0, 0);

  LoadActorSprites();

  // Without its background the game cannot start; a blit is never given an empty source,
  // which not every DirectDraw survives.
  if (!gBackgroundSurface) return ReportMissingBackground();
  // The strips the game never repaints must be in both buffers of the chain.
  hr = gBackBuffer->BltFast(0, 0, gBackgroundSurface, nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
  if (FAILED(hr)) return ReportStartupFailure("drawing the background into the back buffer", hr);
  hr = gPrimarySurface->BltFast(0, 0, gBackgroundSurface, nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
  if (FAILED(hr)) return ReportStartupFailure("drawing the background into the screen", hr);
  return DD_OK;
}

void PresentFrame() {
  // A failed flip is not tried again: the next frame flips anew.
  if (!gPrimarySurface || gPrimarySurface->Flip(nullptr, DDFLIP_WAIT) != DDERR_SURFACELOST) return;
  // The pictures are drawn again once the display is back: while it is away (the game
  // left for another window) no surface can be restored, and the next lost flip asks again.
  if (gPrimarySurface->Restore() == DD_OK) RestoreSurfaces();
}

void HoldShownFrame() {
  if (gBackBuffer && gPrimarySurface)
    gBackBuffer->BltFast(0, 0, gPrimarySurface, nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
}

void RestoreSurfaces() {
  RestorePicture(gGameOverScreen, MAKEINTRESOURCE(IDB_GAME_OVER));
  RestorePicture(gBackgroundSurface, kBackgroundFile);
  RestorePicture(gNextLevelScreen, MAKEINTRESOURCE(IDB_NEXT_LEVEL));
  RestorePicture(gVictoryScreen, MAKEINTRESOURCE(IDB_VICTORY));
  RestorePicture(gIntroScreen, MAKEINTRESOURCE(IDB_INTRO));
  LoadActorSprites();
  // The back buffer comes back with the front of its chain.
  if (gBackBuffer) gBackBuffer->Restore();
  if (gPrimarySurface) gPrimarySurface->Restore();
}
