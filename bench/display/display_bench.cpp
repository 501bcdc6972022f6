// The two blits the game makes most: a colour-keyed sprite (the 100 x 80 dragon) and
// the 600 x 400 playfield repaint from the background, each beside the same copy made
// by SDL_BlitSurface between 8-bit surfaces; and the flip of the chain.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include <windows.h>
#include <ddraw.h>

#include "display/bitmap_loader.h"
#include "resources/resource.h"
#include "tests/support/offscreen_surface.h"

namespace {
constexpr int kScreenW = 800, kScreenH = 600;

// The DirectDraw surfaces and their SDL twins, built once by Shared and used by all four
// benchmarks, so each pair copies the same pixels.
struct Surfaces {
  IDirectDraw7* display = nullptr;
  IDirectDrawSurface7* target = nullptr;
  IDirectDrawSurface7* background = nullptr;
  IDirectDrawSurface7* sprite = nullptr;
  SDL_Surface* sdlTarget = nullptr;
  SDL_Surface* sdlBackground = nullptr;
  SDL_Surface* sdlSprite = nullptr;
};

// The same pixels in an 8-bit SDL surface.
SDL_Surface* Mirror(IDirectDrawSurface7* surface) {
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  surface->Lock(nullptr, &desc, DDLOCK_READONLY, nullptr);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight),
                                                    8, SDL_PIXELFORMAT_INDEX8);
  // Goes row by row because the two surfaces may pad their rows differently: each side steps by
  // its own pitch, and only the visible width is copied.
  for (DWORD y = 0; y < desc.dwHeight; ++y)
    std::memcpy(static_cast<uint8_t*>(out->pixels) + y * out->pitch,
                static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch, desc.dwWidth);
  surface->Unlock(nullptr);
  return out;
}

// The first call builds the set and later calls return the same one; each benchmark calls it
// before its loop, which keeps the set-up out of the timing.
Surfaces& Shared() {
  static Surfaces s = [] {
    Surfaces made;
    DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&made.display), IID_IDirectDraw7, nullptr);
    made.target = MakeOffscreenSurface(made.display, kScreenW, kScreenH);
    made.background = MakeOffscreenSurface(made.display, kScreenW, kScreenH);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    made.background->Lock(nullptr, &desc, 0, nullptr);
    // The cast keeps the low eight bits, so the pattern wraps: x = 40, y = 0 gives 280, stored as
    // 24.
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x)
        static_cast<uint8_t*>(desc.lpSurface)[y * desc.lPitch + x] = static_cast<uint8_t>(x * 7 + y * 13);
    made.background->Unlock(nullptr);
    made.sprite = LoadBitmapSurface(made.display, MAKEINTRESOURCE(IDB_DRAGON_LEFT_1), 0, 0);
    SetSourceColorKey(made.sprite, RGB(0, 0, 0));
    // Mirror copies the pixels as they are now, so the background must be filled and the sprite
    // loaded before this.
    made.sdlTarget = Mirror(made.target);
    made.sdlBackground = Mirror(made.background);
    made.sdlSprite = Mirror(made.sprite);
    DDCOLORKEY key = {};
    // SDL needs the key as a pixel value, not as a colour, so it is read back from the sprite;
    // both blits then skip the same pixels.
    made.sprite->GetColorKey(DDCKEY_SRCBLT, &key);
    SDL_SetColorKey(made.sdlSprite, SDL_TRUE, key.dwColorSpaceLowValue);
    return made;
  }();
  return s;
}

// Sprite positions across the playfield, as the actors move.
int SpriteX(int64_t i) { return 100 + static_cast<int>(i * 37 % 500); }
// Both ranges keep the 100 x 80 sprite inside the playfield, so no copy needs clipping: x reaches
// 599 and ends at 699, y reaches 419 and ends at 499. For i = 14 the position is (118, 102).
int SpriteY(int64_t i) { return 100 + static_cast<int>(i * 23 % 320); }

void ColorKeyedSprite_BltFast(benchmark::State& state) {
  Surfaces& s = Shared();
  int64_t i = 0;
  for (auto _ : state) {
    s.target->BltFast(SpriteX(i), SpriteY(i), s.sprite, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    ++i;
  }
  // An item is one pixel of the sprite's rectangle, counted whether or not the colour key skips
  // it.
  state.SetItemsProcessed(state.iterations() * 100 * 80);
}
BENCHMARK(ColorKeyedSprite_BltFast);

void ColorKeyedSprite_SdlBlitSurface(benchmark::State& state) {
  Surfaces& s = Shared();
  int64_t i = 0;
  for (auto _ : state) {
    // Built anew on each pass, since the position moves and SDL_BlitSurface writes the clipped
    // rectangle back into it.
    SDL_Rect to = {SpriteX(i), SpriteY(i), 100, 80};
    SDL_BlitSurface(s.sdlSprite, nullptr, s.sdlTarget, &to);
    ++i;
  }
  state.SetItemsProcessed(state.iterations() * 100 * 80);
}
BENCHMARK(ColorKeyedSprite_SdlBlitSurface);

void Playfield_BltFast(benchmark::State& state) {
  Surfaces& s = Shared();
  // A RECT holds edges, right and bottom excluded: 700 - 100 = 600 wide and 500 - 100 = 400 high.
  RECT playfield = {100, 100, 700, 500};
  for (auto _ : state) s.target->BltFast(100, 100, s.background, &playfield, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
  state.SetItemsProcessed(state.iterations() * 600 * 400);
}
BENCHMARK(Playfield_BltFast);

void Playfield_SdlBlitSurface(benchmark::State& state) {
  Surfaces& s = Shared();
  // The same area as the RECT above, but SDL_Rect takes width and height in place of the far
  // edges.
  SDL_Rect from = {100, 100, 600, 400};
  for (auto _ : state) {
    SDL_Rect to = {100, 100, 600, 400};
    SDL_BlitSurface(s.sdlBackground, &from, s.sdlTarget, &to);
  }
  state.SetItemsProcessed(state.iterations() * 600 * 400);
}
BENCHMARK(Playfield_SdlBlitSurface);
}  // namespace

BENCHMARK_MAIN();
