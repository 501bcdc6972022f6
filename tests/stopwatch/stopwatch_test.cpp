// The spawn sides and the game's timing rest on the classic generator and on the
// stopwatch's single-precision start time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "game/stopwatch.h"
#include "platform/host/headless/headless.h"

TEST(Generator, FirstOutputsAreTheClassicSequence) {
  std::srand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(std::rand(), value);
}

TEST(RandomInRange, StepOneExcludesTheUpperBound) {
  std::srand(1);
  std::set<int> seen;
  for (int i = 0; i < 20000; ++i) seen.insert(RandomInRange(1, 6, 1));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST(RandomInRange, LargerStepMovesUpToAMultiple) {
  std::srand(1);
  std::set<int> seen;
  for (int i = 0; i < 20000; ++i) seen.insert(RandomInRange(0, 6, 4));
  EXPECT_EQ(seen, (std::set<int>{0, 4, 8}));
}

TEST(RandomInRange, FirstTwelveSpawnSidesOfEveryRun) {
  std::srand(1);
  const char* expected = "RRLRLLLLRLRR";
  std::string sides;
  for (int i = 0; i < 12; ++i) sides += RandomInRange(1, 6, 1) < 4 ? 'R' : 'L';
  EXPECT_EQ(sides, expected);
}

TEST(RandomInRange, EmptyRangeOrZeroStepGivesLowWithoutDividing) {
  EXPECT_EQ(RandomInRange(3, 3, 1), 3);
  EXPECT_EQ(RandomInRange(1, 6, 0), 1);
}

class StopwatchTest : public ::testing::Test {
 protected:
  // The stopwatches count from the program's first reading of the counter: here at 0.
  void SetUp() override {
    HeadlessReset();
    Stopwatch first;
  }
  void TearDown() override { HeadlessReset(); }
};

TEST_F(StopwatchTest, ElapsedFollowsTheClockAndNeverRestarts) {
  Stopwatch watch;
  EXPECT_DOUBLE_EQ(watch.Elapsed(), 0.0);
  HeadlessAdvanceMicroseconds(250'000);
  const double first = watch.Elapsed();
  EXPECT_NEAR(first, 0.25, 1e-9);
  const double second = watch.Elapsed();
  EXPECT_GE(second, first);
  HeadlessAdvanceMicroseconds(500'000);
  EXPECT_NEAR(watch.Elapsed(), 0.75, 1e-9);
  watch.Reset();
  EXPECT_NEAR(watch.Elapsed(), 0.0, 1e-6);
}

TEST_F(StopwatchTest, ResetRoundsTheStartToSinglePrecision) {
  // 100000.3 s after the first reading the float spacing is 1/128 s.
  const uint64_t count = 1'000'003'000'000ull;
  HeadlessSetClock(count);
  Stopwatch watch;
  const double seconds = static_cast<double>(count) / kHeadlessClockFrequency;
  const double expected = seconds - static_cast<double>(static_cast<float>(seconds));
  EXPECT_NE(expected, 0.0);
  EXPECT_DOUBLE_EQ(watch.Elapsed(), expected);
  EXPECT_LE(std::abs(expected), 1.0 / 256);
}

TEST_F(StopwatchTest, ShortRunsKeepTheStartExactToAMillisecond) {
  // An hour after the first reading the rounding stays small.
  HeadlessSetClock(3600ull * kHeadlessClockFrequency + 1234567);
  Stopwatch watch;
  EXPECT_LT(std::abs(watch.Elapsed()), 0.001);
}
