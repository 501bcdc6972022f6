// A window the game shows comes to the front, as a shown window does on Windows, even
// one already shown under another: on an X server of its own (Xvfb), without a window
// manager, whose windows lie straight on the root window in their stacking order.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/sdl/sdl_window.h"
#include "tests/support/virtual_desktop.h"

// Xlib's macros (None, Bool, Status) come last, after what they would clash with.
#include <SDL_syswm.h>

namespace {
::Window XWindowOf(HostWindow window, ::Display*& display) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SdlWindowRecord* record = SdlFindWindow(window);
  if (!record || !SDL_GetWindowWMInfo(record->window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  display = info.info.x11.display;
  return info.info.x11.window;
}

// The windows on the root, bottom first.
std::vector<::Window> Stack(::Display* display) {
  XSync(display, False);
  ::Window root, parent, *children = nullptr;
  unsigned count = 0;
  std::vector<::Window> stack;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    stack.assign(children, children + count);
    XFree(children);
  }
  return stack;
}

TEST(SdlWindowStack, AShownWindowComesToTheFrontEvenIfItWasShownBefore) {
  VirtualDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty()) << "Xvfb did not start";
  const HostWindow first = desktop.OpenWindow("first");
  const HostWindow second = desktop.OpenWindow("second");
  ASSERT_NE(first, 0u) << SDL_GetError();
  ASSERT_NE(second, 0u) << SDL_GetError();
  ::Display* display = nullptr;
  const ::Window firstX = XWindowOf(first, display), secondX = XWindowOf(second, display);
  ASSERT_NE(firstX, 0u);
  ASSERT_NE(secondX, 0u);
  const auto above = [&](::Window upper, ::Window lower) {
    const std::vector<::Window> stack = Stack(display);
    const auto u = std::find(stack.begin(), stack.end(), upper), l = std::find(stack.begin(), stack.end(), lower);
    return u != stack.end() && l != stack.end() && u > l;
  };
  EXPECT_TRUE(above(secondX, firstX)) << "the later window is not in front";
  HostShowWindow(first, true);
  EXPECT_TRUE(above(firstX, secondX)) << "the shown window stayed behind";
  HostShowWindow(second, false);
  HostShowWindow(second, true);
  EXPECT_TRUE(above(secondX, firstX)) << "the window shown again stayed behind";
  HostDestroyWindow(second);
  HostDestroyWindow(first);
}
}  // namespace
