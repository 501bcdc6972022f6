#include "platform/host/sdl/sdl_canvas.h"

namespace {
// Every canvas's pixels are told apart from every other's, so that a present knows
// what it drew into before.
uint64_t gGenerations = 0;
}  // namespace

bool SdlCanvas::Open(SDL_Window* window) {
  window_ = window;
  // The host asks SDL for no renderer behind a window surface: a driver that offers one
  // has it of its own.
  if ((surface_ = SDL_GetWindowSurface(window)) != nullptr) return true;
  renderer_ = SDL_CreateRenderer(window, -1, 0);
  if (!renderer_) return false;
  textureFormat_ = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  return textureFormat_ != nullptr;
}

void SdlCanvas::Close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (textureFormat_) SDL_FreeFormat(textureFormat_);
  *this = SdlCanvas();
}

bool SdlCanvas::Begin(int pictureWidth, int pictureHeight) {
  if (!renderer_) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w <= 0 || surface->h <= 0 || surface->format->BytesPerPixel < 2) return false;
    if (surface != surface_ || surface->w != width_ || surface->h != height_) generation_ = ++gGenerations;
    surface_ = surface;
    format_ = surface->format;
    width_ = surface->w;
    height_ = surface->h;
    place_ = PlacePicture(width_, height_, pictureWidth, pictureHeight);
    return place_.w > 0 && place_.h > 0;
  }
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  const PictureRect shown = PlacePicture(width, height, pictureWidth, pictureHeight);
  if (shown.w <= 0 || shown.h <= 0) return false;
  shown_ = {shown.x, shown.y, shown.w, shown.h};
  // A whole scale the renderer makes exactly, pixel by pixel; between whole scales the
  // texture holds the picture enlarged to the next whole multiple, which the renderer
  // smooths down to the size (the same blend the window surface gets).
  const bool whole =
      shown.w % pictureWidth == 0 && shown.h % pictureHeight == 0 && shown.w / pictureWidth == shown.h / pictureHeight;
  const int across = whole ? pictureWidth : pictureWidth * ((shown.w + pictureWidth - 1) / pictureWidth);
  const int down = whole ? pictureHeight : pictureHeight * ((shown.h + pictureHeight - 1) / pictureHeight);
  if (!texture_ || across != width_ || down != height_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, across, down);
    width_ = across;
    height_ = down;
    generation_ = ++gGenerations;
    if (!texture_) return false;
  }
  SDL_SetTextureScaleMode(texture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  format_ = textureFormat_;
  place_ = {0, 0, across, down};
  return true;
}

void SdlCanvas::FillBorder() {
  if (surface_ && !renderer_) SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
}

uint8_t* SdlCanvas::Lock(const PictureRect& bounds, int& pitch) {
  if (renderer_) {
    const SDL_Rect rect = {bounds.x, bounds.y, bounds.w, bounds.h};
    void* pixels = nullptr;
    if (!texture_ || SDL_LockTexture(texture_, &rect, &pixels, &pitch) != 0) return nullptr;
    locked_ = true;
    return static_cast<uint8_t*>(pixels);
  }
  if (SDL_MUSTLOCK(surface_)) {
    if (SDL_LockSurface(surface_) != 0) return nullptr;
    locked_ = true;
  }
  pitch = surface_->pitch;
  return static_cast<uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(bounds.y) * pitch +
         static_cast<ptrdiff_t>(bounds.x) * surface_->format->BytesPerPixel;
}

void SdlCanvas::Unlock() {
  if (!locked_) return;
  locked_ = false;
  if (renderer_) SDL_UnlockTexture(texture_);
  else SDL_UnlockSurface(surface_);
}

void SdlCanvas::Show(std::span<const PictureRect> areas) {
  if (renderer_) return ShowAll();
  rects_.clear();
  for (const PictureRect& area : areas) rects_.push_back({area.x, area.y, area.w, area.h});
  SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

void SdlCanvas::ShowAgain(const PictureRect& place) {
  if (!renderer_) Show({&place, 1});
}

void SdlCanvas::ShowAll() {
  if (!renderer_) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  // The renderer draws the whole window at every present: black, then the picture.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, &shown_);
  SDL_RenderPresent(renderer_);
}
