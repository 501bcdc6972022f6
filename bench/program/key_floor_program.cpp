// The floor the game's key timing is measured against: the plainest SDL2 program that
// answers a key with a picture. Full screen on the desktop through the window's own
// surface, it shows a red block where the game's dragon stands (in the picture of 800 x
// 600 placed as large as the screen holds with its aspect kept) and moves it by the
// dragon's step at each press of Left or Right, sending the change to the desktop at
// once; between keys it waits for SDL's next event.
//
//     key_floor_program <seconds>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "key floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Gorvix key floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                        SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!window) {
    std::fprintf(stderr, "key floor: %s\n", SDL_GetError());
    return 1;
  }
  int x = 360;  // the block's left edge in the picture; 80 x 40 at row 400, as the dragon's head
  const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(seconds * 1000);
  bool redraw = true;
  while (SDL_GetTicks() < end) {
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (redraw && screen) {
      const int h = std::min(screen->h, screen->w * 3 / 4), w = h * 4 / 3;
      const int left = (screen->w - w) / 2, top = (screen->h - h) / 2;
      SDL_Rect band = {left, top + 400 * h / 600, w, 40 * h / 600};
      SDL_Rect block = {left + x * w / 800, band.y, 80 * w / 800, band.h};
      SDL_FillRect(screen, &band, SDL_MapRGB(screen->format, 0, 0, 0));
      SDL_FillRect(screen, &block, SDL_MapRGB(screen->format, 220, 30, 30));
      SDL_UpdateWindowSurfaceRects(window, &band, 1);
      redraw = false;
    }
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, 100)) continue;
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT) redraw = true;
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
      if (event.key.keysym.sym == SDLK_ESCAPE) break;
      if (event.key.keysym.sym == SDLK_RIGHT) x = std::min(x + 10, 620);
      if (event.key.keysym.sym == SDLK_LEFT) x = std::max(x - 10, 100);
      redraw = true;
    }
  }
  SDL_Quit();
  return 0;
}
