#include "platform/host/web/web_wait_plan.h"

namespace {
// A punctual wait sleeps on the longest timer that, firing about this late, ends it a
// hundredth of its length late at most, and runs out the rest on the clock: running
// out nearly a millisecond at every tick would cost the page more than its drawing,
// and a tick rate stays within 1 % of its limit.
constexpr uint64_t kTimerLateMicroseconds = 100;
constexpr uint64_t kLateShare = 100;
}  // namespace

uint64_t PunctualTimerMilliseconds(uint64_t left) {
  const uint64_t latest = left + left / kLateShare;
  return latest > kTimerLateMicroseconds ? (latest - kTimerLateMicroseconds) / kWebTimerMicroseconds : 0;
}
