// Whole games replayed from their scripts: how a game ends, what F7 does in every state,
// the victory, the pacing of the ticks, and the same record on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/host/headless/headless.h"
#include "resources/resource.h"
#include "tests/gameplay/replay.h"
#include "tests/gameplay/screen_picture.h"

namespace {
// A helper that returns a value cannot use ASSERT, so after a failed start-up the test goes on
// with an empty record; each caller needs its own ASSERT on ticks or commands before it indexes
// them.
ReplayRecord Replay(const std::string& name) {
  ReplayRecord r = RunReplay(LoadReplayScript(name));
  EXPECT_TRUE(r.setUp) << name << ": " << r.error;
  return r;
}

// The index of the first tick at or after the count; ticks.size() if none.
size_t FirstTickFrom(const ReplayRecord& r, uint64_t count) {
  // Relies on the ticks being in clock order, as PlayReplay appends them.
  size_t i = 0;
  while (i < r.ticks.size() && r.ticks[i].count < count) ++i;
  return i;
}

// Returns ticks.size() when the dragon never died, so compare before indexing.
size_t DeathTick(const ReplayRecord& r) {
  for (size_t i = 0; i < r.ticks.size(); ++i)
    if (r.ticks[i].dead) return i;
  return r.ticks.size();
}

// Whole points a time-bonus count adds for a level played this long.
uint64_t BonusSteps(double seconds) { return static_cast<uint64_t>(std::max(0.0, std::ceil(200.0 - 2 * seconds))); }

// Works the bite out again from recorded positions, both ends included. With the dragon at 400, a
// walker of direction 2 bites with its x from 400 to 475, and one of direction 0 with its x from
// 365 to 440, since there x + 60 must lie from 425 to 500.
bool WalkerBites(const TickRecord& t) {
  for (const auto& w : t.walkers) {
    if (!w.alive) continue;
    if (w.direction == 2 && t.playerX <= w.x && w.x <= t.playerX + 75) return true;
    if (w.direction == 0 && t.playerX + 25 <= w.x + 60 && w.x + 60 <= t.playerX + 100) return true;
  }
  return false;
}
}  // namespace

TEST(Replay, TheBombFallingOnTheDragonEndsTheGame) {
  const ReplayRecord r = Replay("bomb");
  const size_t death = DeathTick(r);
  ASSERT_LT(death, r.ticks.size());
  const TickRecord& t = r.ticks[death];
  // It dropped when the boss's left edge was over the dragon's, and struck at y 405.
  EXPECT_EQ(t.bombActive, 0);
  EXPECT_EQ(t.bombY, 405);
  EXPECT_EQ(t.bombX, 400 + 56);
  // Rules out a walker as the cause of this death.
  EXPECT_FALSE(WalkerBites(t));
  EXPECT_EQ(death, r.ticks.size() - 1) << "no tick after the game is over";
  EXPECT_EQ(t.explosions[0].active, 1);
  EXPECT_EQ(t.explosions[0].x, 456);
  EXPECT_EQ(t.explosions[0].y, 405);
  EXPECT_EQ(r.level, 1);
  EXPECT_EQ(r.dead, 1);
  // The bomb left the boss 23 ticks earlier, one fall step below its release point.
  ASSERT_GE(death, 23u);
  // From 185 to 405 in 22 ticks is 10 pixels a tick, so the release point one step higher is 175.
  EXPECT_EQ(r.ticks[death - 22].bombY, 185);
  EXPECT_EQ(r.ticks[death - 23].bombActive, 0);
  EXPECT_EQ(r.ticks[death - 22].bossX, 400);
}

TEST(Replay, AWalkersBiteEndsTheGame) {
  const ReplayRecord r = Replay("walker_bite");
  const size_t death = DeathTick(r);
  ASSERT_LT(death, r.ticks.size());
  EXPECT_TRUE(WalkerBites(r.ticks[death]));
  EXPECT_EQ(r.ticks[death].bombActive, 0);
  // Not biting one tick earlier shows that the game ended on the very first tick of contact.
  EXPECT_FALSE(WalkerBites(r.ticks[death - 1]));
  EXPECT_EQ(death, r.ticks.size() - 1);
  EXPECT_EQ(r.dead, 1);
}

TEST(Replay, F7WhilePlayingCountsTheTimePlayedAndStartsTheNextLevel) {
  const ReplayRecord r = Replay("f7_playing");
  ASSERT_EQ(r.commands.size(), 2u);
  const CommandRecord& f7 = r.commands[1];
  EXPECT_EQ(f7.levelBefore, 1);
  EXPECT_EQ(f7.levelAfter, 2);
  // Measured from the end of F1, when level 1 began, to just before F7, so the blocking count
  // itself is left out.
  const double played = CountSeconds(f7.count - r.commands[0].doneCount);
  // After 30.2 seconds, for example, 200 - 60.4 = 139.6 rounds up to 140 steps; from 100 seconds
  // on there are none.
  EXPECT_EQ(f7.bonusSteps, BonusSteps(played));
  EXPECT_EQ(f7.pointsAfter, f7.pointsBefore + static_cast<float>(f7.bonusSteps));
  EXPECT_EQ(f7.deadAfter, 0);
  // Level 2 plays on from its start.
  const size_t first = FirstTickFrom(r, f7.doneCount);
  ASSERT_LT(first + 1, r.ticks.size());
  // Exact equality holds because PlayReplay runs the frame step in the same pass as the command,
  // before it advances the clock.
  EXPECT_EQ(r.ticks[first].count, f7.doneCount) << "the first tick of the level comes at once";
  EXPECT_EQ(r.ticks[first].level, 2);
  EXPECT_EQ(r.ticks[first].hitsLeft, 10);
  EXPECT_EQ(r.ticks[first].bossX, 306);
  EXPECT_EQ(r.ticks[first].playerX, 400);
}

TEST(Replay, F7OnTheGameOverScreenPlaysOnAtTheNextLevelWithThePoints) {
  const ReplayRecord r = Replay("f7_game_over");
  const size_t death = DeathTick(r);
  ASSERT_LT(death, r.ticks.size());
  const float pointsAtDeath = r.ticks[death].points;
  EXPECT_LT(pointsAtDeath, 0.0f) << "the fire breath cost points";
  ASSERT_EQ(r.commands.size(), 2u);
  const CommandRecord& f7 = r.commands[1];
  EXPECT_EQ(f7.pointsBefore, pointsAtDeath);
  EXPECT_EQ(f7.levelAfter, 2);
  EXPECT_EQ(f7.deadAfter, 0);
  // The level clock does not stop at death: the time spent on the game-over screen lowers the
  // bonus too.
  EXPECT_EQ(f7.bonusSteps, BonusSteps(CountSeconds(f7.count - r.commands[0].doneCount)));
  EXPECT_EQ(f7.pointsAfter, pointsAtDeath + static_cast<float>(f7.bonusSteps));
  // No tick while the dragon lay dead; then play goes on.
  EXPECT_GE(r.ticks[death + 1].count, f7.doneCount);
  EXPECT_EQ(r.ticks[death + 1].level, 2);
  EXPECT_EQ(r.ticks[death + 1].dead, 0);
  EXPECT_GT(r.ticks.size(), death + 20);
}

TEST(Replay, F7BeforeTheFirstF1GivesLevelOneButNoPlayAndNoScreenOfADeadDragon) {
  const ReplayRecord r = Replay("f7_before_f1");
  ASSERT_EQ(r.commands.size(), 2u);
  // Here F7 is the first command and F1 the second, the reverse of the other F7 scripts.
  const CommandRecord& f7 = r.commands[0];
  EXPECT_EQ(f7.levelBefore, 0);
  EXPECT_EQ(f7.levelAfter, 1);
  EXPECT_EQ(f7.deadAfter, 0);
  // Only the sign is checked, because the record does not hold when the level clock started.
  EXPECT_GT(f7.bonusSteps, 0u);  // the level clock ran from the program's start
  EXPECT_EQ(f7.pointsAfter, static_cast<float>(f7.bonusSteps));
  ASSERT_FALSE(r.ticks.empty());
  EXPECT_EQ(r.ticks.front().count, r.commands[1].doneCount) << "nothing plays before F1";
  ASSERT_EQ(r.snapshots.size(), 1u);
  const ScreenPicture shown = ScreenPicture::From(r.snapshots[0]);
  EXPECT_FALSE(shown.Shows(IDB_INTRO, 250, 200));
  EXPECT_FALSE(shown.Shows(IDB_GAME_OVER, 250, 200));
  EXPECT_EQ(r.commands[1].pointsAfter, 0.0f);  // F1 clears the bonus F7 gave
}

TEST(Replay, TheVictoryShowsLevel4TimeZeroAnd20HitsLeftAndF7KeepsIt) {
  const ReplayRecord r = Replay("victory");
  ASSERT_EQ(r.commands.size(), 5u);
  EXPECT_EQ(r.commands[3].levelAfter, 4);
  float points = 0;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(r.commands[i].levelAfter, r.commands[i].levelBefore + 1);
    // The sum of these bonuses must be the whole score on the panel, so the script must not gain
    // or lose points in any other way.
    points += static_cast<float>(r.commands[i].bonusSteps);
  }
  ASSERT_EQ(r.snapshots.size(), 1u);
  const ScreenPicture shown = ScreenPicture::From(r.snapshots[0]);
  EXPECT_TRUE(shown.Shows(IDB_VICTORY, 250, 200));
  char levelLine[200];
  // The format decides the exact text looked for: 412 points give 412.0, while 0 is padded to four
  // characters.
  std::snprintf(levelLine, sizeof levelLine, "Level: 4  Time: 0.0 Points: %4.1f", points);
  EXPECT_TRUE(shown.ShowsPanel("Tester", levelLine, "Hits left: 20")) << levelLine;
  // F7 after the victory: level 5 with its count, and the victory stays.
  EXPECT_EQ(r.commands[4].levelAfter, 5);
  EXPECT_GT(r.commands[4].bonusSteps, 0u);
  EXPECT_EQ(r.level, 5);
  EXPECT_EQ(r.dead, 0);
  // An index equal to the size means that no tick was found at or after that count.
  EXPECT_EQ(FirstTickFrom(r, r.commands[3].doneCount), r.ticks.size()) << "no tick after the victory";
}

TEST(Replay, KeysHeldWhenTheWindowLosesTheFocusAreLetGo) {
  const ReplayRecord r = Replay("away");
  // These must agree with the times of away and back in the script.
  constexpr double kAway = 1.3, kBack = 3.0;
  size_t first = 0;
  while (first < r.ticks.size() && CountSeconds(r.ticks[first].count) < kAway) ++first;
  ASSERT_GT(first, 1u);
  // The last position before the focus went is the one the dragon must keep.
  const int stood = r.ticks[first - 1].playerX;
  EXPECT_LT(stood, r.ticks[0].playerX) << "the dragon walked left while the window had the focus";
  size_t whileAway = 0;
  // Runs past the return of the focus to the last tick, so a key that came back to life on its own
  // would fail here too.
  for (size_t i = first; i < r.ticks.size(); ++i) {
    EXPECT_EQ(r.ticks[i].playerX, stood) << "tick " << i << " at " << CountSeconds(r.ticks[i].count);
    if (CountSeconds(r.ticks[i].count) < kBack) ++whileAway;
  }
  EXPECT_GE(whileAway, 30u) << "the game plays on, with no key held, while the window is away";
  EXPECT_GT(CountSeconds(r.ticks.back().count), kBack) << "and after it is back";
}

TEST(Replay, TicksComeAtTheRateOfEachLevel) {
  const ReplayScript script = LoadReplayScript("pacing");
  const ReplayRecord r = RunReplay(script);
  ASSERT_TRUE(r.setUp) << r.error;
  ASSERT_EQ(r.commands.size(), 3u);
  // The first index is 0 by definition, so the second must be 0 as well.
  EXPECT_EQ(FirstTickFrom(r, 0), FirstTickFrom(r, r.commands[0].count)) << "no tick before F1";
  // One loop pass with the flip's half millisecond, the finest step at which a tick can come.
  const double pass = (script.passMilliseconds + 0.5) / 1000.0;
  const double intervals[] = {0.04000000074505806, 0.03000000074505806, 0.02000000074505806};
  // The stopwatch keeps its start in single precision: within a microsecond here.
  constexpr double kRounding = 1e-6;
  for (size_t c = 0; c < 3; ++c) {
    const uint64_t from = r.commands[c].doneCount;
    const size_t first = FirstTickFrom(r, from);
    ASSERT_LT(first, r.ticks.size());
    EXPECT_EQ(r.ticks[first].count, from) << "the first tick comes right after the command";
    const int level = static_cast<int>(c) + 1;
    size_t gaps = 0;
    // Stops at a change of level and after a dead tick, so that the wait for the next command is
    // not measured as a gap.
    for (size_t i = first + 1; i < r.ticks.size() && r.ticks[i].level == level && !r.ticks[i - 1].dead; ++i, ++gaps) {
      const double gap = CountSeconds(r.ticks[i].count - r.ticks[i - 1].count);
      EXPECT_GT(gap, intervals[c] - kRounding) << "level " << level << " tick " << i;
      // A tick waits for the first pass after its interval has run out, so it may be late by up to
      // one pass: with 5 ms passes, level 2 ticks every 30 to 35 ms.
      EXPECT_LE(gap, intervals[c] + pass + kRounding) << "level " << level << " tick " << i;
    }
    // Guards against a loop that measured almost nothing and so passed.
    EXPECT_GE(gaps, 15u) << "level " << level;
  }
  // A dead dragon gets no tick until the next command.
  size_t deaths = 0;
  // The last tick has no successor to check, so a death there is not counted; the checks after the
  // loop cover it.
  for (size_t i = 0; i + 1 < r.ticks.size(); ++i) {
    if (!r.ticks[i].dead) continue;
    ++deaths;
    // Becomes the end of the earliest command after the death. If there is none it stays at the
    // maximum, and a later tick fails.
    uint64_t next = UINT64_MAX;
    for (const CommandRecord& c : r.commands)
      if (c.count > r.ticks[i].count) next = std::min(next, c.doneCount);
    EXPECT_GE(r.ticks[i + 1].count, next)
        << "a tick after the game was over, at " << CountSeconds(r.ticks[i + 1].count);
  }
  EXPECT_EQ(deaths, 1u);
  EXPECT_EQ(r.ticks.back().dead, 1) << "level 3 ended the same way";
}

TEST(Replay, TheCountersOriginChangesNoTick) {
  // The native counter counts from the machine's boot: the game may start a day or a
  // month after it, and must play exactly as on a counter that starts with the program.
  constexpr uint64_t kDay = 86'400ull * kHeadlessClockFrequency;
  for (const char* name : {"whole_game", "pacing"}) {
    const ReplayScript script = LoadReplayScript(name);
    const ReplayRecord fromZero = RunReplay(script);
    ASSERT_TRUE(fromZero.setUp) << fromZero.error;
    // At 10 MHz a day is 864,000,000,000 counts, far beyond what 32 bits or a float's whole
    // numbers hold exactly, so arithmetic on raw counts that loses precision shows up here.
    for (const uint64_t origin : {kDay, 30 * kDay}) {
      const ReplayRecord r = RunReplay(script, origin);
      const std::string what = std::string(name) + " from day " + std::to_string(origin / kDay);
      ASSERT_TRUE(r.setUp) << what << ": " << r.error;
      // Counts the ticks both runs share from the start, so a failure names the first one that
      // differs.
      size_t same = 0;
      while (same < r.ticks.size() && same < fromZero.ticks.size() && r.ticks[same] == fromZero.ticks[same]) ++same;
      EXPECT_EQ(same, fromZero.ticks.size()) << what << ": the ticks part at tick " << same;
      // Needed besides the check above, which still passes when this run has extra ticks at its
      // end.
      EXPECT_EQ(r.ticks.size(), fromZero.ticks.size()) << what;
      EXPECT_TRUE(r.commands == fromZero.commands) << what;
      EXPECT_TRUE(r.levelEnds == fromZero.levelEnds) << what;
      EXPECT_EQ(r.frameSteps, fromZero.frameSteps) << what;
    }
  }
}

TEST(Replay, TheSameScriptGivesTheSameRecord) {
  const ReplayScript script = LoadReplayScript("f7_game_over");
  // Each call starts a new process, so the unseeded random sides begin alike; a second replay
  // within one process would go on from the state the first had left.
  const ReplayRecord a = RunReplay(script);
  const ReplayRecord b = RunReplay(script);
  ASSERT_TRUE(a.setUp && b.setUp);
  ASSERT_EQ(a.ticks.size(), b.ticks.size());
  // Stops at the first difference, since later ticks would most likely differ as a result of it.
  for (size_t i = 0; i < a.ticks.size(); ++i) ASSERT_TRUE(a.ticks[i] == b.ticks[i]) << "tick " << i;
  EXPECT_TRUE(a.commands == b.commands);
  // Compares every pixel and palette byte, the text areas included, as both runs use the same
  // fonts.
  EXPECT_TRUE(a.snapshots == b.snapshots);
  EXPECT_EQ(a.frameSteps, b.frameSteps);
  EXPECT_EQ(a.points, b.points);
}
