// The SDL host's presentation into a window's own surface, on SDL's dummy video driver,
// whose window surface is plain memory: after every present the whole surface must hold
// the picture through its palette, as large as fits with its aspect kept and centred,
// with black around it, however little or much changed since the picture before. The
// expected pixels are made the long way: the picture enlarged by a whole multiple,
// then sampled linearly at each window pixel's centre.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/host_video.h"
#include "platform/host/sdl/sdl_window.h"
#include "tests/support/allocation_count.h"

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

  // Every surface pixel against the picture placed at (ox, oy) in w by h pixels: exactly
  // at a whole scale, within one step a channel between whole scales.
  void ExpectShows(const Picture& picture, int ox, int oy, int w, int h) {
    SDL_Surface* surface = Surface();
    ASSERT_NE(surface, nullptr);
    const std::vector<uint32_t> expected = Reference(picture, w, h);
    const bool whole = w % picture.width == 0 && h % picture.height == 0 && w / picture.width == h / picture.height;
    const int tolerance = whole ? 0 : 1;
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < surface->h; ++y) {
      for (int x = 0; x < surface->w; ++x) {
        Uint32 value;
        std::memcpy(&value,
                    static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
                    sizeof value);
        Uint8 r, g, b;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        const bool inside = x >= ox && y >= oy && x < ox + w && y < oy + h;
        const uint32_t want = inside ? expected[static_cast<size_t>(y - oy) * w + (x - ox)] : 0;
        const int dr = std::abs(int{r} - int(want >> 16 & 0xFF)), dg = std::abs(int{g} - int(want >> 8 & 0xFF)),
                  db = std::abs(int{b} - int(want & 0xFF));
        if (std::max({dr, dg, db}) > tolerance && wrong++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "first wrong pixel at " << firstX << ", " << firstY;
  }

  // The picture enlarged by the smallest whole multiple that reaches w by h, then each
  // of the w by h pixels sampled linearly between the four enlarged pixels around its
  // centre.
  static std::vector<uint32_t> Reference(const Picture& picture, int w, int h) {
    const int k = std::max((w + picture.width - 1) / picture.width, (h + picture.height - 1) / picture.height);
    const int ew = picture.width * k, eh = picture.height * k;
    auto enlarged = [&](int x, int y) {
      x = std::clamp(x, 0, ew - 1);
      y = std::clamp(y, 0, eh - 1);
      return picture.palette[picture.pixels[static_cast<size_t>(y / k) * picture.width + x / k]];
    };
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double u = (x + 0.5) * ew / w - 0.5, v = (y + 0.5) * eh / h - 0.5;
        const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
        const double fx = u - x0, fy = v - y0;
        uint32_t pixel = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          auto c = [&](int ex, int ey) { return static_cast<double>(enlarged(ex, ey) >> shift & 0xFF); };
          const double top = c(x0, y0) * (1 - fx) + c(x0 + 1, y0) * fx;
          const double bottom = c(x0, y0 + 1) * (1 - fx) + c(x0 + 1, y0 + 1) * fx;
          pixel |= static_cast<uint32_t>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
        }
        out[static_cast<size_t>(y) * w + x] = pixel;
      }
    return out;
  }

  HostWindow window = 0;
};

struct Change {
  const char* name;
  std::vector<std::pair<int, int>> points;
  int wholeRow = -1;
};

TEST_F(SdlPresent, EveryChangeReachesTheSurfaceAndNothingElseMoves) {
  const struct {
    const char* name;
    int windowWidth, windowHeight;
    int x, y, w, h;  // where the 40 by 20 picture goes
  } windows[] = {
      {"a whole scale, black above and below", 80, 50, 0, 5, 80, 40},
      {"between whole scales, black at the sides", 110, 50, 5, 0, 100, 50},
      {"smaller than the picture", 30, 30, 0, 7, 30, 15},
  };
  const std::vector<Change> changes = {
      {"top left corner", {{0, 0}}},
      {"bottom right corner", {{39, 19}}},
      {"first and last column of one row", {{0, 7}, {39, 7}}},
      {"two rows a band apart", {{5, 1}, {30, 18}}},
      {"rows close enough to join, far apart in columns", {{2, 3}, {37, 5}, {20, 4}}},
      {"a whole row", {}, 12},
  };
  for (const auto& place : windows) {
    SCOPED_TRACE(place.name);
    Open(place.windowWidth, place.windowHeight);
    Picture picture(40, 20);
    Present(picture);
    ExpectShows(picture, place.x, place.y, place.w, place.h);
    for (const Change& change : changes) {
      SCOPED_TRACE(change.name);
      if (change.wholeRow >= 0)
        for (int x = 0; x < picture.width; ++x) ++picture.at(x, change.wholeRow);
      for (auto [x, y] : change.points) ++picture.at(x, y);
      Present(picture);
      ExpectShows(picture, place.x, place.y, place.w, place.h);
    }
    HostDestroyWindow(window);
    window = 0;
  }
}

TEST_F(SdlPresent, APaletteChangeRedrawsUnchangedPixels) {
  Picture picture = OpenShowing(40, 20);
  for (uint32_t& c : picture.palette) c ^= 0x102030;
  Present(picture);
  ExpectShows(picture, 0, 0, 40, 20);
}

// A present with the palette unchanged draws only the rows that changed: a pixel the
// test wrote into the surface far from the change stays, as the desktop's own would.
// A palette change redraws it all in the new colours.
TEST_F(SdlPresent, APresentDrawsOnlyWhatChangedUntilThePaletteChanges) {
  Picture picture = OpenShowing(40, 20);
  SDL_Surface* surface = Surface();
  ASSERT_NE(surface, nullptr);
  const auto pixel = [&](int x, int y) {
    Uint32 value;
    std::memcpy(&value,
                static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
                sizeof value);
    return value;
  };
  const auto scribble = [&](int x, int y) {
    const Uint32 marker = SDL_MapRGB(surface->format, 0x12, 0x34, 0x56);
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
                &marker, sizeof marker);
    return marker;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const Uint32 marker = scribble(39, 19);
    ++picture.at(0, 0);
    Present(picture);
    EXPECT_EQ(pixel(39, 19), marker) << "an unchanged row was drawn again";
    ++picture.at(39, 19);
    Present(picture);
    ExpectShows(picture, 0, 0, 40, 20);
  }
  scribble(39, 19);
  for (uint32_t& c : picture.palette) c ^= 0x102030;
  Present(picture);
  ExpectShows(picture, 0, 0, 40, 20);
}

// An X server with a BGR visual gives a window surface with red at the bottom and blue
// at the top, which the dummy driver never does: the test hands its surface that
// format, and the picture must come out in its own colours all the same.
TEST_F(SdlPresent, ASurfaceWithBlueAndRedTheOtherWayRoundShowsTheRightColours) {
  Open(40, 20);
  SDL_Surface* surface = Surface();
  ASSERT_NE(surface, nullptr);
  SDL_PixelFormat* const own = surface->format;
  SDL_PixelFormat* const reversed = SDL_AllocFormat(SDL_PIXELFORMAT_BGR888);
  ASSERT_NE(reversed, nullptr);
  ASSERT_EQ(reversed->BytesPerPixel, own->BytesPerPixel);
  surface->format = reversed;
  Picture picture(40, 20);
  Present(picture);
  ExpectShows(picture, 0, 0, 40, 20);
  surface->format = own;
  SDL_FreeFormat(reversed);
}

// In steady play a present takes what changed and sends it without allocating: the
// buffers of one present serve the next, scaled or not.
TEST_F(SdlPresent, APresentInSteadyPlayAllocatesNothing) {
  for (const int windowWidth : {40, 110}) {
    SCOPED_TRACE(windowWidth);
    Picture picture = OpenShowing(40, 20);
    if (windowWidth != 40) {
      HostDestroyWindow(window);
      Open(windowWidth, 50);
      Present(picture);
    }
    // The first changes make the buffers as large as play needs them.
    for (int k = 0; k < 2; ++k) {
      for (int y = 0; y < picture.height; y += 3) ++picture.at(y, y);
      Present(picture);
    }
    const size_t before = AllocationCount();
    for (int k = 0; k < 3; ++k) {
      for (int y = 0; y < picture.height; y += 3) ++picture.at(y + k, y);
      Present(picture);
      HostPresentIndexed(window, picture.view());  // the same picture again
    }
    EXPECT_EQ(AllocationCount(), before);
    ExpectShows(picture, windowWidth == 40 ? 0 : 5, 0, windowWidth == 40 ? 40 : 100, windowWidth == 40 ? 20 : 50);
    HostDestroyWindow(window);
    window = 0;
  }
}

// Black bars included, where the window's aspect is not the picture's.
TEST_F(SdlPresent, AnExposedWindowGetsTheWholePictureBack) {
  const struct {
    int windowWidth, windowHeight;
    int x, y, w, h;  // where the 40 by 20 picture goes
  } windows[] = {{40, 20, 0, 0, 40, 20}, {80, 50, 0, 5, 80, 40}};
  for (const auto& place : windows) {
    SCOPED_TRACE(place.windowHeight);
    Open(place.windowWidth, place.windowHeight);
    Picture picture(40, 20);
    Present(picture);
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
    ExpectShows(picture, place.x, place.y, place.w, place.h);
    HostDestroyWindow(window);
    window = 0;
  }
}
}  // namespace
