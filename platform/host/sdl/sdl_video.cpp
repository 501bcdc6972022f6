// The SDL host's presentation: the program's pictures go straight into the window's
// canvas (its own surface, the desktop's shared memory, where the video driver has one;
// else a texture of SDL's renderer), placed and scaled as picture_scale.h says; only the
// rows of the 8-bit picture that changed are converted, scaled and sent to the desktop,
// so a present costs what the change costs, not what the whole screen would. Nothing here waits for the display's refresh: the layer
// paces presents itself.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "platform/host/host_video.h"
#include "platform/host/picture_scale.h"
#include "platform/host/sdl/sdl_clock.h"
#include "platform/host/sdl/sdl_window.h"
#include "platform/host/trace.h"

namespace {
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
// only what changed: the black border again only when the canvas changed, the picture
// only where its pixels changed while the palette stayed.
struct Framing {
  HostWindow window = 0;
  uint64_t canvas = 0;  // the generation of the canvas drawn into
  PictureRect picture;
  int pictureWidth = 0, pictureHeight = 0;
  uint32_t colors[256] = {};
  uint64_t serial = 0;
  std::vector<uint8_t> shown;  // the picture's pixels as last presented, row after row
  PictureScaler scaler;
  // Kept from one present to the next, so that a present in steady play allocates nothing.
  std::vector<PictureRect> changes, areas;
  std::vector<uint32_t> converted;
};

// How the canvas stores a colour. A canvas of four 8-bit channels is drawn
// directly (its pixels blend byte by byte); any other is drawn as ARGB8888 and converted.
struct SurfaceColors {
  bool direct = false;
  uint32_t Map(uint32_t rgb) const {
    return direct ? opaque | ((rgb >> 16 & 0xFF) << red) | ((rgb >> 8 & 0xFF) << green) | ((rgb & 0xFF) << blue)
                  : 0xFF000000u | rgb;
  }
  int red = 16, green = 8, blue = 0;
  uint32_t opaque = 0;
};

SurfaceColors ColorsOf(const SDL_PixelFormat& format) {
  SurfaceColors colors;
  const auto byteMask = [](uint32_t mask) {
    return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
  };
  colors.direct = format.BytesPerPixel == 4 && byteMask(format.Rmask) && byteMask(format.Gmask) &&
                  byteMask(format.Bmask) && (format.Amask == 0 || byteMask(format.Amask));
  colors.red = format.Rshift;
  colors.green = format.Gshift;
  colors.blue = format.Bshift;
  colors.opaque = format.Amask;
  return colors;
}

// Draws area of the canvas (inside the scaler's place) from the picture read through
// fetch; target points at the area's top left pixel, pitch bytes a row. A canvas that is
// not drawn directly takes the area through converted.
template <typename Fetch>
void DrawArea(uint8_t* target, int pitch, const SDL_PixelFormat& canvas, const SurfaceColors& colors,
              PictureScaler& scaler, const PictureRect& area, std::vector<uint32_t>& converted, Fetch fetch) {
  if (area.w <= 0 || area.h <= 0) return;
  if (colors.direct) {
    scaler.Draw(area, reinterpret_cast<uint32_t*>(target), pitch / 4, fetch);
    return;
  }
  converted.resize(std::max(converted.size(), static_cast<size_t>(area.w) * area.h));
  scaler.Draw(area, converted.data(), area.w, fetch);
  SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_ARGB8888, converted.data(), area.w * 4, canvas.format, target,
                    pitch);
}

// The smallest rectangle holding all the areas.
PictureRect Bounds(std::span<const PictureRect> areas) {
  PictureRect bounds = areas.front();
  for (const PictureRect& area : areas) {
    const int right = std::max(bounds.x + bounds.w, area.x + area.w);
    const int bottom = std::max(bounds.y + bounds.h, area.y + area.h);
    bounds.x = std::min(bounds.x, area.x);
    bounds.y = std::min(bounds.y, area.y);
    bounds.w = right - bounds.x;
    bounds.h = bottom - bounds.y;
  }
  return bounds;
}

// Draws the areas into the canvas, locked once around them all.
template <typename Fetch>
bool DrawAreas(SdlCanvas& canvas, const SurfaceColors& colors, PictureScaler& scaler,
               std::span<const PictureRect> areas, std::vector<uint32_t>& converted, Fetch fetch) {
  if (areas.empty()) return true;
  const PictureRect bounds = Bounds(areas);
  int pitch = 0;
  uint8_t* pixels = canvas.Lock(bounds, pitch);
  if (!pixels) return false;
  const int bytes = canvas.Format().BytesPerPixel;
  for (const PictureRect& area : areas)
    DrawArea(
        pixels + static_cast<ptrdiff_t>(area.y - bounds.y) * pitch + static_cast<ptrdiff_t>(area.x - bounds.x) * bytes,
        pitch, canvas.Format(), colors, scaler, area, converted, fetch);
  canvas.Unlock();
  return true;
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
// wide as the changes in it, into parts, and what was shown brought up to date.
void TakeChanges(const HostIndexedPicture& picture, std::vector<uint8_t>& shown, std::vector<PictureRect>& parts) {
  parts.clear();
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
      PictureRect& band = parts.back();
      const int bandRight = std::max(band.x + band.w, right);
      band.x = std::min(band.x, left);
      band.w = bandRight - band.x;
      band.h = y + 1 - band.y;
    } else {
      parts.push_back({left, y, right - left, 1});
    }
    lastChanged = y;
  }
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
  SdlCanvas& canvas = record->canvas;
  if (!canvas.Begin(picture.width, picture.height)) return;
  const SurfaceColors format = ColorsOf(canvas.Format());
  uint32_t colors[256];
  for (int i = 0; i < 256; ++i) colors[i] = format.Map(picture.palette[i]);
  const PictureRect place = canvas.Place();
  const bool reframe = record->repaint || framing.window != window || framing.canvas != canvas.Generation() ||
                       !(framing.picture == place) || framing.pictureWidth != picture.width ||
                       framing.pictureHeight != picture.height;
  if (reframe) canvas.FillBorder();
  framing.scaler.Prepare(picture.width, picture.height, place);
  const bool partial = !reframe && std::memcmp(framing.colors, colors, sizeof colors) == 0;
  std::vector<PictureRect>& areas = framing.areas;
  areas.clear();
  if (partial) {
    TakeChanges(picture, framing.shown, framing.changes);
    for (const PictureRect& part : framing.changes) areas.push_back(framing.scaler.Reach(part));
  } else {
    TakeWhole(picture, framing.shown);
    areas.push_back(place);
  }
  const auto fetch = [&](int row, int first, int count, uint32_t* out) {
    const uint8_t* in = picture.pixels + static_cast<ptrdiff_t>(row) * picture.pitch + first;
    for (int x = 0; x < count; ++x) out[x] = colors[in[x]];
  };
  if (!DrawAreas(canvas, format, framing.scaler, areas, framing.converted, fetch)) return;
  if (reframe) {
    canvas.ShowAll();
    framing.window = window;
    framing.canvas = canvas.Generation();
    framing.picture = place;
    framing.pictureWidth = picture.width;
    framing.pictureHeight = picture.height;
    record->repaint = false;
  } else if (picture.serial == framing.serial) {
    canvas.ShowAgain(place);
  } else if (!areas.empty()) {
    canvas.Show(areas);
  }
  std::memcpy(framing.colors, colors, sizeof colors);
  framing.serial = picture.serial;
}

void HostPresentARGB(HostWindow window, const uint32_t* argb, int pitch) {
  TraceCall("window-present");
  static PictureScaler scaler;
  static std::vector<uint32_t> converted;
  SdlWindowRecord* record = SdlFindWindow(window);
  if (!record || !argb) return;
  SdlCanvas& canvas = record->canvas;
  const int width = record->desc.width, height = record->desc.height;
  if (!canvas.Begin(width, height)) return;
  const SurfaceColors format = ColorsOf(canvas.Format());
  const PictureRect place = canvas.Place();
  if (place.w < canvas.Width() || place.h < canvas.Height()) canvas.FillBorder();
  scaler.Prepare(width, height, place);
  const bool drawn =
      DrawAreas(canvas, format, scaler, {&place, 1}, converted, [&](int row, int first, int count, uint32_t* out) {
        const uint32_t* in = argb + static_cast<ptrdiff_t>(row) * pitch + first;
        for (int x = 0; x < count; ++x) out[x] = format.Map(in[x] & 0xFFFFFF);
      });
  if (drawn) canvas.ShowAll();
}

uint64_t HostPresentInterval(HostWindow window) {
  static RefreshCache cache;
  // The flip that asks has just read the clock.
  const uint64_t now = SdlLastClockReading();
  if (cache.valid && cache.window == window && now - cache.checkedAt < HostClockFrequency() / kRefreshRechecksPerSecond)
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

// Sleeps on the desktop's connection wake on time either way.
void HostFlipWait(uint64_t untilCount, bool) { HostWaitForEvent(untilCount); }

bool HostFlipWaitsKeepTime() { return false; }
