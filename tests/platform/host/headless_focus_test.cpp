// The headless desktop's focus, which the tests of activation and of the sound's focus
// rest on: one window has it at a time, and each window hears when it comes and goes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/headless/headless.h"

namespace {
void Keep(const HostEvent& event, void* into) {
  if (event.type == HOST_EVENT_FOCUS_GAINED || event.type == HOST_EVENT_FOCUS_LOST)
    static_cast<std::vector<HostEvent>*>(into)->push_back(event);
}
}  // namespace

TEST(HeadlessFocus, OneWindowHasItAtATimeAndEachHearsOfItsChange) {
  HeadlessReset();
  HostWindowDesc desc;
  const HostWindow first = HostCreateWindow(desc), second = HostCreateWindow(desc);
  std::vector<HostEvent> heard;
  HostAddEventSink(Keep, &heard);
  HeadlessSetFocus(first, true);
  HeadlessSetFocus(second, true);
  HeadlessSetFocus(second, true);  // it has it already: nothing to hear
  HostPumpEvents();
  HostRemoveEventSink(Keep, &heard);
  EXPECT_FALSE(HeadlessWindow(first)->focused);
  EXPECT_TRUE(HeadlessWindow(second)->focused);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_TRUE(heard[0].type == HOST_EVENT_FOCUS_GAINED && heard[0].window == first);
  EXPECT_TRUE(heard[1].type == HOST_EVENT_FOCUS_LOST && heard[1].window == first);
  EXPECT_TRUE(heard[2].type == HOST_EVENT_FOCUS_GAINED && heard[2].window == second);
  HeadlessReset();
}
