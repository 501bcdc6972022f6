// A window's focus on the SDL host: what the desktop says reaches the program, except a
// focus that leaves and comes back in one read of the desktop (a Wayland compositor
// announcing another keyboard), which is no change.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/sdl/sdl_window.h"
#include "tests/support/sdl_test_window.h"

namespace {
void Record(const HostEvent& event, void* context) {
  if (event.type == HOST_EVENT_FOCUS_GAINED || event.type == HOST_EVENT_FOCUS_LOST)
    static_cast<std::vector<HostEventType>*>(context)->push_back(event.type);
}

class SdlFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    window = DummySdlWindow("focus");
    ASSERT_NE(window, 0u);
    HostPumpEventsNow();
    HostAddEventSink(Record, &seen);
  }
  void TearDown() override {
    HostRemoveEventSink(Record, &seen);
    HostDestroyWindow(window);
  }
  static void Send(Uint32 windowId, SDL_WindowEventID what) {
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  Uint32 Id() const { return SDL_GetWindowID(SdlFindWindow(window)->window); }
  HostWindow window = 0;
  std::vector<HostEventType> seen;
};

TEST_F(SdlFocus, AFocusGoneAndBackInOneReadIsNoChange) {
  const Uint32 other = Id() + 100;  // a window of no one's
  const struct {
    const char* what;
    std::vector<std::pair<Uint32, SDL_WindowEventID>> sent;
    std::vector<HostEventType> delivered;
  } cases[] = {
      {"lost and back", {{0, SDL_WINDOWEVENT_FOCUS_LOST}, {0, SDL_WINDOWEVENT_FOCUS_GAINED}}, {}},
      {"lost", {{0, SDL_WINDOWEVENT_FOCUS_LOST}}, {HOST_EVENT_FOCUS_LOST}},
      {"gained", {{0, SDL_WINDOWEVENT_FOCUS_GAINED}}, {HOST_EVENT_FOCUS_GAINED}},
      {"lost, another window gains it",
       {{0, SDL_WINDOWEVENT_FOCUS_LOST}, {other, SDL_WINDOWEVENT_FOCUS_GAINED}},
       {HOST_EVENT_FOCUS_LOST}},
      {"lost, back, lost again",
       {{0, SDL_WINDOWEVENT_FOCUS_LOST}, {0, SDL_WINDOWEVENT_FOCUS_GAINED}, {0, SDL_WINDOWEVENT_FOCUS_LOST}},
       {HOST_EVENT_FOCUS_LOST}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    for (const auto& [id, what] : c.sent) Send(id ? id : Id(), what);
    HostPumpEventsNow();
    EXPECT_EQ(seen, c.delivered);
    // Each case leaves the window as the desktop last said, for the next.
    Send(Id(), SDL_WINDOWEVENT_FOCUS_GAINED);
    HostPumpEventsNow();
  }
}

TEST_F(SdlFocus, AFocusBackInALaterReadIsAChangeEachWay) {
  Send(Id(), SDL_WINDOWEVENT_FOCUS_LOST);
  HostPumpEventsNow();
  Send(Id(), SDL_WINDOWEVENT_FOCUS_GAINED);
  HostPumpEventsNow();
  EXPECT_EQ(seen, (std::vector<HostEventType>{HOST_EVENT_FOCUS_LOST, HOST_EVENT_FOCUS_GAINED}));
}
}  // namespace
