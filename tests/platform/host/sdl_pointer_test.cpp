// The pointer on the SDL host: a press, a move with the button held, a release and the
// wheel reach the program where the desktop put them, in the window's own pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/sdl/sdl_window.h"
#include "tests/support/sdl_test_window.h"

namespace {
// Lets through only the types that lie from HOST_EVENT_MOUSE_DOWN to HOST_EVENT_MOUSE_WHEEL in the
// enum's order, so whatever else the pump delivers cannot upset the count of four below.
void Keep(const HostEvent& event, void* into) {
  if (event.type >= HOST_EVENT_MOUSE_DOWN && event.type <= HOST_EVENT_MOUSE_WHEEL)
    static_cast<std::vector<HostEvent>*>(into)->push_back(event);
}
}  // namespace

TEST(SdlPointer, PressesMovesAndTheWheelArriveWhereTheDesktopPutThem) {
  const HostWindow window = DummySdlWindow("pointer");
  ASSERT_NE(window, 0u);
  const Uint32 id = SDL_GetWindowID(SdlFindWindow(window)->window);
  std::vector<HostEvent> seen;
  // The sink must be in place before the pump, since the events reach it only there; the same
  // function and pointer take it out again.
  HostAddEventSink(Keep, &seen);
  auto button = [&](Uint32 type, int x, int y) {
    SDL_Event e = {};
    e.type = type;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  button(SDL_MOUSEBUTTONDOWN, 12, 34);
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = id;
  // SDL tells of a held button in a move by this mask, not by a button number; the host has to
  // turn it into button 1.
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = 21;
  e.motion.y = 43;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  button(SDL_MOUSEBUTTONUP, 22, 44);
  // SDL_Event is a union, so it is cleared lest the move's values show through in the wheel's
  // fields.
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = id;
  e.wheel.y = -1;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  HostPumpEvents();
  HostRemoveEventSink(Keep, &seen);
  HostDestroyWindow(window);

  ASSERT_EQ(seen.size(), 4u);
  const struct {
    HostEventType type;
    int x, y;
  } expected[] = {{HOST_EVENT_MOUSE_DOWN, 12, 34}, {HOST_EVENT_MOUSE_MOVE, 21, 43}, {HOST_EVENT_MOUSE_UP, 22, 44}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].type, expected[i].type);
    EXPECT_EQ(seen[i].x, expected[i].x);
    EXPECT_EQ(seen[i].y, expected[i].y);
    EXPECT_EQ(seen[i].button, 1) << "the left button, held through the move";
    EXPECT_EQ(seen[i].window, window);
  }
  // Checked apart from the table because y here is the wheel's turn, not a place in the window.
  EXPECT_EQ(seen[3].type, HOST_EVENT_MOUSE_WHEEL);
  EXPECT_EQ(seen[3].y, -1) << "turned down";
}
