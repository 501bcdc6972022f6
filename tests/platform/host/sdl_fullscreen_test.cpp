// Full screen on a video driver the SDL host does not speak to itself (no X): the window
// is made full screen by SDL, on the desktop's own mode, and back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/sdl/sdl_window.h"

TEST(SdlFullscreen, WithoutXSdlMakesTheWindowFillTheDesktopAndLetsItGo) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  HostWindowDesc desc;
  desc.title = "full screen";
  desc.width = 80;
  desc.height = 60;
  desc.fullscreen = true;
  const HostWindow window = HostCreateWindow(desc);
  ASSERT_NE(window, 0u);
  SDL_Window* sdl = SdlFindWindow(window)->window;
  EXPECT_TRUE(HostWindowIsFullscreen(window));
  const Uint32 desktop = SDL_WINDOW_FULLSCREEN_DESKTOP;
  EXPECT_EQ(SDL_GetWindowFlags(sdl) & desktop, desktop);
  HostSetWindowFullscreen(window, false);
  EXPECT_FALSE(HostWindowIsFullscreen(window));
  EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN, 0u);
  HostDestroyWindow(window);
}
