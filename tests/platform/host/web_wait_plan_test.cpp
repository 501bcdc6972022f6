// The page's punctual waits: how much of a wait sleeps on the browser's whole-millisecond
// timer, set early by as much as the page's timers have fired late, and how much the
// program runs out on the clock.
#include "platform/host/web/web_wait_plan.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
constexpr uint64_t kTimerLate = 100;  // how late a fast machine's browser timer fires, about

TEST(WebWaitPlan, ATimerEndsAWaitLateByAHundredthOfItAtMostAndLeavesUnderAMillisecondToRunOut) {
  const struct {
    uint64_t left, milliseconds;
    const char* what;
  } cases[] = {
      {0, 0, "nothing to wait"},
      {150, 0, "a timer of a millisecond would end it long after it: all run out"},
      {900, 0, "one would end it a fifth of a millisecond late"},
      {1089, 0, "one would end it just over a hundredth late"},
      {1090, 1, "and this one just within"},
      {1200, 1, "a millisecond, and a fifth run out"},
      {19500, 19, "a timer of 20 ms would end it 0.6 ms late, three hundredths"},
      {19950, 20, "one of 20 ms ends it 0.15 ms late, under a hundredth"},
      {39702, 39, "40 ms would end it just over a hundredth late"},
      {39703, 40, "and this one just within"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PunctualTimerMilliseconds(c.left, kTimerLate), c.milliseconds) << c.left << " us: " << c.what;
}

TEST(WebWaitPlan, TimersThatFireLaterAreSetEarlierByThatMuch) {
  const struct {
    uint64_t left, late, milliseconds;
    const char* what;
  } cases[] = {
      {19500, 0, 19, "on time: a timer of 20 ms would end it 0.5 ms late"},
      {19500, 800, 18, "0.8 ms late: 19 ms would end it 0.3 ms late"},
      {19950, 800, 19, "and one of 19 ms ends this one before its time"},
      {1500, 800, 0, "a millisecond fired that late ends even this one late: all run out"},
      {19500, 2000, 17, "2 ms late"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PunctualTimerMilliseconds(c.left, c.late), c.milliseconds) << c.left << " us: " << c.what;
  for (uint64_t late : {uint64_t{0}, kTimerLate, uint64_t{800}, uint64_t{2000}})
    for (uint64_t left = 0; left <= 100'000; left += 7) {
      const uint64_t timer = PunctualTimerMilliseconds(left, late) * kWebTimerMicroseconds;
      EXPECT_TRUE(timer == 0 || timer + late <= left + left / 100) << left << " us: a timer of " << timer << " us";
      EXPECT_LT(left - std::min(left, timer), kWebTimerMicroseconds + late) << left << " us: little is run out";
    }
}
}  // namespace
