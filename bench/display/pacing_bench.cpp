// How presenting through SDL paces a game loop: the loop of the game (take a message,
// tick when the tick interval has passed, flip on every pass) runs for a few seconds
// at each level's interval on the real SDL host, and the achieved tick rate, the
// processor time, the presents, the longest flip and how late ticks come are
// reported. Needs a display (for example Xvfb); without one it says so and ends.
// An argument gives the seconds per level (default 4).
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include <windows.h>
#include <ddraw.h>

#include "display/bitmap_loader.h"
#include "bench/display/bench_clock.h"
#include "platform/ddraw/ddraw_testing.h"
#include "resources/resource.h"
#include "tests/support/plain_window.h"

int main(int argc, char** argv) {
  const double runSeconds = argc > 1 ? std::atof(argv[1]) : 4.0;
  HWND window = MakePlainWindow("PACING", "Gorvix pacing", 800, 600, WS_EX_TOPMOST);
  if (!window) {
    std::puts("pacing: no display to present to; nothing measured");
    return 0;
  }
  IDirectDraw7* display = nullptr;
  DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&display), IID_IDirectDraw7, nullptr);
  display->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE);
  display->SetDisplayMode(800, 600, 8, 0, 0);
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.dwBackBufferCount = 1;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY;
  IDirectDrawSurface7 *primary = nullptr, *back = nullptr;
  if (display->CreateSurface(&desc, &primary, nullptr) != DD_OK) return 1;
  DDSCAPS2 caps = {};
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  primary->GetAttachedSurface(&caps, &back);
  IDirectDrawPalette* palette = LoadPalette(display, nullptr);
  primary->SetPalette(palette);
  IDirectDrawSurface7* sprite = LoadBitmapSurface(display, MAKEINTRESOURCE(IDB_DRAGON_LEFT_1), 0, 0);
  SetSourceColorKey(sprite, RGB(0, 0, 0));
  ShowWindow(window, SW_SHOWDEFAULT);

  std::printf("%-6s %9s %9s %8s %7s %11s %13s %13s %13s %9s\n", "level", "ticks/s", "designed", "error", "cpu",
              "presents/s", "mean present", "longest flip", "mean lateness", "passes/s");
  for (int level = 1; level <= 3; ++level) {
    const double interval = 0.05000000074505806 - 0.01 * level;
    const double designed = 1.0 / interval;
    long ticks = 0, passes = 0;
    double longestFlip = 0, presentTime = 0;
    long presents = 0;
    uint64_t lastPresentedAt = DirectDrawLastPresentCount(display);
    const double cpuStart = ProcessorSeconds();
    const double start = Seconds();
    double lastTick = start, firstTick = start;
    DWORD frame = 0;
    double tickLate = 0;
    while (Seconds() - start < runSeconds) {
      MSG msg;
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      if (Seconds() - lastTick > interval) {
        tickLate += Seconds() - lastTick - interval;
        // A tick's drawing: a playfield fill and a dozen sprites.
        DDBLTFX fx = {};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = 40 + frame % 8;
        RECT field = {100, 100, 700, 500};
        back->Blt(&field, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        for (int i = 0; i < 12; ++i)
          back->BltFast(100 + (frame * 5 + i * 40) % 500, 100 + i * 30, sprite, nullptr,
                        DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        ++frame;
        ++ticks;
        lastTick = Seconds();
        if (ticks == 1) firstTick = lastTick;
      }
      const double before = Seconds();
      primary->Flip(nullptr, DDFLIP_WAIT);
      const double took = Seconds() - before;
      longestFlip = std::max(longestFlip, took);
      // The display object notes the time of every present it makes.
      const uint64_t presentedAt = DirectDrawLastPresentCount(display);
      if (presentedAt != lastPresentedAt) {
        lastPresentedAt = presentedAt;
        ++presents;
        presentTime += took;
      }
      ++passes;
    }
    const double elapsed = Seconds() - start;
    // Ticks per second between the first and the last tick, free of where the run's ends fall.
    const double rate = ticks > 1 ? (ticks - 1) / (lastTick - firstTick) : 0.0;
    std::printf("%-6d %9.2f %9.2f %7.2f%% %6.1f%% %11.2f %10.2f ms %10.2f ms %10.3f ms %9.0f\n", level, rate, designed,
                100.0 * (rate - designed) / designed, 100.0 * (ProcessorSeconds() - cpuStart) / elapsed,
                presents / elapsed, presents ? presentTime / presents * 1000 : 0.0, longestFlip * 1000,
                ticks ? tickLate / ticks * 1000 : 0.0, passes / elapsed);
  }
  sprite->Release();
  palette->Release();
  back->Release();
  primary->Release();
  display->Release();
  DestroyWindow(window);
  return 0;
}
