// The tick interval at its edge: a tick comes only once more than 0.05 - 0.01 * level
// seconds have passed, 0.05 being the single-precision constant widened to double.
#include <cstdint>

#include "game/game_flow.h"
#include "game/game_objects.h"
#include "input/keyboard.h"
#include "platform/host/headless/headless.h"
#include "tests/gameplay/game_fixture.h"

namespace {
class PacingTest : public GameTest {
 protected:
  // Whether a frame step at this count of the virtual clock ran a tick: a tick polls the
  // keyboard, which rewrites the whole key table, byte 0 (no key) included.
  static bool TicksAt(uint64_t count) {
    HeadlessSetClock(count);
    gKeyState[0] = 0xA5;
    FrameStep();
    const bool ticked = gKeyState[0] != 0xA5;
    gKeyState[0] = 0;
    return ticked;
  }
  // How much single precision rounds a count's seconds down.
  static double RoundedDownBy(uint64_t count) {
    const double seconds = static_cast<double>(count) / kHeadlessClockFrequency;
    return seconds - static_cast<double>(static_cast<float>(seconds));
  }
};
}  // namespace

TEST_F(PacingTest, ATickComesOnlyOnceMoreThanTheIntervalOfTheLevelHasPassed) {
  struct Case {
    int level;
    uint64_t intervalCounts;  // 0.04, 0.03 and 0.02 s
  } cases[] = {{1, 400000}, {2, 300000}, {3, 200000}};
  TicksAt(HostClockCount());  // the frame clock starts with the first frame step
  for (const Case& c : cases) {
    gLevel = c.level;
    // A tick at a count whose seconds the frame clock stores a little low, by less than
    // the 7.45e-10 s that 0.05 gains in single precision: one interval later the clock
    // reads just over 0.04 (0.03, 0.02) s, yet not over the game's interval.
    uint64_t start = HostClockCount() + 10'000'000;
    while (!(RoundedDownBy(start) > 1e-10 && RoundedDownBy(start) < 6e-10)) ++start;
    ASSERT_TRUE(TicksAt(start)) << c.level;
    EXPECT_FALSE(TicksAt(start + c.intervalCounts - 1)) << c.level;
    EXPECT_FALSE(TicksAt(start + c.intervalCounts)) << c.level;
    EXPECT_TRUE(TicksAt(start + c.intervalCounts + 1)) << c.level;
  }
}

TEST_F(PacingTest, NoTickWhileTheDragonIsDeadOrTheGameIsWon) {
  struct Case {
    int dead, level;
  } cases[] = {{1, 1}, {0, 4}};
  TicksAt(HostClockCount());
  for (const Case& c : cases) {
    gPlayer->SetDead(c.dead);
    gLevel = c.level;
    EXPECT_FALSE(TicksAt(HostClockCount() + 10'000'000));
    gPlayer->SetDead(0);
    gLevel = 1;
    EXPECT_TRUE(TicksAt(HostClockCount() + 10'000'000));
  }
}
