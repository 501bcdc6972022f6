// The SDL host's presentation into a window's own surface, on SDL's dummy video driver,
// whose window surface is plain memory: after every present the whole surface must hold
// the picture through its palette, at its whole scale and centred, with black around it,
// however little or much changed since the picture before.
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/host_video.h"
#include "platform/host/sdl/sdl_window.h"

namespace {
struct Picture {
  int width, height;
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> palette;
  uint64_t serial = 1;

  Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h), palette(256) {
    std::mt19937 random(7);
    for (uint8_t& p : pixels) p = static_cast<uint8_t>(random());
    for (uint32_t& c : palette) c = random() & 0xFFFFFF;
  }
  uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  HostIndexedPicture view() const {
    HostIndexedPicture p;
    p.pixels = pixels.data();
    p.width = width;
    p.height = height;
    p.pitch = width;
    p.palette = palette.data();
    p.serial = serial;
    return p;
  }
};

class SdlPresent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

  // A window of the given size in pixels.
  void Open(int windowWidth, int windowHeight) {
    HostWindowDesc desc;
    desc.title = "present";
    desc.width = windowWidth;
    desc.height = windowHeight;
    window = HostCreateWindow(desc);
    ASSERT_NE(window, 0u);
  }
  void TearDown() override {
    if (window) HostDestroyWindow(window);
  }

  SDL_Surface* Surface() {
    SdlWindowRecord* record = SdlFindWindow(window);
    return record ? SDL_GetWindowSurface(record->window) : nullptr;
  }

  void Present(Picture& picture) {
    HostPresentIndexed(window, picture.view());
    ++picture.serial;
  }

  // A window just the picture's size, showing a first picture.
  Picture OpenShowing(int width, int height) {
    Open(width, height);
    Picture picture(width, height);
    Present(picture);
    return picture;
  }

  // Every surface pixel against the picture placed at scale, offset (ox, oy).
  void ExpectShows(const Picture& picture, int scale, int ox, int oy) {
    SDL_Surface* surface = Surface();
    ASSERT_NE(surface, nullptr);
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < surface->h; ++y) {
      for (int x = 0; x < surface->w; ++x) {
        Uint32 value;
        std::memcpy(&value,
                    static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
                    sizeof value);
        Uint8 r, g, b;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        const uint32_t seen = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
        const int sx = (x - ox) / scale, sy = (y - oy) / scale;
        const bool inside = x >= ox && y >= oy && sx < picture.width && sy < picture.height;
        const uint32_t expected =
            inside ? picture.palette[picture.pixels[static_cast<size_t>(sy) * picture.width + sx]] : 0;
        if (seen != expected && wrong++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "first wrong pixel at " << firstX << ", " << firstY;
  }

  HostWindow window = 0;
};

struct Change {
  const char* name;
  std::vector<std::pair<int, int>> points;
  int wholeRow = -1;
};

TEST_F(SdlPresent, EveryChangeReachesTheSurfaceAndNothingElseMoves) {
  // 40 by 20 at scale 2 in a 100 by 60 window: 10 pixels of black on every side.
  Open(100, 60);
  Picture picture(40, 20);
  Present(picture);
  ExpectShows(picture, 2, 10, 10);

  const std::vector<Change> changes = {
      {"top left corner", {{0, 0}}},
      {"bottom right corner", {{39, 19}}},
      {"first and last column of one row", {{0, 7}, {39, 7}}},
      {"two rows a band apart", {{5, 1}, {30, 18}}},
      {"rows close enough to join, far apart in columns", {{2, 3}, {37, 5}, {20, 4}}},
      {"a whole row", {}, 12},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    if (change.wholeRow >= 0)
      for (int x = 0; x < picture.width; ++x) ++picture.at(x, change.wholeRow);
    for (auto [x, y] : change.points) ++picture.at(x, y);
    Present(picture);
    ExpectShows(picture, 2, 10, 10);
  }
}

TEST_F(SdlPresent, APaletteChangeRedrawsUnchangedPixels) {
  Picture picture = OpenShowing(40, 20);
  for (uint32_t& c : picture.palette) c ^= 0x102030;
  Present(picture);
  ExpectShows(picture, 1, 0, 0);
}

TEST_F(SdlPresent, AnExposedWindowGetsTheWholePictureBack) {
  Picture picture = OpenShowing(40, 20);
  // The desktop lost what the window showed, and says so.
  SDL_Surface* surface = Surface();
  ASSERT_NE(surface, nullptr);
  std::memset(surface->pixels, 0x55, static_cast<size_t>(surface->pitch) * surface->h);
  SDL_Event exposed = {};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(SdlFindWindow(window)->window);
  SDL_PushEvent(&exposed);
  // Events are taken from the desktop at most once a millisecond.
  SDL_Delay(5);
  HostPumpEvents();
  Present(picture);
  ExpectShows(picture, 1, 0, 0);
}
}  // namespace
