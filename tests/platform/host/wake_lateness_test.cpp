// How late a sleeper has been woken lately: of the last sixteen latenesses, the one half
// of them exceeded, whatever order they came in.
#include "platform/host/wake_lateness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<uint64_t> Times(size_t count, uint64_t lateness) { return std::vector<uint64_t>(count, lateness); }

// Joins two runs in the order they are to be noted. The first list comes in by value, so it can
// grow here and be returned.
std::vector<uint64_t> Then(std::vector<uint64_t> first, const std::vector<uint64_t>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// The expected value is the one at index count / 2 once the latenesses are sorted upward: index 1
// of two gives 200, index 8 of the numbers 1 to 16 gives 9. With eight of 600 after sixteen of
// 100, the last sixteen are half and half and index 8 is a 600; with seven, it is still a 100.
TEST(WakeLatenesses, TheTypicalIsTheOneHalfOfTheLastSixteenExceeded) {
  const struct {
    const char* what;
    std::vector<uint64_t> noted;
    uint64_t typical;
  } cases[] = {
      {"nothing noted", {}, 0},
      {"one", {300}, 300},
      {"two: the later", {100, 200}, 200},
      {"sixteen, latest first", {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 9},
      {"sixteen in no order", {9, 2, 16, 5, 12, 1, 14, 7, 3, 11, 8, 15, 4, 10, 6, 13}, 9},
      {"one stray among them is passed over", Then(Times(15, 100), {5000}), 100},
      {"a machine grown busier is followed within eight", Then(Times(16, 100), Times(8, 600)), 600},
      {"but not within seven", Then(Times(16, 100), Times(7, 600)), 100},
      {"and only the last sixteen count", Then(Times(16, 900), Times(16, 100)), 100},
  };
  for (const auto& c : cases) {
    // A fresh object for each case, so no lateness noted earlier counts here.
    WakeLatenesses latenesses;
    for (uint64_t lateness : c.noted) latenesses.Note(lateness);
    EXPECT_EQ(latenesses.Typical(), c.typical) << c.what;
  }
}
}  // namespace
