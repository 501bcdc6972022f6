// Level 1 played through, then a whole game won, as their scripts replay them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "resources/resource.h"
#include "tests/gameplay/replay.h"
#include "tests/gameplay/screen_picture.h"

namespace {
// Replays each script at most once per process and hands out the stored record, as a replay costs
// a whole child process. References into a std::map stay valid when another name is added, so a
// fixture may hold one for its lifetime.
const ReplayRecord& Recorded(const std::string& name) {
  static std::map<std::string, ReplayRecord> records;
  auto found = records.find(name);
  if (found == records.end()) found = records.emplace(name, RunReplay(LoadReplayScript(name))).first;
  return found->second;
}

// Whether the key is down for a tick at this time: the script's last press or release before it.
bool HeldAt(const ReplayScript& script, int key, uint64_t count) {
  // The parser refuses times that go backwards, so the last matching action in the list is also
  // the latest one. An action at the very count of the tick already applies, because PlayReplay
  // delivers due keys before the frame step. At 1e7 counts a second, a press at 1.5 s applies from
  // count 15000000.
  bool held = false;
  for (const ReplayAction& a : script.actions)
    if ((a.kind == ReplayAction::Press || a.kind == ReplayAction::Release) && a.key == key &&
        static_cast<uint64_t>(std::llround(a.seconds * 1e7)) <= count)
      held = a.kind == ReplayAction::Press;
  return held;
}
constexpr int kDikDown = 0xD0;

// tick is an index into the record's ticks, not a count of the clock, so it can be used to look
// the walker up again.
struct Spawn {
  size_t tick;
  int slot;
  bool fromRight;
};

// Walkers coming into play, in order: a slot that was not alive and now is.
std::vector<Spawn> Spawns(const ReplayRecord& r, int level) {
  std::vector<Spawn> spawns;
  for (size_t i = 1; i < r.ticks.size(); ++i) {
    // Both neighbours must belong to the level, or a change of level between them could pass for
    // walkers coming in. Two arrivals in the same tick are listed by ascending slot.
    if (r.ticks[i].level != level || r.ticks[i - 1].level != level) continue;
    for (int s = 0; s < 10; ++s)
      if (!r.ticks[i - 1].walkers[s].alive && r.ticks[i].walkers[s].alive)
        spawns.push_back({i, s, r.ticks[i].walkers[s].direction == 2});
  }
  return spawns;
}

class FirstLevel : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests may assume that the replay
  // got through start-up.
  void SetUp() override { ASSERT_TRUE(record.setUp) << record.error; }
  const ReplayRecord& record = Recorded("first_level");
  // The ticks of level 1 that did not end it.
  size_t LevelEndTick() const {
    // The level is recorded after the frame step, so the index found is that of the tick whose own
    // step ended level 1. Without such a tick the result is the number of ticks, which the callers
    // must tell apart from an index.
    for (size_t i = 0; i < record.ticks.size(); ++i)
      if (record.ticks[i].level != 1) return i;
    return record.ticks.size();
  }
};
}  // namespace

TEST_F(FirstLevel, WalkersComeFromTheSidesTheUnseededGeneratorGives) {
  const std::vector<Spawn> spawns = Spawns(record, 1);
  // RandomInRange(1, 6, 1) below 4 sends a walker in from the right.
  const bool sides[] = {true, true, false, true, false, false, false, false, true, false, true, true};
  ASSERT_GE(spawns.size(), std::size(sides));
  for (size_t i = 0; i < std::size(sides); ++i) {
    EXPECT_EQ(spawns[i].fromRight, sides[i]) << "spawn " << i;
    // Seen after the step of the tick that brought it in.
    const auto& w = record.ticks[spawns[i].tick].walkers[spawns[i].slot];
    // A walker from the right is expected at 635 and one from the left at 105, one step of 5
    // inwards from 640 and 100.
    EXPECT_EQ(w.x, sides[i] ? 700 - 60 - 5 : 100 + 5) << "spawn " << i;
  }
}

TEST_F(FirstLevel, EveryTickScoresItsBurnsItsHitsAndItsFire) {
  const ReplayScript script = LoadReplayScript("first_level");
  const size_t end = LevelEndTick();
  // Ensures that level 1 did end in the record; otherwise the loop below would check an unfinished
  // level.
  ASSERT_LT(end, record.ticks.size());
  int burns = 0, hits = 0, fires = 0, fireWithoutBurn = 0;
  for (size_t i = 1; i < end; ++i) {
    const TickRecord& before = record.ticks[i - 1];
    const TickRecord& t = record.ticks[i];
    int burned = 0;
    // A walker alive in the tick before and gone in this one counts as burned, whichever slot it
    // held.
    for (int s = 0; s < 10; ++s) burned += before.walkers[s].alive && !t.walkers[s].alive;
    const int hit = before.hitsLeft - t.hitsLeft;
    const bool fired = HeldAt(script, kDikDown, t.count);
    // The flame frame must change in exactly the ticks that have the down key held, which ties the
    // recorded state to the script's keys.
    EXPECT_EQ(t.flameFrame != before.flameFrame, fired) << "tick " << i;
    if (!fired) {
      EXPECT_EQ(burned, 0) << "no burning without fire, tick " << i;
    }
    // From 100 points, one burn with the fire on gives 100 + 2.5 - 0.25 = 102.25. The amounts are
    // exact in binary and the sum is narrowed to float only once, so the test can ask for equality
    // instead of a tolerance.
    const double expected = before.points + 2.5 * burned + 30.0 * hit - (fired ? 0.25 : 0.0);
    EXPECT_EQ(t.points, static_cast<float>(expected)) << "tick " << i;
    burns += burned;
    hits += hit;
    fires += fired;
    fireWithoutBurn += fired && !burned;
  }
  EXPECT_GE(burns, 5);
  EXPECT_GE(fireWithoutBurn, 5) << "the fire costs whether or not it burns";
  EXPECT_EQ(hits, 4) << "the fifth hit ends the level";
}

TEST_F(FirstLevel, AMissileHitStartsTwoBlastsOnTheBoss) {
  const size_t end = LevelEndTick();
  int seen = 0;
  for (size_t i = 1; i < end; ++i) {
    const TickRecord& t = record.ticks[i];
    // Only a change in the hits left marks a missile hit, so ticks without one are passed over.
    if (t.hitsLeft == record.ticks[i - 1].hitsLeft) continue;
    ++seen;
    // Both blasts show their first frame in the tick of the hit.
    bool onBoss = false, onMiddle = false;
    for (const auto& e : t.explosions) {
      // A blast counts only when it is active, at frame 1 and at height 100, which leaves out
      // older blasts still running. With the boss at 306 the two are looked for at x 306 and 362.
      if (!e.active || e.frame != 1 || e.y != 100) continue;
      onBoss |= e.x == t.bossX;
      onMiddle |= e.x == t.bossX + 56;
    }
    EXPECT_TRUE(onBoss && onMiddle) << "tick " << i;
  }
  EXPECT_EQ(seen, 4);
}

TEST_F(FirstLevel, TheLastHitEndsTheLevelWithTheBonusInWholeSteps) {
  const ReplayScript script = LoadReplayScript("first_level");
  ASSERT_EQ(record.levelEnds.size(), 1u);
  const LevelEndRecord& end = record.levelEnds[0];
  EXPECT_EQ(end.levelBefore, 1);
  EXPECT_EQ(end.levelAfter, 2);
  const double seconds = CountSeconds(end.count - end.levelStartCount);
  // A level of 30.2 s would give 200 - 60.4 = 139.6, hence 140 steps. The bound below demands a
  // level shorter than 50 s.
  const double bonus = 200.0 - 2.0 * seconds;
  ASSERT_GT(bonus, 100.0);
  EXPECT_NE(bonus, std::floor(bonus)) << "a bonus with a fraction shows the rounding up";
  EXPECT_EQ(end.bonusSteps, static_cast<uint64_t>(std::ceil(bonus)));
  // The tick before held no fire: the ending tick scored only its hit.
  const size_t last = [&] {
    // This search has no bound of its own; it relies on the level end asserted above.
    size_t i = 0;
    while (record.ticks[i].level == 1) ++i;
    return i;
  }();
  ASSERT_FALSE(HeldAt(script, kDikDown, record.ticks[last].count));
  // The hit adds 30 and each step of the bonus adds one point to what the tick before had.
  EXPECT_EQ(end.pointsAfter, record.ticks[last - 1].points + 30.0f + static_cast<float>(end.bonusSteps));
  // The count took its 20 ms a step and the final 2 s, then level 2 began.
  EXPECT_GE(CountSeconds(end.doneCount - end.count), 0.02 * end.bonusSteps + 2.0);
  const TickRecord& next = record.ticks[last + 1];
  // 50000 counts are 5 ms of the virtual clock.
  EXPECT_LE(next.count - end.doneCount, 50000u) << "the next loop pass ticks at once";
  EXPECT_EQ(next.level, 2);
  EXPECT_EQ(next.hitsLeft, 10);
  EXPECT_EQ(next.bossX, 306);
  EXPECT_EQ(next.dead, 0);
  EXPECT_EQ(next.points, end.pointsAfter);
}

TEST(WholeGame, Level3WonShowsLevel4TimeZeroAnd20HitsLeftUnderTheVictoryScreen) {
  const ReplayRecord& r = Recorded("whole_game");
  ASSERT_TRUE(r.setUp) << r.error;
  ASSERT_EQ(r.levelEnds.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.levelEnds[i].levelBefore, i + 1);
    EXPECT_EQ(r.levelEnds[i].levelAfter, i + 2);
  }
  EXPECT_TRUE(r.commands.size() == 1 && r.commands[0].newGame) << "no F7: every level was won";
  EXPECT_EQ(r.level, 4);
  EXPECT_EQ(r.dead, 0);
  EXPECT_EQ(r.hitsLeft, 20);
  // A tick's count is read before its frame step and doneCount after it, so even the winning tick
  // lies below doneCount, while a later tick would not.
  EXPECT_LT(r.ticks.back().count, r.levelEnds[2].doneCount) << "no tick after the victory";
  ASSERT_EQ(r.snapshots.size(), 1u);
  const ScreenPicture shown = ScreenPicture::From(r.snapshots[0]);
  EXPECT_TRUE(shown.Shows(IDB_VICTORY, 250, 200));
  char levelLine[200];
  std::snprintf(levelLine, sizeof levelLine, "Level: 4  Time: 0.0 Points: %4.1f", r.points);
  EXPECT_TRUE(shown.ShowsPanel("Tester", levelLine, "Hits left: 20")) << levelLine;
}
