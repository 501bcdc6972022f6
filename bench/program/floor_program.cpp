// The floor the game's costs are measured against: the plainest SDL2 program that shows
// an 800 x 600 8-bit picture the way the game does, full screen on the desktop through
// the window's own surface, scaled to the largest size with its aspect kept. Each frame
// it changes the picture's middle (as a game tick repaints its playfield), converts the
// 8-bit picture through its palette onto the window (stretched by SDL when the screen is
// not the picture's size) and sends it to the desktop, then sleeps until the next frame
// with SDL_Delay. Like the game with its sound on, it keeps an audio output open (48 kHz
// stereo float in blocks of 512 frames) playing silence. With "texture" it shows the
// picture as the game does where the desktop has no window surface (Wayland): each
// frame converted whole into a streaming texture of SDL's renderer, which puts it in the
// window.
//
//     floor_program <frames per second> <seconds> [texture]
//
// A rate of 0 shows one still picture and then only waits for the desktop's events.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The 4:3 picture's place in an area of w by h, as large as fits, centred.
SDL_Rect PlaceIn(int w, int h) {
  SDL_Rect place;
  place.h = std::min(h, w * 3 / 4);
  place.w = place.h * 4 / 3;
  place.x = (w - place.w) / 2;
  place.y = (h - place.h) / 2;
  return place;
}
}  // namespace

int main(int argc, char** argv) {
  const double rate = argc > 1 ? std::atof(argv[1]) : 50.0;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 4.0;
  const bool texture = argc > 3 && std::strcmp(argv[3], "texture") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_AudioSpec sound = {};
  sound.freq = 48000;
  sound.format = AUDIO_F32SYS;
  sound.channels = 2;
  sound.samples = 512;
  sound.callback = [](void*, Uint8* out, int bytes) { std::memset(out, 0, static_cast<size_t>(bytes)); };
  const SDL_AudioDeviceID output = SDL_OpenAudioDevice(nullptr, 0, &sound, nullptr, 0);
  if (output) SDL_PauseAudioDevice(output, 0);
  SDL_Window* window = SDL_CreateWindow("Gorvix floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                        SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Surface* colors = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = texture && window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* streamed =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 800, 600) : nullptr;
  if (!window || !picture || !colors || (texture && !streamed)) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Color palette[256];
  for (int i = 0; i < 256; ++i)
    palette[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 7), 255};
  SDL_SetPaletteColors(picture->format->palette, palette, 0, 256);
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  const Uint64 end = start + static_cast<Uint64>(seconds * frequency);
  Uint64 next = start;
  for (int frame = 0; SDL_GetPerformanceCounter() < end; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    if (rate <= 0 && frame > 0) {
      SDL_WaitEventTimeout(nullptr, 200);
      continue;
    }
    // The playfield of the game: 600 x 400 in the middle, new every frame.
    for (int y = 100; y < 500; ++y) {
      Uint8* row = static_cast<Uint8*>(picture->pixels) + y * picture->pitch;
      for (int x = 100; x < 700; ++x) row[x] = static_cast<Uint8>(x + y + frame);
    }
    if (streamed) {
      void* pixels;
      int pitch;
      if (SDL_LockTexture(streamed, nullptr, &pixels, &pitch) == 0) {
        SDL_Surface* locked = SDL_CreateRGBSurfaceWithFormatFrom(pixels, 800, 600, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        SDL_BlitSurface(picture, nullptr, locked, nullptr);
        SDL_FreeSurface(locked);
        SDL_UnlockTexture(streamed);
      }
      int w, h;
      SDL_GetRendererOutputSize(renderer, &w, &h);
      const SDL_Rect place = PlaceIn(w, h);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, streamed, nullptr, &place);
      SDL_RenderPresent(renderer);
    }
    SDL_Surface* screen = streamed ? nullptr : SDL_GetWindowSurface(window);
    if (screen) {
      SDL_Rect place = PlaceIn(screen->w, screen->h);
      if (place.w == picture->w) {
        SDL_BlitSurface(picture, nullptr, screen, &place);
      } else {
        SDL_BlitSurface(picture, nullptr, colors, nullptr);
        SDL_BlitScaled(colors, nullptr, screen, &place);
      }
      SDL_UpdateWindowSurface(window);
    }
    next += static_cast<Uint64>(frequency / rate);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
  }
  SDL_Quit();
  return 0;
}
