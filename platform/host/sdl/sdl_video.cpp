// The SDL host's presentation of the 8-bit display. The picture goes through its
// palette straight into the window's own surface, letterboxed with its aspect kept, at
// a whole scale when the window is large enough (shrunk to fit when it is not), nearest
// pixel; only the rows of the picture that changed are converted and sent to the
// desktop, so a present costs what the change costs, not what the whole screen would
// (through a renderer, a software GL desktop spends over ten milliseconds on a
// full-screen frame). Nothing here waits for the display's refresh: the layer paces
// presents itself.
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/host/host_video.h"
#include "platform/host/sdl/sdl_window.h"
#include "platform/host/trace.h"

namespace {
// A flip that presented nothing sleeps this long: short against a 20 ms game tick, long
// enough that a loop of flips keeps the processor mostly idle.
constexpr long kFlipWaitNanoseconds = 500'000;
// Re-reading the display's refresh rate once a second follows a window moved to another screen.
constexpr uint64_t kRefreshRechecksPerSecond = 1;
constexpr int kFallbackRefreshRate = 60;

struct RefreshCache {
  HostWindow window = 0;
  uint64_t checkedAt = 0;
  uint64_t interval = 0;
  bool valid = false;
};

// What the last present to the window drew, so that the next one converts and sends
// only what changed: the black border again only when the surface changed, the picture
// only where its pixels changed while the palette stayed.
struct Framing {
  HostWindow window = 0;
  SDL_Surface* surface = nullptr;
  int width = 0, height = 0;
  SDL_Rect picture = {};
  int pictureWidth = 0, pictureHeight = 0;
  uint32_t colors[256] = {};
  uint64_t serial = 0;
  std::vector<uint8_t> shown;  // the picture's pixels as last presented, row after row
};

// The picture's place in a surface of w by h: centred, a whole scale when it fits.
SDL_Rect PlaceOf(int w, int h, int pictureWidth, int pictureHeight) {
  SDL_Rect place = {0, 0, 0, 0};
  const int scale = std::min(w / pictureWidth, h / pictureHeight);
  if (scale >= 1) {
    place.w = pictureWidth * scale;
    place.h = pictureHeight * scale;
  } else if (static_cast<int64_t>(w) * pictureHeight <= static_cast<int64_t>(h) * pictureWidth) {
    place.w = w;
    place.h = static_cast<int>(static_cast<int64_t>(w) * pictureHeight / pictureWidth);
  } else {
    place.h = h;
    place.w = static_cast<int>(static_cast<int64_t>(h) * pictureWidth / pictureHeight);
  }
  place.x = (w - place.w) / 2;
  place.y = (h - place.h) / 2;
  return place;
}

void Store(uint8_t* at, int bytes, uint32_t value) {
  switch (bytes) {
    case 4: std::memcpy(at, &value, 4); break;
    case 2: {
      const uint16_t v = static_cast<uint16_t>(value);
      std::memcpy(at, &v, 2);
      break;
    }
    default: std::memcpy(at, &value, static_cast<size_t>(bytes)); break;
  }
}

// Draws the part of the picture that lands in area (a rectangle of the surface inside
// place), each destination pixel from the source pixel nearest its centre; a whole scale
// converts each source row once and repeats it.
void Draw(SDL_Surface* surface, const SDL_Rect& place, const SDL_Rect& area, const HostIndexedPicture& picture,
          const uint32_t* colors) {
  const int bytes = surface->format->BytesPerPixel;
  std::vector<int> columns(static_cast<size_t>(area.w));
  for (int x = 0; x < area.w; ++x) {
    const int64_t dx = area.x - place.x + x;
    columns[x] = static_cast<int>((2 * dx + 1) * picture.width / (2 * static_cast<int64_t>(place.w)));
  }
  int previousRow = -1;
  uint8_t* previousLine = nullptr;
  for (int y = area.y; y < area.y + area.h; ++y) {
    const int64_t dy = y - place.y;
    const int sy = static_cast<int>((2 * dy + 1) * picture.height / (2 * static_cast<int64_t>(place.h)));
    uint8_t* line = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch +
                    static_cast<ptrdiff_t>(area.x) * bytes;
    if (sy == previousRow) {
      std::memcpy(line, previousLine, static_cast<size_t>(area.w) * bytes);
      continue;
    }
    const uint8_t* in = picture.pixels + static_cast<ptrdiff_t>(sy) * picture.pitch;
    if (bytes == 4) {
      uint32_t* out = reinterpret_cast<uint32_t*>(line);
      for (int x = 0; x < area.w; ++x) out[x] = colors[in[columns[x]]];
    } else {
      for (int x = 0; x < area.w; ++x) Store(line + x * bytes, bytes, colors[in[columns[x]]]);
    }
    previousRow = sy;
    previousLine = line;
  }
}

// The first column from the left at which two rows differ (that differ somewhere).
int FirstDifference(const uint8_t* a, const uint8_t* b, int width) {
  int x = 0;
  for (uint64_t u, v; x + 8 <= width; x += 8) {
    std::memcpy(&u, a + x, 8);
    std::memcpy(&v, b + x, 8);
    if (u != v) break;
  }
  while (a[x] == b[x]) ++x;
  return x;
}

// One past the last column at which two rows differ (that differ somewhere).
int LastDifference(const uint8_t* a, const uint8_t* b, int width) {
  int x = width;
  for (uint64_t u, v; x >= 8; x -= 8) {
    std::memcpy(&u, a + x - 8, 8);
    std::memcpy(&v, b + x - 8, 8);
    if (u != v) break;
  }
  while (a[x - 1] == b[x - 1]) --x;
  return x;
}

// Changed rows closer than this join one band: fewer, larger rectangles for the desktop.
constexpr int kBandGap = 8;

// The parts of the picture that differ from what was shown, as bands of rows each as
// wide as the changes in it, and what was shown brought up to date.
std::vector<SDL_Rect> TakeChanges(const HostIndexedPicture& picture, std::vector<uint8_t>& shown) {
  std::vector<SDL_Rect> parts;
  int lastChanged = 0;
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* now = picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch;
    uint8_t* was = shown.data() + static_cast<ptrdiff_t>(y) * picture.width;
    // Most rows are unchanged, and the library's comparison is the fastest way to know.
    if (std::memcmp(now, was, static_cast<size_t>(picture.width)) == 0) continue;
    const int left = FirstDifference(now, was, picture.width);
    const int right = LastDifference(now, was, picture.width);
    std::memcpy(was + left, now + left, static_cast<size_t>(right - left));
    if (!parts.empty() && y - lastChanged <= kBandGap) {
      SDL_Rect& band = parts.back();
      const int bandRight = std::max(band.x + band.w, right);
      band.x = std::min(band.x, left);
      band.w = bandRight - band.x;
      band.h = y + 1 - band.y;
    } else {
      parts.push_back({left, y, right - left, 1});
    }
    lastChanged = y;
  }
  return parts;
}

void TakeWhole(const HostIndexedPicture& picture, std::vector<uint8_t>& shown) {
  shown.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(shown.data() + static_cast<ptrdiff_t>(y) * picture.width,
                picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch, static_cast<size_t>(picture.width));
}
}  // namespace

void HostPresentIndexed(HostWindow window, const HostIndexedPicture& picture) {
  TraceCall("frame-present");
  static Framing framing;
  SdlWindowRecord* record = SdlFindWindow(window);
  if (!record || !picture.pixels || !picture.palette || picture.width <= 0 || picture.height <= 0) return;
  // The window's own surface and a renderer cannot share a window: the picture takes it
  // over. The surface is the desktop's own shared memory, not a texture SDL would draw
  // with a renderer of its own.
  if (record->renderer) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (record->texture) SDL_DestroyTexture(record->texture);
    SDL_DestroyRenderer(record->renderer);
    record->texture = nullptr;
    record->renderer = nullptr;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(record->window);
  if (!surface || surface->w <= 0 || surface->h <= 0 || surface->format->BytesPerPixel < 2) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  uint32_t colors[256];
  for (int i = 0; i < 256; ++i)
    colors[i] = SDL_MapRGB(surface->format, static_cast<Uint8>(picture.palette[i] >> 16),
                           static_cast<Uint8>(picture.palette[i] >> 8), static_cast<Uint8>(picture.palette[i]));
  const SDL_Rect place = PlaceOf(surface->w, surface->h, picture.width, picture.height);
  const bool reframe = record->repaint || framing.window != window || framing.surface != surface ||
                       framing.width != surface->w || framing.height != surface->h ||
                       std::memcmp(&framing.picture, &place, sizeof place) != 0 ||
                       framing.pictureWidth != picture.width || framing.pictureHeight != picture.height;
  if (reframe) {
    const uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    for (int y = 0; y < surface->h; ++y) {
      uint8_t* line = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
      for (int x = 0; x < surface->w; ++x) Store(line + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel, black);
    }
  }
  // Only a whole scale maps a part of the picture onto a rectangle of its own.
  const int scale = place.w / picture.width;
  const bool partial = !reframe && scale >= 1 && place.w == picture.width * scale &&
                       place.h == picture.height * scale && std::memcmp(framing.colors, colors, sizeof colors) == 0;
  std::vector<SDL_Rect> areas;
  if (partial) {
    for (const SDL_Rect& part : TakeChanges(picture, framing.shown))
      areas.push_back({place.x + part.x * scale, place.y + part.y * scale, part.w * scale, part.h * scale});
  } else {
    TakeWhole(picture, framing.shown);
    areas.push_back(place);
  }
  for (const SDL_Rect& area : areas) Draw(surface, place, area, picture, colors);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (reframe) {
    SDL_UpdateWindowSurface(record->window);
    framing.window = window;
    framing.surface = surface;
    framing.width = surface->w;
    framing.height = surface->h;
    framing.picture = place;
    framing.pictureWidth = picture.width;
    framing.pictureHeight = picture.height;
    record->repaint = false;
  } else if (picture.serial == framing.serial) {
    // The same picture again: the desktop is sent all of it, in case it lost some.
    SDL_UpdateWindowSurfaceRects(record->window, &place, 1);
  } else if (!areas.empty()) {
    SDL_UpdateWindowSurfaceRects(record->window, areas.data(), static_cast<int>(areas.size()));
  }
  std::memcpy(framing.colors, colors, sizeof colors);
  framing.serial = picture.serial;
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

void HostFlipWait(bool presented, bool changeDue) {
  // When the program's next picture is due the loop runs on without sleeping: waking
  // an idle processor can take longer than the wait itself and would start the tick late.
  if (presented || changeDue) return;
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
