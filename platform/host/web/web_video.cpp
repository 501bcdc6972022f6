// The web host's presentation of the 8-bit display: the rows of the picture that
// changed go through the palette into the window's RGBA picture, and only those rows
// are handed to its canvas.
#include <emscripten.h>
#include <wasm_simd128.h>

#include <cstring>
#include <map>
#include <vector>

#include "platform/host/host_video.h"
#include "platform/host/picture_scale.h"
#include "platform/host/web/web_bridge.h"

namespace {
struct Shown {
  int width = 0, height = 0;
  uint32_t palette[256] = {};
  uint32_t colours[256] = {};    // the palette as the canvas's pixels
  std::vector<uint8_t> indices;  // what was last presented, row after row
  std::vector<uint32_t> rgba;    // the same in colour: bytes R, G, B, A in memory
};

std::map<HostWindow, Shown>& ShownPictures() {
  static std::map<HostWindow, Shown> shown;
  return shown;
}

// 0x00RRGGBB as the canvas's bytes R, G, B, A (WebAssembly is little-endian).
uint32_t ToRgba(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF); }

// Whether two rows are alike, sixteen bytes at a time (the C library's memcmp goes a
// byte at a time, and most rows of a still picture are compared to their end).
bool SameRow(const uint8_t* a, const uint8_t* b, size_t bytes) {
  size_t i = 0;
  for (; i + 16 <= bytes; i += 16)
    if (wasm_v128_any_true(wasm_v128_xor(wasm_v128_load(a + i), wasm_v128_load(b + i)))) return false;
  for (; i < bytes; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

const uint8_t* Bytes(const std::vector<uint32_t>& rgba) { return reinterpret_cast<const uint8_t*>(rgba.data()); }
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
    for (int i = 0; i < 256; ++i) shown.colours[i] = ToRgba(picture.palette[i]);
    shown.indices.assign(row * picture.height, 0);
    shown.rgba.assign(row * picture.height, 0);
  }
  int top = -1, bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* in = picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch;
    uint8_t* was = shown.indices.data() + y * row;
    if (!whole && SameRow(in, was, row)) continue;
    std::memcpy(was, in, row);
    uint32_t* out = shown.rgba.data() + y * row;
    for (size_t x = 0; x < row; ++x) out[x] = shown.colours[in[x]];
    if (top < 0) top = y;
    bottom = y + 1;
  }
  if (top >= 0)
    WebPresent(static_cast<int>(window), Bytes(shown.rgba), picture.width, picture.height, top, bottom - top);
}

void HostPresentARGB(HostWindow window, const uint32_t* argb, int pitch) {
  int width = 0, height = 0;
  if (!argb || !WebWindowSize(window, &width, &height)) return;
  // The windows drawn this way (the launcher and its lists) are small: all of it each time.
  Shown& shown = ShownPictures()[window];
  shown.width = 0;  // a later indexed picture converts everything again
  shown.rgba.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      shown.rgba[static_cast<size_t>(y) * width + x] = ToRgba(argb[static_cast<size_t>(y) * pitch + x]);
  WebPresent(static_cast<int>(window), Bytes(shown.rgba), width, height, 0, height);
}

uint64_t HostPresentInterval(HostWindow) {
  return static_cast<uint64_t>(WebRefreshMicroseconds()) * HostClockFrequency() / 1'000'000;
}

void HostFlipWait(uint64_t untilCount, bool punctual) {
  WebWaitUntil(untilCount, WEB_WAIT_FOR_EVENT | (punctual ? WEB_WAIT_PUNCTUAL : 0));
}

bool HostFlipWaitsKeepTime() { return true; }
