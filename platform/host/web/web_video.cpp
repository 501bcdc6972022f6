// The web host's presentation of the 8-bit display: the rows of the picture that
// changed go through the palette into the window's RGBA picture, and only those rows
// are handed to its canvas.
#include <emscripten.h>

#include <cstring>
#include <map>
#include <vector>

#include "platform/host/host_video.h"
#include "platform/host/picture_scale.h"
#include "platform/host/web/web_bridge.h"

namespace {
// The flip wakes this long before the program's next picture is expected, to be ready for it.
constexpr uint64_t kDueEarlyMicroseconds = 1500;

struct Shown {
  int width = 0, height = 0;
  uint32_t palette[256] = {};
  std::vector<uint8_t> indices;  // what was last presented, row after row
  std::vector<uint8_t> rgba;     // the same in colour, for the canvas
};

std::map<HostWindow, Shown>& ShownPictures() {
  static std::map<HostWindow, Shown> shown;
  return shown;
}

void ToRgba(uint32_t rgb, uint8_t* out) {
  out[0] = static_cast<uint8_t>(rgb >> 16);
  out[1] = static_cast<uint8_t>(rgb >> 8);
  out[2] = static_cast<uint8_t>(rgb);
  out[3] = 0xFF;
}
}  // namespace

// Where the page puts a window's picture in an area of device pixels, as every host
// fits its picture: x, y, width and height.
extern "C" EMSCRIPTEN_KEEPALIVE const int* WebPlacePicture(int areaWidth, int areaHeight, int width, int height) {
  static int place[4];
  const PictureRect rect = PlacePicture(areaWidth, areaHeight, width, height);
  place[0] = rect.x;
  place[1] = rect.y;
  place[2] = rect.w;
  place[3] = rect.h;
  return place;
}

void HostPresentIndexed(HostWindow window, const HostIndexedPicture& picture) {
  if (!picture.pixels || !picture.palette || picture.width <= 0 || picture.height <= 0) return;
  Shown& shown = ShownPictures()[window];
  const size_t row = static_cast<size_t>(picture.width);
  const bool whole = shown.width != picture.width || shown.height != picture.height ||
                     std::memcmp(shown.palette, picture.palette, sizeof shown.palette) != 0;
  if (whole) {
    shown.width = picture.width;
    shown.height = picture.height;
    std::memcpy(shown.palette, picture.palette, sizeof shown.palette);
    shown.indices.assign(row * picture.height, 0);
    shown.rgba.assign(row * picture.height * 4, 0);
  }
  int top = -1, bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* in = picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch;
    uint8_t* was = shown.indices.data() + y * row;
    if (!whole && std::memcmp(in, was, row) == 0) continue;
    std::memcpy(was, in, row);
    uint8_t* out = shown.rgba.data() + y * row * 4;
    for (size_t x = 0; x < row; ++x) ToRgba(picture.palette[in[x]], out + 4 * x);
    if (top < 0) top = y;
    bottom = y + 1;
  }
  if (top >= 0) WebPresent(static_cast<int>(window), shown.rgba.data(), picture.width, picture.height, top, bottom - top);
}

void HostPresentRGB(HostWindow window, const uint32_t* argb, int pitch) {
  int width = 0, height = 0;
  if (!argb || !WebWindowSize(window, &width, &height)) return;
  // The windows drawn this way (the launcher and its lists) are small: all of it each time.
  Shown& shown = ShownPictures()[window];
  shown.width = 0;  // a later indexed picture converts everything again
  shown.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = argb[static_cast<size_t>(y) * pitch + x];
      ToRgba(pixel, shown.rgba.data() + (static_cast<size_t>(y) * width + x) * 4);
    }
  WebPresent(static_cast<int>(window), shown.rgba.data(), width, height, 0, height);
}

uint64_t HostPresentInterval(HostWindow) {
  return static_cast<uint64_t>(WebRefreshMicroseconds()) * HostClockFrequency() / 1'000'000;
}

void HostFlipWait(uint64_t untilCount) {
  // Browser timers are coarse (whole milliseconds, now and then a few late): the
  // flip wakes shortly before it was asked to, and when that is near it hands the
  // browser its turn without a timer, so the picture is shown and the next tick starts
  // on time.
  if (untilCount <= HostClockCount() + kDueEarlyMicroseconds)
    WebYield();
  else
    WebWaitUntil(untilCount - kDueEarlyMicroseconds);
}
