// Where the SDL host draws a window's pictures, chosen by what the video driver in use
// offers: the window's own surface where it has one (X11: the desktop's shared memory,
// no GPU driver loaded), else a streaming texture that SDL's renderer puts in the window
// (Wayland, where SDL has no window surface without a renderer behind it).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/host/picture_scale.h"

class SdlCanvas {
 public:
  // Chooses the way for the window; false when it can be shown no picture at all
  // (SDL_GetError says why).
  bool Open(SDL_Window* window);
  void Close();
  // Ready for a picture of this size; false when there is nothing to draw into now.
  bool Begin(int pictureWidth, int pictureHeight);
  // Where the picture lies in the canvas, at the size it is drawn at there.
  const PictureRect& Place() const { return place_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const SDL_PixelFormat& Format() const { return *format_; }
  // New whenever the canvas's pixels are (a new surface or texture, another size): what
  // was drawn before is gone.
  uint64_t Generation() const { return generation_; }
  // Black all round the picture's place (the renderer clears the window itself).
  void FillBorder();
  // The pixels of the canvas from bounds' top left, pitch bytes a row, for drawing inside
  // bounds until Unlock; null when they cannot be had.
  uint8_t* Lock(const PictureRect& bounds, int& pitch);
  void Unlock();
  // Sends what was drawn to the desktop: these areas of the canvas, or all of the window.
  void Show(std::span<const PictureRect> areas);
  void ShowAll();
  // The same picture again: a window surface's desktop is sent all of it, in case it lost
  // some; a renderer's compositor keeps what it was last given.
  void ShowAgain(const PictureRect& place);

 private:
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the window's own, when the driver has one
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_PixelFormat* textureFormat_ = nullptr;
  const SDL_PixelFormat* format_ = nullptr;
  int width_ = 0, height_ = 0;
  PictureRect place_;
  SDL_Rect shown_ = {0, 0, 0, 0};  // where the renderer puts the texture in the window
  uint64_t generation_ = 0;
  bool locked_ = false;
  std::vector<SDL_Rect> rects_;  // kept, so that a present allocates nothing
};
