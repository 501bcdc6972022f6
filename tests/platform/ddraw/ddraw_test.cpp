// The DirectDraw layer: creating surfaces and the flip chain, the parameter checks,
// blits with and without colour keys, locking, device contexts, palettes, modes,
// drivers, and losing and restoring surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>
#include <ddraw.h>

#include "platform/ddraw/ddraw_testing.h"
#include "platform/host/headless/headless.h"
#include "platform/host/headless/headless_video.h"
#include "platform/user/window_object.h"
#include "tests/support/allocation_count.h"
#include "tests/support/display_test_util.h"

namespace {
class DirectDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = CreateTestWindow();
    ASSERT_NE(window, nullptr);
    display = CreateExclusiveDisplay(window);
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    if (back) back->Release();
    if (primary) primary->Release();
    if (display) display->Release();
    DestroyTestWindow(window);
  }
  void MakeChain() { ASSERT_EQ(CreateFlipChain(display, &primary, &back), DD_OK); }
  DDSURFACEDESC2 PrimaryDesc() {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    EXPECT_EQ(primary->GetSurfaceDesc(&desc), DD_OK);
    return desc;
  }
  HWND window = nullptr;
  IDirectDraw7* display = nullptr;
  IDirectDrawSurface7* primary = nullptr;
  IDirectDrawSurface7* back = nullptr;
};

// Neighbours differ by 3 across and 7 down, so a read or write that is off by a pixel shows. The
// cast wraps at 256: (2, 3) gives 28, while (39, 29) gives 321, stored as 65.
uint8_t Pattern(int x, int y) { return static_cast<uint8_t>(x * 3 + y * 7 + 1); }

DDBLTFX FillOf(DWORD color) {
  DDBLTFX fx = {};
  fx.dwSize = sizeof fx;
  fx.dwFillColor = color;
  return fx;
}
// Five pictures 40 ms apart from at, the program flipping without drawing notReady
// before each, as a steadily paced game does; at is then when the next one is drawn.
void DrawSteadily(IDirectDrawSurface7* primary, IDirectDrawSurface7* back, uint64_t& at, uint64_t notReady) {
  constexpr uint64_t kMs = kHeadlessClockFrequency / 1000;
  DDBLTFX fill = FillOf(1);
  for (int k = 0; k < 5; ++k, at += 40 * kMs) {
    if (k > 0) {
      HeadlessSetClock(at - notReady);
      ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    }
    HeadlessSetClock(at);
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  }
}
// A program that draws a picture when its stopwatch has run pause since the last one and
// flips without drawing until then, each flip letting the clock run to the time the flip
// meant to wake, as a sleep would. Returns when the picture was started.
uint64_t NextPicture(IDirectDrawSurface7* primary, IDirectDrawSurface7* back, uint64_t shown, uint64_t pause) {
  DDBLTFX fill = FillOf(1);
  while (HostClockCount() < shown + pause) {
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    HeadlessSetClock(std::max(HostClockCount(), HeadlessFlipWaitTarget()));
  }
  const uint64_t started = HostClockCount();
  EXPECT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
  EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  return started;
}
}  // namespace

// Before the program gives the screen a palette, it shows the 3-3-2 colour cube: three
// bits of red, three of green and two of blue, each spread over 0 to 255.
TEST_F(DirectDrawTest, WithoutAPaletteTheScreenShowsTheColourCube) {
  MakeChain();
  HeadlessClearFrames();
  const struct {
    uint8_t index;
    uint32_t rgb;
  } cases[] = {{0x00, 0x000000}, {0xFF, 0xFFFFFF}, {0xE0, 0xFF0000},
               {0x1C, 0x00FF00}, {0x03, 0x0000FF}, {0x49, 0x484855}};  // 2, 2 and 1 of 7, 7 and 3
  for (const auto& c : cases) {
    DDBLTFX fx = {};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = c.index;
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    ASSERT_FALSE(HeadlessFrames().empty());
    EXPECT_EQ(HeadlessFrames().back().ColorAt(400, 300), c.rgb) << std::hex << int(c.index);
  }
}

// Each surface's description names what it is and where it lives, and nothing more.
TEST_F(DirectDrawTest, EverySurfaceDescribesItsOwnCapabilities) {
  const auto capsOf = [](IDirectDrawSurface7* surface) {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    EXPECT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
    return desc.ddsCaps.dwCaps;
  };
  const auto make = [&](DWORD flags, DWORD caps) {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = flags;
    desc.ddsCaps.dwCaps = caps;
    desc.dwWidth = desc.dwHeight = 8;
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_EQ(display->CreateSurface(&desc, &surface, nullptr), DD_OK);
    return surface;
  };
  const DWORD framed = DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY;
  struct Case {
    const char* what;
    IDirectDrawSurface7* surface;
    DWORD caps;
  };
  IDirectDrawSurface7* alone = make(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE);
  ASSERT_NE(alone, nullptr);
  const DWORD aloneCaps = capsOf(alone);
  alone->Release();
  EXPECT_EQ(aloneCaps, DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE | DDSCAPS_SYSTEMMEMORY) << "a primary alone";
  MakeChain();
  const Case cases[] = {
      {"a flip chain's front", primary, DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE | DDSCAPS_FRONTBUFFER | framed},
      {"its back buffer", back, DDSCAPS_BACKBUFFER | framed},
      {"an off-screen surface in video memory", make(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_VIDEOMEMORY),
       DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM},
      {"one with its own context", make(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_OWNDC),
       DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY | DDSCAPS_OWNDC},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.surface, nullptr) << c.what;
    EXPECT_EQ(capsOf(c.surface), c.caps) << c.what;
  }
  cases[2].surface->Release();
  cases[3].surface->Release();
}

TEST_F(DirectDrawTest, FlipChainIsTheModeSizedPrimaryInSystemMemoryWithOneBackBuffer) {
  MakeChain();
  const DDSURFACEDESC2 desc = PrimaryDesc();
  EXPECT_EQ(desc.dwWidth, 800u);
  EXPECT_EQ(desc.dwHeight, 600u);
  EXPECT_EQ(desc.dwBackBufferCount, 1u);
  EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 8u);
  EXPECT_TRUE(desc.ddpfPixelFormat.dwFlags & DDPF_PALETTEINDEXED8);
  EXPECT_TRUE(HostWindowIsFullscreen(WindowHost(window)));
  // The back buffer's own attached surface is the front again: the chain is a ring.
  DDSCAPS2 caps = {};
  caps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface7* again = nullptr;
  ASSERT_EQ(back->GetAttachedSurface(&caps, &again), DD_OK);
  EXPECT_EQ(again, primary);
  again->Release();
}

TEST_F(DirectDrawTest, FlipExchangesThePicturesOfTheTwoBuffers) {
  MakeChain();
  WritePixels(back, [](int, int) { return 7; });
  WritePixels(primary, [](int, int) { return 9; });
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(ReadPixels(primary), std::vector<uint8_t>(800 * 600, 7));
  EXPECT_EQ(ReadPixels(back), std::vector<uint8_t>(800 * 600, 9));
  EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
  // The game never names the surface to flip to.
  testing::internal::CaptureStderr();
  EXPECT_EQ(primary->Flip(back, DDFLIP_WAIT), DDERR_UNSUPPORTED);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "unsupported: Flip to a surface named\n");
  EXPECT_EQ(ReadPixels(primary), std::vector<uint8_t>(800 * 600, 7));
}

// On a display that refreshes every 10 ms: one new picture per refresh reaches the
// screen, a flip with DDFLIP_WAIT waits for the refresh that shows it, and an unchanged
// picture is shown again only after a fifth of a second; a host with no refresh is
// shown every flip.
TEST_F(DirectDrawTest, AHostsRefreshShowsOnePictureEachAndAnUnchangedOneNowAndThen) {
  constexpr uint64_t kMs = kHeadlessClockFrequency / 1000;
  HeadlessClearFrames();
  HeadlessSetPresentInterval(10 * kMs);
  MakeChain();
  DDBLTFX fill;
  auto draw = [&](DWORD color) {
    fill = FillOf(color);
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
  };
  auto shown = [] { return HeadlessFrames().back().IndexAt(0, 0); };
  draw(1);
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  const uint64_t first = HostClockCount();
  EXPECT_EQ(HeadlessFlipCount(), 1u);
  EXPECT_EQ(shown(), 1);
  // A second picture 1 ms later waits for the next refresh.
  HeadlessAdvanceMicroseconds(1'000);
  draw(2);
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  EXPECT_EQ(HeadlessFlipCount(), 1u);
  HeadlessAdvanceMicroseconds(8'990);
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);  // 10 us short of the refresh
  EXPECT_EQ(HeadlessFlipCount(), 1u);
  HeadlessAdvanceMicroseconds(10);
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);  // flipped back, the newer picture is shown
  EXPECT_EQ(HeadlessFlipCount(), 2u);
  EXPECT_EQ(shown(), 2);
  // With DDFLIP_WAIT a picture drawn at once is shown at the following refresh.
  HeadlessSleepThroughFlips(true);
  draw(3);
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(HeadlessFlipWaitTarget(), first + 20 * kMs);
  EXPECT_EQ(HostClockCount(), first + 20 * kMs);
  EXPECT_EQ(HeadlessFlipCount(), 3u);
  EXPECT_EQ(shown(), 3);
  HeadlessSleepThroughFlips(false);
  // Nothing new: shown again 200 ms after it was last, and not before.
  const uint64_t shownAt = HostClockCount();
  HeadlessSetClock(shownAt + 199 * kMs);
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  EXPECT_EQ(HeadlessFlipCount(), 3u);
  HeadlessSetClock(shownAt + 200 * kMs);
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  EXPECT_EQ(HeadlessFlipCount(), 4u);
  EXPECT_EQ(HeadlessFrames().back().flips, 2u);
  EXPECT_EQ(shown(), 3);
  // Without a refresh every flip is shown, changed or not.
  HeadlessSetPresentInterval(0);
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  EXPECT_EQ(HeadlessFlipCount(), 6u);
}

TEST_F(DirectDrawTest, CreateSurfaceRefusesWhatDirectDrawRefuses) {
  struct Case {
    const char* what;
    DWORD flags;
    DWORD caps;
    DWORD width, height, backBuffers;
    DWORD size;
    HRESULT expected;
  };
  const DWORD kSize = sizeof(DDSURFACEDESC2);
  const Case cases[] = {
      {"the size of the structure wrong", DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 8, 8, 0, 124,
       DDERR_INVALIDPARAMS},
      {"an off-screen surface without a width", DDSD_CAPS | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 8, 8, 0, kSize,
       DDERR_INVALIDPARAMS},
      {"an off-screen surface of no height", DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 8, 0, 0,
       kSize, DDERR_INVALIDPARAMS},
      {"a primary with a size", DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_PRIMARYSURFACE, 8, 8, 0, kSize,
       DDERR_INVALIDPARAMS},
      {"a flipping primary without back buffers", DDSD_CAPS, DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX, 0,
       0, 0, kSize, DDERR_INVALIDCAPS},
      {"a flipping primary that is not complex", DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
       DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP, 0, 0, 1, kSize, DDERR_INVALIDCAPS},
      {"a chain of no back buffers", DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
       DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX, 0, 0, 0, kSize, DDERR_INVALIDPARAMS},
      {"system and video memory at once", DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT,
       DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY, 8, 8, 0, kSize, DDERR_INVALIDCAPS},
      {"a surface wider than any display", DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 100000, 8, 0,
       kSize, DDERR_TOOBIGWIDTH},
  };
  for (const Case& c : cases) {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = c.size;
    desc.dwFlags = c.flags;
    desc.ddsCaps.dwCaps = c.caps;
    desc.dwWidth = c.width;
    desc.dwHeight = c.height;
    desc.dwBackBufferCount = c.backBuffers;
    IDirectDrawSurface7* surface = reinterpret_cast<IDirectDrawSurface7*>(1);
    EXPECT_EQ(display->CreateSurface(&desc, &surface, nullptr), c.expected) << c.what;
    EXPECT_EQ(surface, nullptr) << c.what;
  }
  // A 16-bit surface on the 8-bit display.
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.dwWidth = desc.dwHeight = 4;
  desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
  desc.ddpfPixelFormat.dwRGBBitCount = 16;
  IDirectDrawSurface7* surface = nullptr;
  EXPECT_EQ(display->CreateSurface(&desc, &surface, nullptr), DDERR_INVALIDPIXELFORMAT);
  // Only one primary per display object.
  MakeChain();
  desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  EXPECT_EQ(display->CreateSurface(&desc, &surface, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
}

TEST_F(DirectDrawTest, APrimaryNeedsACooperativeLevelAndAFlipChainExclusiveMode) {
  IDirectDraw7* other = nullptr;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&other), IID_IDirectDraw7, nullptr), DD_OK);
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.dwBackBufferCount = 1;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  IDirectDrawSurface7* surface = nullptr;
  EXPECT_EQ(other->CreateSurface(&desc, &surface, nullptr), DDERR_NOCOOPERATIVELEVELSET);
  ASSERT_EQ(other->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  EXPECT_EQ(other->CreateSurface(&desc, &surface, nullptr), DDERR_NOEXCLUSIVEMODE);
  // The test's display object holds exclusive mode already, and may ask for it again.
  EXPECT_EQ(other->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DDERR_EXCLUSIVEMODEALREADYSET);
  EXPECT_EQ(display->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
  // Once it gives exclusive mode up, the other may have it.
  ASSERT_EQ(display->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
  EXPECT_EQ(other->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
  other->Release();
}

TEST_F(DirectDrawTest, CooperativeLevelFlagsAreChecked) {
  // Zero asks for no mode, full screen and exclusive each need the other, and normal can't be
  // combined with them. The last value sets none of the three flags.
  const DWORD bad[] = {0, DDSCL_FULLSCREEN, DDSCL_EXCLUSIVE, DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN,
                       0x80000000u};
  for (DWORD flags : bad) EXPECT_EQ(display->SetCooperativeLevel(window, flags), DDERR_INVALIDPARAMS) << flags;
  // The flags are a valid pair here, so the missing window is what gets refused.
  EXPECT_EQ(display->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
  // Back to normal mode gives the window back to the desktop.
  EXPECT_EQ(display->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
  // The fixture put the window in full screen, so this shows that the change of level reached the
  // host window.
  EXPECT_FALSE(HostWindowIsFullscreen(WindowHost(window)));
}

TEST_F(DirectDrawTest, RestoringTheDisplayModeGoesBackToTheDesktopsAndLosesOtherModesSurfaces) {
  ASSERT_EQ(display->SetDisplayMode(640, 480, 8, 0, 0), DD_OK);
  MakeChain();
  ASSERT_EQ(display->RestoreDisplayMode(), DD_OK);
  EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST) << "a surface of 640 x 480 no longer fits";
  back->Release();
  primary->Release();
  back = primary = nullptr;
  MakeChain();
  EXPECT_EQ(PrimaryDesc().dwWidth, 800u);
  EXPECT_EQ(PrimaryDesc().dwHeight, 600u);
  // In the desktop's mode already, nothing is lost.
  ASSERT_EQ(display->RestoreDisplayMode(), DD_OK);
  EXPECT_EQ(primary->IsLost(), DD_OK);
  // Only the holder of exclusive mode changes the mode.
  IDirectDraw7* other = nullptr;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&other), IID_IDirectDraw7, nullptr), DD_OK);
  EXPECT_EQ(other->RestoreDisplayMode(), DDERR_NOEXCLUSIVEMODE);
  other->Release();
}

TEST_F(DirectDrawTest, BlitsWhoseRectanglesDoNotFitFailAndWriteNothing) {
  IDirectDrawSurface7* dest = MakeOffscreenSurface(display, 40, 30);
  IDirectDrawSurface7* src = MakeOffscreenSurface(display, 10, 8);
  WritePixels(dest, Pattern);
  WritePixels(src, [](int, int) { return 200; });
  const std::vector<uint8_t> before = ReadPixels(dest);
  RECT inside = {0, 0, 10, 8};
  RECT outsideSource = {2, 2, 11, 8};
  RECT emptySource = {3, 3, 3, 5};
  RECT negativeSource = {-1, 0, 5, 5};
  struct FastCase {
    const char* what;
    DWORD x, y;
    RECT* source;
  };
  const FastCase fast[] = {
      {"past the right edge", 31, 0, nullptr},
      {"past the bottom edge", 0, 23, nullptr},
      {"at a negative x", static_cast<DWORD>(-1), 0, nullptr},
      {"at a huge y", 0, 0x7FFFFFFF, &inside},
      {"from beyond the source", 0, 0, &outsideSource},
      {"from an empty source rectangle", 0, 0, &emptySource},
      {"from a negative source rectangle", 0, 0, &negativeSource},
  };
  for (const FastCase& c : fast)
    EXPECT_EQ(dest->BltFast(c.x, c.y, src, c.source, DDBLTFAST_WAIT), DDERR_INVALIDRECT) << c.what;
  RECT destOutside = {35, 25, 45, 33};
  RECT destInverted = {10, 10, 5, 20};
  DDBLTFX fill = FillOf(5);
  EXPECT_EQ(dest->Blt(&destOutside, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill), DDERR_INVALIDRECT);
  EXPECT_EQ(dest->Blt(&destInverted, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill), DDERR_INVALIDRECT);
  EXPECT_EQ(ReadPixels(dest), before);
  // Exactly at the corner fits.
  EXPECT_EQ(dest->BltFast(30, 22, src, nullptr, DDBLTFAST_WAIT), DD_OK);
  src->Release();
  dest->Release();
}

TEST_F(DirectDrawTest, BlitParametersAreChecked) {
  IDirectDrawSurface7* dest = MakeOffscreenSurface(display, 8, 8);
  IDirectDrawSurface7* src = MakeOffscreenSurface(display, 4, 4);
  DDBLTFX wrongSize = FillOf(1);
  wrongSize.dwSize = 100;  // the 32-bit size, not this structure's
  EXPECT_EQ(dest->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &wrongSize), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dest->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dest->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dest->BltFast(0, 0, nullptr, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dest->BltFast(0, 0, src, nullptr, 0x100), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dest->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_NOCOLORKEY);
  src->Release();
  dest->Release();
}

TEST_F(DirectDrawTest, ColorFillCoversExactlyItsRectangle) {
  IDirectDrawSurface7* dest = MakeOffscreenSurface(display, 20, 10);
  WritePixels(dest, [](int, int) { return 1; });
  // The right and bottom edges are exclusive: columns 3 to 16 and rows 2 to 8 are filled, 14 by 7
  // pixels.
  RECT box = {3, 2, 17, 9};
  DDBLTFX fx = FillOf(0xFFFFFF);  // only the low byte means anything at 8 bits
  ASSERT_EQ(dest->Blt(&box, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  const std::vector<uint8_t> pixels = ReadPixels(dest);
  // Every pixel is visited, so a fill that spills over an edge fails as surely as one that stops
  // short.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool in = x >= 3 && x < 17 && y >= 2 && y < 9;
      ASSERT_EQ(pixels[y * 20 + x], in ? 0xFF : 1) << x << "," << y;
    }
  dest->Release();
}

TEST_F(DirectDrawTest, BltFastWithSourceKeyLeavesKeyedPixelsAndHonoursTheSourceRectangle) {
  // Rows long enough for the wide copy and a remainder (37 of the sprite's 40 columns),
  // and one a pixel short of two wide copies, whose last must not run over (31).
  IDirectDrawSurface7* dest = MakeOffscreenSurface(display, 64, 16);
  IDirectDrawSurface7* sprite = MakeOffscreenSurface(display, 40, 8);
  // A sprite of 3 on a background of key 0, with a 9 in its top-left corner.
  auto spritePixel = [](int x, int y) -> uint8_t { return x == 0 && y == 0 ? 9 : (x + y) % 3 ? 3 : 0; };
  WritePixels(sprite, spritePixel);
  DDCOLORKEY key = {0, 0};
  ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  std::vector<uint8_t> pixels;
  for (const LONG width : {37, 31}) {
    SCOPED_TRACE(width);
    WritePixels(dest, [](int, int) { return 50; });
    RECT part = {0, 0, width, 3};
    ASSERT_EQ(dest->BltFast(5, 6, sprite, &part, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    pixels = ReadPixels(dest);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 64; ++x) {
        const int sx = x - 5, sy = y - 6;
        uint8_t expected = 50;
        if (sx >= 0 && sx < width && sy >= 0 && sy < 3 && spritePixel(sx, sy) != 0) expected = spritePixel(sx, sy);
        ASSERT_EQ(pixels[y * 64 + x], expected) << x << "," << y;
      }
  }
  // Without the key flag the key colour is copied too.
  ASSERT_EQ(dest->BltFast(0, 0, sprite, nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT), DD_OK);
  pixels = ReadPixels(dest);
  EXPECT_EQ(pixels[1 * 64 + 2], 0);
  sprite->Release();
  dest->Release();
}

// What the game never draws with is not done: each answers DDERR_UNSUPPORTED, names
// itself in one line, and changes neither picture nor key.
TEST_F(DirectDrawTest, WhatTheGameNeverDrawsWithIsUnsupportedInOneLine) {
  IDirectDrawSurface7* dest = MakeOffscreenSurface(display, 8, 8);
  IDirectDrawSurface7* src = MakeOffscreenSurface(display, 4, 4);
  WritePixels(dest, Pattern);
  WritePixels(src, [](int, int) { return 200; });
  DDCOLORKEY key = {7, 7};
  ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  DDCOLORKEY range = {1, 9};
  DDBLTFX fx = FillOf(3);
  fx.ddckDestColorkey = range;
  RECT same = {0, 0, 4, 4}, big = {0, 0, 8, 8};
  DDSURFACEDESC2 keyed = {};
  keyed.dwSize = sizeof keyed;
  keyed.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_CKSRCBLT;
  keyed.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  keyed.dwWidth = keyed.dwHeight = 4;
  keyed.ddckCKSrcBlt = range;
  IDirectDrawSurface7* made = nullptr;
  struct Case {
    const char* line;
    std::function<HRESULT()> call;
  };
  const std::vector<Case> cases = {
      {"Blt from a surface (BltFast copies)", [&] { return dest->Blt(&same, src, nullptr, DDBLT_WAIT, nullptr); }},
      {"Blt with flags beyond a colour fill",
       [&] { return dest->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_KEYDESTOVERRIDE, &fx); }},
      {"Blt from a surface (BltFast copies)", [&] { return dest->Blt(&big, src, nullptr, DDBLT_KEYSRC, nullptr); }},
      {"BltFast with a destination colour key",
       [&] { return dest->BltFast(0, 0, src, nullptr, DDBLTFAST_DESTCOLORKEY); }},
      {"BltFast within one surface", [&] { return dest->BltFast(4, 4, dest, &same, DDBLTFAST_WAIT); }},
      {"a destination colour key", [&] { return dest->SetColorKey(DDCKEY_DESTBLT, &key); }},
      {"a colour key range", [&] { return src->SetColorKey(DDCKEY_SRCBLT | DDCKEY_COLORSPACE, &range); }},
      {"a destination colour key", [&] { return src->GetColorKey(DDCKEY_DESTBLT, &range); }},
      {"a colour key given to CreateSurface (SetColorKey sets one)",
       [&] { return display->CreateSurface(&keyed, &made, nullptr); }},
  };
  const std::vector<uint8_t> before = ReadPixels(dest);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.call(), DDERR_UNSUPPORTED);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("unsupported: ") + c.line + "\n");
    EXPECT_EQ(ReadPixels(dest), before);
  }
  EXPECT_EQ(made, nullptr);
  DDCOLORKEY kept = {};
  ASSERT_EQ(src->GetColorKey(DDCKEY_SRCBLT, &kept), DD_OK);
  EXPECT_EQ(kept.dwColorSpaceLowValue, 7u);
  EXPECT_EQ(kept.dwColorSpaceHighValue, 7u);
  dest->Release();
  src->Release();
}

TEST_F(DirectDrawTest, LockGivesTheRectanglesMemoryOnceUntilUnlocked) {
  IDirectDrawSurface7* surface = MakeOffscreenSurface(display, 10, 6);
  WritePixels(surface, Pattern);
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  RECT area = {2, 3, 6, 5};
  ASSERT_EQ(surface->Lock(&area, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(*static_cast<uint8_t*>(desc.lpSurface), Pattern(2, 3));
  EXPECT_GE(desc.lPitch, 10);
  DDSURFACEDESC2 again = {};
  again.dwSize = sizeof again;
  EXPECT_EQ(surface->Lock(nullptr, &again, 0, nullptr), DDERR_SURFACEBUSY);
  HDC dc = nullptr;
  EXPECT_EQ(surface->GetDC(&dc), DDERR_SURFACEBUSY);
  EXPECT_EQ(surface->GetDC(nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_INVALIDRECT);  // it was locked by a rectangle
  EXPECT_EQ(surface->Unlock(&area), DD_OK);
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
  RECT outside = {8, 0, 11, 2};
  EXPECT_EQ(surface->Lock(&outside, &desc, 0, nullptr), DDERR_INVALIDRECT);
  desc.dwSize = 124;
  EXPECT_EQ(surface->Lock(nullptr, &desc, 0, nullptr), DDERR_INVALIDPARAMS);
  surface->Release();
}

// While its memory is locked or a device context draws on it, a surface takes no fill
// and no copy, to it or from it, and keeps its pixels.
TEST_F(DirectDrawTest, ALockedSurfaceOrOneWithAContextTakesNoBlits) {
  IDirectDrawSurface7* surface = MakeOffscreenSurface(display, 8, 4);
  IDirectDrawSurface7* other = MakeOffscreenSurface(display, 8, 4);
  WritePixels(surface, Pattern);
  WritePixels(other, [](int, int) { return uint8_t{5}; });
  const std::vector<uint8_t> pixels = ReadPixels(surface);
  DDBLTFX fill = {};
  fill.dwSize = sizeof fill;
  fill.dwFillColor = 9;
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  HDC dc = nullptr;
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked" : "with a device context");
    ASSERT_EQ(locked ? surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) : surface->GetDC(&dc), DD_OK);
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill), DDERR_SURFACEBUSY);
    EXPECT_EQ(surface->BltFast(0, 0, other, nullptr, DDBLTFAST_WAIT), DDERR_SURFACEBUSY);
    EXPECT_EQ(other->BltFast(0, 0, surface, nullptr, DDBLTFAST_WAIT), DDERR_SURFACEBUSY);
    ASSERT_EQ(locked ? surface->Unlock(nullptr) : surface->ReleaseDC(dc), DD_OK);
    EXPECT_EQ(ReadPixels(surface), pixels);
    EXPECT_EQ(ReadPixels(other), std::vector<uint8_t>(8 * 4, 5));
  }
  other->Release();
  surface->Release();
}

TEST_F(DirectDrawTest, AReleasedDeviceContextCanNoLongerDraw) {
  IDirectDrawSurface7* surface = MakeOffscreenSurface(display, 4, 4);
  HDC dc = nullptr;
  ASSERT_EQ(surface->GetDC(&dc), DD_OK);
  HDC second = nullptr;
  EXPECT_EQ(surface->GetDC(&second), DDERR_DCALREADYCREATED);
  // The address of a local variable stands for a handle the surface never gave out. The refusal
  // must not release the real context, which the next line still uses.
  EXPECT_EQ(surface->ReleaseDC(reinterpret_cast<HDC>(&second)), DDERR_INVALIDPARAMS);
  EXPECT_NE(GetPixel(dc, 0, 0), CLR_INVALID);
  ASSERT_EQ(surface->ReleaseDC(dc), DD_OK);
  // The same read worked before the release, so the handle itself has been cut off from the
  // surface.
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 2, 3)), static_cast<COLORREF>(-1));
  EXPECT_EQ(surface->ReleaseDC(dc), DDERR_NODC);
  surface->Release();
}

// A surface's context is asked for and given back every frame (the status panel's text):
// each starts as a new one, whatever the last was set to, and none asks for memory.
TEST_F(DirectDrawTest, EachDeviceContextOfASurfaceStartsAfreshWithoutAllocating) {
  IDirectDrawSurface7* surface = MakeOffscreenSurface(display, 4, 4);
  HDC dc = nullptr;
  ASSERT_EQ(surface->GetDC(&dc), DD_OK);
  SetTextColor(dc, RGB(1, 2, 3));
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  ASSERT_EQ(surface->ReleaseDC(dc), DD_OK);
  const size_t before = AllocationCount();
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)), GetStockObject(SYSTEM_FONT));
    ASSERT_EQ(surface->ReleaseDC(dc), DD_OK);
  }
  EXPECT_EQ(AllocationCount(), before);
  surface->Release();
}

TEST_F(DirectDrawTest, LostSurfacesRefuseEveryUseButKeepTheirPicture) {
  MakeChain();
  // Stands apart from the flip chain, so that restoring one can be shown to leave the other lost.
  IDirectDrawSurface7* plain = MakeOffscreenSurface(display, 8, 8);
  WritePixels(plain, Pattern);
  const std::vector<uint8_t> picture = ReadPixels(plain);
  DirectDrawLoseAllSurfaces();
  // The arguments below are filled in validly, so the loss is the reason each call fails and not a
  // parameter check.
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  HDC dc = nullptr;
  DDBLTFX fx = FillOf(0);
  EXPECT_EQ(plain->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(back->BltFast(0, 0, plain, nullptr, DDBLTFAST_WAIT), DDERR_SURFACELOST);
  EXPECT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACELOST);
  EXPECT_EQ(plain->Lock(nullptr, &desc, 0, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(plain->GetDC(&dc), DDERR_SURFACELOST);
  EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
  // The back buffer comes back only with its front.
  EXPECT_EQ(back->Restore(), DDERR_IMPLICITLYCREATED);
  EXPECT_EQ(primary->Restore(), DD_OK);
  // Restoring the front brought the back buffer along.
  EXPECT_EQ(back->IsLost(), DD_OK);
  // Restore works on one surface or chain at a time, so a program has to call it for each
  // off-screen surface it owns.
  EXPECT_EQ(plain->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(plain->Restore(), DD_OK);
  EXPECT_EQ(ReadPixels(plain), picture);
  // With its front restored, the chain flips again without being created anew.
  EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  plain->Release();
}

TEST_F(DirectDrawTest, LeavingTheFullScreenWindowLosesSurfacesUntilItIsActiveAgain) {
  MakeChain();
  const HostWindow host = WindowHost(window);
  HeadlessSetFocus(host, false);
  PumpMessages();
  EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(primary->Restore(), DDERR_WRONGMODE);
  // A surface made meanwhile is not lost: it has nothing to restore.
  IDirectDrawSurface7* madeAway = MakeOffscreenSurface(display, 4, 4);
  ASSERT_NE(madeAway, nullptr);
  EXPECT_EQ(madeAway->IsLost(), DD_OK);
  EXPECT_EQ(madeAway->Restore(), DD_OK);
  madeAway->Release();
  HeadlessSetFocus(host, true);
  PumpMessages();
  EXPECT_EQ(primary->Restore(), DD_OK);

  // Minimised, the window stays inactive until it is restored.
  HostEvent minimized;
  minimized.type = HOST_EVENT_MINIMIZED;
  minimized.window = host;
  HeadlessQueueEvent(minimized);
  PumpMessages();
  EXPECT_EQ(primary->Restore(), DDERR_WRONGMODE);
  HostEvent restored = minimized;
  restored.type = HOST_EVENT_RESTORED;
  HeadlessQueueEvent(restored);
  PumpMessages();
  EXPECT_EQ(primary->Restore(), DD_OK);

  // In a window (Alt+Enter) losing the focus loses nothing.
  HostSetWindowFullscreen(host, false);
  HeadlessSetFocus(host, false);
  PumpMessages();
  EXPECT_EQ(primary->IsLost(), DD_OK);
  HeadlessSetFocus(host, true);
  PumpMessages();
}

TEST_F(DirectDrawTest, AMinimisedGamesLostFlipWaitsForTheWindowsReturn) {
  MakeChain();
  const HostWindow host = WindowHost(window);
  HostEvent minimized;
  minimized.type = HOST_EVENT_MINIMIZED;
  minimized.window = host;
  HeadlessQueueEvent(minimized);
  // Handles the minimise, after which the surfaces are lost and the window is inactive. The cases
  // below start from that state.
  PumpMessages();
  // Clock counts in a millisecond; the times in this test are multiples of it.
  constexpr uint64_t kMillisecond = kHeadlessClockFrequency / 1000;
  struct Case {
    const char* what;
    uint64_t restoredAfter;  // 0: no restore comes
    uint64_t waited;
  } cases[] = {
      {"nothing comes: a quarter second", 0, 250 * kMillisecond},
      {"the restore 40 ms later ends the wait then", 40 * kMillisecond, 40 * kMillisecond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t start = HostClockCount();
    if (c.restoredAfter) {
      HostEvent restored = minimized;
      restored.type = HOST_EVENT_RESTORED;
      // The second argument is the clock time at which the event falls due, here 40 ms after the
      // flip begins.
      HeadlessQueueEvent(restored, start + c.restoredAfter);
    }
    // Even a wait that the restore ends returns the lost error: the flip doesn't restore anything,
    // so the caller has to do that and flip again.
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    // The headless clock moves on during the wait, so the time spent can be compared exactly and
    // not within a tolerance.
    EXPECT_EQ(HostClockCount() - start, c.waited);
  }
  // Without DDFLIP_WAIT the flip fails at once.
  const uint64_t before = HostClockCount();
  EXPECT_EQ(primary->Flip(nullptr, 0), DDERR_SURFACELOST);
  // The clock hasn't moved at all, so the wait belongs to DDFLIP_WAIT and not to the lost state.
  EXPECT_EQ(HostClockCount(), before);
  // Back on the screen, the surfaces come back and the flip is an ordinary one.
  PumpMessages();
  // The second case's restore was still waiting in the queue. Pumping it made the window active,
  // without which Restore would give DDERR_WRONGMODE.
  ASSERT_EQ(primary->Restore(), DD_OK);
  const uint64_t flipped = HostClockCount();
  EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // The flip's cost is given in microseconds and is multiplied by the clock counts in one.
  // Equality means that nothing of the earlier wait remains.
  EXPECT_EQ(HostClockCount() - flipped, kHeadlessFlipMicroseconds * (kHeadlessClockFrequency / 1'000'000));
}

TEST_F(DirectDrawTest, AFlipWithNothingNewSleepsUntilTheNextPictureIsExpected) {
  MakeChain();
  constexpr uint64_t kMs = kHeadlessClockFrequency / 1000;
  DDBLTFX fill = FillOf(1);
  // A program that starts a new picture every 40 ms and flips in between without
  // drawing, the last time half a millisecond (one flip) before it draws.
  uint64_t next = HostClockCount() + 1000 * kMs;
  DrawSteadily(primary, back, next, kMs / 2);
  const uint64_t last = next - 40 * kMs;  // the latest new picture
  // The flip keeps probing a little earlier than the pace it saw, never by much.
  const struct {
    const char* what;
    uint64_t at;
    uint64_t earliest, latest;
  } cases[] = {
      {"long before the next picture: until just before it is expected", last + 1 * kMs, last + 37 * kMs,
       last + 40 * kMs},
      {"shortly before it: the same", last + 25 * kMs, last + 37 * kMs, last + 40 * kMs},
      {"just before it: at once", last + 39 * kMs + kMs * 9 / 10, last + 39 * kMs + kMs * 9 / 10,
       last + 39 * kMs + kMs * 9 / 10},
      {"a millisecond after it: at once", last + 41 * kMs, last + 41 * kMs, last + 41 * kMs},
      {"10 ms overdue: a nap of half the delay", last + 50 * kMs, last + 55 * kMs, last + 56 * kMs},
  };
  for (const auto& c : cases) {
    HeadlessSetClock(c.at);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_GE(HeadlessFlipWaitTarget(), c.earliest) << c.what;
    EXPECT_LE(HeadlessFlipWaitTarget(), c.latest) << c.what;
  }
  // Overdue by 2 ms, the wait without sleeping gives way to the naps.
  const uint64_t expected = DirectDrawPictureExpected(display);
  for (const uint64_t overdue : {2 * kMs - 1, 2 * kMs}) {
    HeadlessSetClock(expected + overdue);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(HeadlessFlipWaitTarget(), expected + overdue + (overdue < 2 * kMs ? 0 : overdue / 2)) << overdue;
  }
  // A program that draws before every flip is shown at the display's pace and keeps no
  // pace of its own: with nothing new, its next picture is looked for every 2 ms for a
  // tenth of a second, then in the longest sleeps.
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  }
  const uint64_t shown = HostClockCount();
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(HeadlessFlipWaitTarget(), shown + 2 * kMs);
  HeadlessSetClock(shown + 100 * kMs);
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(HeadlessFlipWaitTarget(), shown + 120 * kMs);
}

// A program seen not ready only by flips that then slept until its picture was expected
// may have been ready at any time while they slept; drawing the moment they wake, it is
// looked for a little earlier each time (never at once half as early, which a sleep that
// ended late would otherwise teach), and a faster pace is found within ten pictures.
TEST_F(DirectDrawTest, AProgramReadyWhenTheFlipWakesIsLookedForALittleEarlierEachTime) {
  MakeChain();
  constexpr uint64_t kMs = kHeadlessClockFrequency / 1000;
  uint64_t at = HostClockCount() + 1000 * kMs;
  DrawSteadily(primary, back, at, kMs / 2);
  uint64_t shown = HostClockCount();
  // Now it is ready 30 ms after each picture.
  uint64_t before = 40 * kMs;
  int pictures = 0;
  for (; pictures < 10; ++pictures) {
    const uint64_t took = NextPicture(primary, back, shown, 30 * kMs) - shown;
    EXPECT_LE(took, before) << "picture " << pictures;
    EXPECT_GT(took + 4 * kMs, before) << "picture " << pictures;
    before = took;
    shown = HostClockCount();
    if (took < 31 * kMs) break;
  }
  EXPECT_LT(pictures, 10) << "the new pace is found within ten pictures";
}

// A program busy with something else between its pictures, never flipping without
// drawing, keeps a pace all the same: when it does flip with nothing new, the flip sleeps
// until its next picture is expected instead of looking for it every 2 ms.
TEST_F(DirectDrawTest, AProgramThatNeverFlipsWithoutDrawingHasAPaceAllTheSame) {
  MakeChain();
  constexpr uint64_t kMs = kHeadlessClockFrequency / 1000;
  DDBLTFX fill = FillOf(1);
  for (int k = 0; k < 4; ++k) {
    HeadlessSetClock(HostClockCount() + 30 * kMs);
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  }
  const uint64_t shown = HostClockCount();
  HeadlessSetClock(shown + 1 * kMs);
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_GT(HeadlessFlipWaitTarget(), shown + 25 * kMs);
  EXPECT_EQ(HeadlessFlipWaitTarget(), DirectDrawPictureExpected(display));
}

// A flip sleeps until the picture is expected less how late this machine's sleeps have
// ended: the lateness that half of its last sixteen exceeded, at most a millisecond.
TEST_F(DirectDrawTest, AFlipWakesAsEarlyAsItsRecentSleepsEndedLate) {
  MakeChain();
  constexpr uint64_t kMs = kHeadlessClockFrequency / 1000;
  constexpr uint64_t kUs = kMs / 1000;
  uint64_t at = HostClockCount() + 1000 * kMs;
  DrawSteadily(primary, back, at, kMs / 2);
  const uint64_t shown = HostClockCount();
  const uint64_t expected = DirectDrawPictureExpected(display);
  ASSERT_GT(expected, shown + 30 * kMs);
  const std::vector<uint64_t> onTime(16, 0), late(16, 400 * kUs), stall(16, 5 * kMs);
  std::vector<uint64_t> stray(15, 100 * kUs), busier(16, 100 * kUs), notYet(16, 100 * kUs);
  stray.push_back(5 * kMs);
  busier.insert(busier.end(), 8, 600 * kUs);
  notYet.insert(notYet.end(), 7, 600 * kUs);
  const struct {
    const char* what;
    const std::vector<uint64_t>& latenesses;
    bool keepTime;  // the host's waits keep their own time but for a rare stall
    uint64_t early;
  } cases[] = {
      {"sleeps that end on time: at the time", onTime, false, 0},
      {"a host whose waits keep their own time: not early for its stalls", stall, true, 0},
      {"sleeps that end 0.4 ms late: 0.4 ms early", late, false, 400 * kUs},
      {"one stall among sleeps 0.1 ms late is passed over", stray, false, 100 * kUs},
      {"a machine grown busier is followed within eight sleeps", busier, false, 600 * kUs},
      {"but not within seven", notYet, false, 100 * kUs},
      {"sleeps that end 5 ms late: a millisecond early at most", stall, false, 1 * kMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessSayFlipWaitsKeepTime(c.keepTime);
    for (uint64_t lateness : c.latenesses) {
      // A sleep well before the picture ends late by that much.
      HeadlessSleepThroughFlips(true, lateness);
      HeadlessSetClock(shown + 1 * kMs);
      const uint64_t early = DirectDrawWakeEarly(display);
      ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
      ASSERT_EQ(HeadlessFlipWaitTarget(), expected - early);
    }
    HeadlessSleepThroughFlips(false);
    EXPECT_EQ(DirectDrawWakeEarly(display), c.early);
    // Shortly before the picture, the flip sleeps until that much before it.
    HeadlessSetClock(expected - 5 * kMs);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(HeadlessFlipWaitTarget(), expected - c.early);
    EXPECT_EQ(DirectDrawPictureExpected(display), expected) << "flips with nothing new keep the pace";
  }
  HeadlessSayFlipWaitsKeepTime(false);
}

// A flip that slept until the picture was expected and woke later finds the program
// ready, which says nothing of when it became ready: the pace stays. One that woke no
// later and found it ready looks for the next picture earlier.
TEST_F(DirectDrawTest, AFlipThatWokeLateForAPictureKeepsItsPace) {
  MakeChain();
  constexpr uint64_t kMs = kHeadlessClockFrequency / 1000;
  constexpr uint64_t kUs = kMs / 1000;
  DDBLTFX fill = FillOf(1);
  const struct {
    const char* what;
    uint64_t lateness;
    bool keepTime;  // the host's waits keep their own time but for a rare stall
    bool earlier;
  } cases[] = {
      {"woke 0.3 ms after the picture was expected", 300 * kUs, false, false},
      {"woke when it was expected", 0, false, true},
      // The page's: its waits end on their time, and a later end is the host's stall.
      {"a host whose waits keep their time ended one 0.3 ms late", 300 * kUs, true, true},
  };
  uint64_t at = HostClockCount() + 1000 * kMs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessSayFlipWaitsKeepTime(c.keepTime);
    DrawSteadily(primary, back, at, kMs / 2);
    const uint64_t pause = DirectDrawPictureExpected(display) - HostClockCount();
    const uint64_t wake = DirectDrawPictureExpected(display) - DirectDrawWakeEarly(display);
    HeadlessSleepThroughFlips(true, c.lateness);
    HeadlessSetClock(wake - 5 * kMs);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    ASSERT_EQ(HeadlessFlipWaitTarget(), wake);
    ASSERT_EQ(HostClockCount(), wake + c.lateness);
    HeadlessSleepThroughFlips(false);
    // The program draws at once.
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    const uint64_t next = DirectDrawPictureExpected(display) - HostClockCount();
    if (c.earlier) EXPECT_LT(next, pause);
    else EXPECT_EQ(next, pause);
    at = HostClockCount() + 40 * kMs;
  }
  HeadlessSayFlipWaitsKeepTime(false);
}

// A program without a pace has no picture due: its flips' sleeps may end late (a host
// sleeps them less exactly) without teaching the flip to wake early for a paced one.
TEST_F(DirectDrawTest, OnlyAPacedProgramsSleepsSayHowLateTheMachineWakes) {
  MakeChain();
  constexpr uint64_t kMs = kHeadlessClockFrequency / 1000;
  DDBLTFX fill = FillOf(1);
  // Drawing before every flip, then a flip with nothing new whose 2 ms sleep ends 5 ms late.
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  }
  HeadlessSleepThroughFlips(true, 5 * kMs);
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  HeadlessSleepThroughFlips(false);
  EXPECT_EQ(DirectDrawWakeEarly(display), 0u);
}

TEST_F(DirectDrawTest, AfterASleepANewPaceIsFoundWithinTwoMilliseconds) {
  MakeChain();
  constexpr uint64_t kMs = kHeadlessClockFrequency / 1000;
  DDBLTFX fill = FillOf(1);
  // Paced at 40 ms, as on the level before.
  uint64_t at = HostClockCount() + 1000 * kMs;
  DrawSteadily(primary, back, at, kMs / 2);
  // It sleeps (a count between levels), then draws every 30 ms: the first pause is found
  // within 2 ms, and the ones after it within a fraction of a millisecond.
  Sleep(500);
  ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  uint64_t shown = HostClockCount();
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const uint64_t started = NextPicture(primary, back, shown, 30 * kMs);
    EXPECT_LE(started - shown, (k == 0 ? 32 : 31) * kMs);
    shown = HostClockCount();
  }
}

TEST_F(DirectDrawTest, PalettesCheckTheirSizeAndRanges) {
  PALETTEENTRY entries[256] = {};
  for (int i = 0; i < 256; ++i) entries[i] = {static_cast<BYTE>(i), 0, 0, 0};
  IDirectDrawPalette* palette = nullptr;
  EXPECT_EQ(display->CreatePalette(0, entries, &palette, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(display->CreatePalette(DDPCAPS_8BIT | DDPCAPS_4BIT, entries, &palette, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(display->CreatePalette(DDPCAPS_8BIT, nullptr, &palette, nullptr), DDERR_INVALIDPARAMS);
  ASSERT_EQ(display->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
  PALETTEENTRY out[4] = {};
  EXPECT_EQ(palette->GetEntries(0, 254, 3, out), DDERR_INVALIDPARAMS);
  ASSERT_EQ(palette->GetEntries(0, 252, 4, out), DD_OK);
  EXPECT_EQ(out[3].peRed, 255);
  PALETTEENTRY green = {0, 200, 0, 0};
  ASSERT_EQ(palette->SetEntries(0, 10, 1, &green), DD_OK);
  ASSERT_EQ(palette->GetEntries(0, 10, 1, out), DD_OK);
  EXPECT_EQ(out[0].peGreen, 200);

  IDirectDrawPalette* small = nullptr;
  ASSERT_EQ(display->CreatePalette(DDPCAPS_4BIT, entries, &small, nullptr), DD_OK);
  IDirectDrawSurface7* surface = MakeOffscreenSurface(display, 4, 4);
  IDirectDrawPalette* attached = palette;
  EXPECT_EQ(surface->GetPalette(nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(surface->GetPalette(&attached), DDERR_NOPALETTEATTACHED);
  EXPECT_EQ(attached, nullptr);
  EXPECT_EQ(surface->SetPalette(small), DDERR_INVALIDPIXELFORMAT);
  // The surface holds a reference on its palette until it goes.
  ASSERT_EQ(surface->SetPalette(palette), DD_OK);
  EXPECT_EQ(palette->Release(), 1u);
  ASSERT_EQ(surface->GetPalette(&attached), DD_OK);
  EXPECT_EQ(attached, palette);
  attached->Release();
  surface->Release();
  small->Release();
}

TEST_F(DirectDrawTest, DisplayModesAreReportedOnceEach) {
  std::vector<std::string> modes;
  auto collect = [](LPDDSURFACEDESC2 desc, LPVOID context) -> HRESULT {
    static_cast<std::vector<std::string>*>(context)->push_back(std::to_string(desc->dwWidth) + "x" +
                                                               std::to_string(desc->dwHeight) + "x" +
                                                               std::to_string(desc->ddpfPixelFormat.dwRGBBitCount));
    return DDENUMRET_OK;
  };
  ASSERT_EQ(display->EnumDisplayModes(0, nullptr, &modes, collect), DD_OK);
  EXPECT_EQ(std::count(modes.begin(), modes.end(), "800x600x8"), 1);
  for (const std::string& m : modes) EXPECT_EQ(std::count(modes.begin(), modes.end(), m), 1) << m;
  // A description narrows the list to what it names.
  DDSURFACEDESC2 want = {};
  want.dwSize = sizeof want;
  want.dwFlags = DDSD_WIDTH;
  want.dwWidth = 800;
  modes.clear();
  ASSERT_EQ(display->EnumDisplayModes(0, &want, &modes, collect), DD_OK);
  EXPECT_EQ(modes, std::vector<std::string>{"800x600x8"});
  // Cancelling stops the enumeration.
  int calls = 0;
  ASSERT_EQ(display->EnumDisplayModes(0, nullptr, &calls,
                                      [](LPDDSURFACEDESC2, LPVOID c) -> HRESULT {
                                        ++*static_cast<int*>(c);
                                        return DDENUMRET_CANCEL;
                                      }),
            DD_OK);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(display->SetDisplayMode(801, 600, 8, 0, 0), DDERR_INVALIDMODE);
  EXPECT_EQ(display->SetDisplayMode(800, 600, 16, 0, 0), DDERR_INVALIDMODE);
}

TEST(DirectDrawDrivers, ThePrimaryDriverComesFirstWithoutAGuidThenOnePerFurtherDisplay) {
  HeadlessSetDisplays({"Main screen", "Side screen", "Third screen"});
  struct Driver {
    bool hasGuid;
    GUID guid;
    std::string description;
  };
  std::vector<Driver> drivers;
  auto collect = [](GUID* guid, LPSTR description, LPSTR, LPVOID context, HMONITOR) -> BOOL {
    static_cast<std::vector<Driver>*>(context)->push_back({guid != nullptr, guid ? *guid : GUID{}, description});
    return TRUE;
  };
  ASSERT_EQ(DirectDrawEnumerateExA(
                collect, &drivers,
                DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES | DDENUM_NONDISPLAYDEVICES),
            DD_OK);
  ASSERT_EQ(drivers.size(), 3u);
  EXPECT_FALSE(drivers[0].hasGuid);
  EXPECT_EQ(drivers[1].description, "Side screen");
  EXPECT_EQ(drivers[2].description, "Third screen");
  EXPECT_TRUE(drivers[1].hasGuid && drivers[2].hasGuid && drivers[1].guid != drivers[2].guid);
  // Each GUID makes a display object; so does the all-zero GUID of the primary's record.
  for (Driver& d : drivers) {
    IDirectDraw7* object = nullptr;
    ASSERT_EQ(DirectDrawCreateEx(&d.guid, reinterpret_cast<void**>(&object), IID_IDirectDraw7, nullptr), DD_OK);
    object->Release();
  }
  GUID unknown = drivers[1].guid;
  unknown.Data1 ^= 1;
  IDirectDraw7* object = nullptr;
  EXPECT_EQ(DirectDrawCreateEx(&unknown, reinterpret_cast<void**>(&object), IID_IDirectDraw7, nullptr),
            DDERR_INVALIDDIRECTDRAWGUID);
  GUID otherInterface = IID_IDirectDraw7;
  otherInterface.Data1 ^= 1;
  EXPECT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&object), otherInterface, nullptr),
            DDERR_INVALIDPARAMS);
  // Without the flag for further displays only the primary is listed.
  drivers.clear();
  ASSERT_EQ(DirectDrawEnumerateExA(collect, &drivers, 0), DD_OK);
  EXPECT_EQ(drivers.size(), 1u);
  EXPECT_EQ(DirectDrawEnumerateExA(nullptr, &drivers, 0), DDERR_INVALIDPARAMS);
  HeadlessSetDisplays({"Headless display"});
}
