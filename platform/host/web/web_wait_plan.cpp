#include "platform/host/web/web_wait_plan.h"

namespace {
// A punctual wait may end this share of its length late: running out up to a millisecond
// at every tick would cost the page more than its drawing, and a tick rate stays within
// 1 % of its limit.
constexpr uint64_t kLateShare = 100;
}  // namespace

uint64_t PunctualTimerMilliseconds(uint64_t left, uint64_t late) {
  const uint64_t latest = left + left / kLateShare;
  return latest > late ? (latest - late) / kWebTimerMicroseconds : 0;
}
