// The SDL host's presentation of the 8-bit display: the picture goes through its
// palette straight into the window's streaming texture and is shown letterboxed with
// its aspect kept, at a whole scale when the window is large enough, nearest pixel.
// Nothing here waits for the display's refresh; the layer paces presents itself.
#include <sys/prctl.h>
#include <time.h>

#include <cerrno>

#include "platform/host/host_video.h"
#include "platform/host/sdl/sdl_window.h"

namespace {
// A flip that presented nothing sleeps this long: short against a 20 ms game tick, long
// enough that a loop of flips keeps the processor mostly idle.
constexpr long kFlipWaitNanoseconds = 250'000;
// Re-reading the display's refresh rate once a second follows a window moved to another screen.
constexpr uint64_t kRefreshRechecksPerSecond = 1;
constexpr int kFallbackRefreshRate = 60;

struct RefreshCache {
  HostWindow window = 0;
  uint64_t checkedAt = 0;
  uint64_t interval = 0;
  bool valid = false;
};

bool EnsureTexture(SdlWindowRecord& record, int width, int height) {
  int w = 0, h = 0;
  if (record.texture && SDL_QueryTexture(record.texture, nullptr, nullptr, &w, &h) == 0 && w == width && h == height)
    return true;
  if (record.texture) SDL_DestroyTexture(record.texture);
  record.texture =
      SDL_CreateTexture(record.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  return record.texture != nullptr;
}
}  // namespace

void HostPresentIndexed(HostWindow window, const HostIndexedPicture& picture) {
  SdlWindowRecord* record = SdlFindWindow(window);
  if (!record || !record->renderer || !picture.pixels || !picture.palette || picture.width <= 0 ||
      picture.height <= 0 || !EnsureTexture(*record, picture.width, picture.height))
    return;
  void* texels = nullptr;
  int texturePitch = 0;
  if (SDL_LockTexture(record->texture, nullptr, &texels, &texturePitch) != 0) return;
  uint32_t colors[256];
  for (int i = 0; i < 256; ++i) colors[i] = 0xFF000000u | picture.palette[i];
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* in = picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch;
    uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + static_cast<ptrdiff_t>(y) * texturePitch);
    for (int x = 0; x < picture.width; ++x) out[x] = colors[in[x]];
  }
  SDL_UnlockTexture(record->texture);

  // A whole scale when the picture fits at least once; a smaller window shrinks it.
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(record->renderer, &outputWidth, &outputHeight);
  int logicalWidth = 0, logicalHeight = 0;
  SDL_RenderGetLogicalSize(record->renderer, &logicalWidth, &logicalHeight);
  if (logicalWidth != picture.width || logicalHeight != picture.height)
    SDL_RenderSetLogicalSize(record->renderer, picture.width, picture.height);
  const SDL_bool whole = outputWidth >= picture.width && outputHeight >= picture.height ? SDL_TRUE : SDL_FALSE;
  if (SDL_RenderGetIntegerScale(record->renderer) != whole) SDL_RenderSetIntegerScale(record->renderer, whole);
  SdlPresentTexture(*record);
}

uint64_t HostPresentInterval(HostWindow window) {
  static RefreshCache cache;
  const uint64_t now = HostClockCount();
  if (cache.valid && cache.window == window &&
      now - cache.checkedAt < HostClockFrequency() / kRefreshRechecksPerSecond)
    return cache.interval;
  int rate = kFallbackRefreshRate;
  if (SdlWindowRecord* record = SdlFindWindow(window)) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(record->window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
      rate = mode.refresh_rate;
  }
  cache = {window, now, HostClockFrequency() / static_cast<uint64_t>(rate), true};
  return cache.interval;
}

void HostFlipWait(bool presented) {
  if (presented) return;
  static bool slackSet = false;
  if (!slackSet) {
    // The default 50 microseconds of timer slack would stretch every short wait.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    slackSet = true;
  }
  timespec wait = {0, kFlipWaitNanoseconds};
  while (nanosleep(&wait, &wait) == -1 && errno == EINTR) {
  }
}
