// The dragon: its walk inside the field, its frames, its fire breath and its points.
#include <cstddef>
#include <type_traits>
#include <vector>

#include "game/direction.h"
#include "game/player.h"
#include "game/sprite_frames.h"
#include "resources/resource.h"
#include "tests/actors/actor_fixture.h"

// The fields stay in their declared order, with their widths.
static_assert(offsetof(Player, bodyFrames) < offsetof(Player, flameFrames));
static_assert(offsetof(Player, flameFrames) < offsetof(Player, dead));
static_assert(offsetof(Player, dead) < offsetof(Player, bodyFrame));
static_assert(offsetof(Player, bodyFrame) < offsetof(Player, flameFrame));
static_assert(offsetof(Player, flameFrame) < offsetof(Player, x));
static_assert(offsetof(Player, x) < offsetof(Player, y));
static_assert(offsetof(Player, y) < offsetof(Player, points));
static_assert(offsetof(Player, points) < offsetof(Player, facing));
static_assert(offsetof(Player, facing) < offsetof(Player, name));
// The points must stay single precision, as their rounding is tested below, and the name has room
// for 19 characters and its terminator.
static_assert(std::is_same_v<decltype(Player::points), float> && sizeof(Player::name) == 20);
static_assert(std::is_same_v<decltype(Player::x), int> && std::is_same_v<decltype(Player::dead), int>);
// The tests write plain numbers for some directions: a new dragon's facing of 0 means right.
static_assert(Direction::Right == 0 && Direction::Left == 2);

namespace {
// Gives each test a dragon with its sprites loaded, standing at the start.
class PlayerTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    player.LoadSprites(directDraw);
    player.Reset();
  }
  void TearDown() override {
    ReleaseSprites();
    ActorTest::TearDown();
  }
  void ReleaseSprites() {
    ReleaseSpriteFrames(player.bodyFrames, Player::kBodyFrameCount);
    ReleaseSpriteFrames(player.flameFrames, Player::kFlameFrameCount);
  }
  Player player;
};

// The three values a move can change, compared together so that a failure shows the whole state.
struct Pose {
  int x, facing, bodyFrame;
};
bool operator==(const Pose& a, const Pose& b) {
  return a.x == b.x && a.facing == b.facing && a.bodyFrame == b.bodyFrame;
}
// Lets a failed comparison print the pose in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Pose& p) {
  return out << "(x " << p.x << ", facing " << p.facing << ", frame " << p.bodyFrame << ")";
}
Pose PoseOf(const Player& p) { return {p.x, p.facing, p.bodyFrame}; }
}  // namespace

TEST_F(PlayerTest, ANewDragonHoldsNothingAndResetPutsItAtTheStart) {
  Player fresh;
  for (auto* s : fresh.bodyFrames) EXPECT_EQ(s, nullptr);
  for (auto* s : fresh.flameFrames) EXPECT_EQ(s, nullptr);
  // A new dragon is all zeros, so it faces right at the left of the screen until Reset places it.
  EXPECT_EQ(PoseOf(fresh), (Pose{0, 0, 0}));
  EXPECT_EQ(fresh.Points(), 0.0f);
  EXPECT_EQ(fresh.name[0], '\0');

  // Every field that Reset restores is first given another value, so that one it forgot would
  // show.
  player.x = 250;
  player.bodyFrame = 3;
  player.flameFrame = 2;
  player.dead = 1;
  player.AddPoints(12.5f);
  player.Reset();
  EXPECT_EQ(PoseOf(player), (Pose{400, Direction::Left, 0}));
  EXPECT_EQ(player.Y(), 400);
  EXPECT_EQ(player.flameFrame, 0);
  EXPECT_EQ(player.IsDead(), 0);
  EXPECT_EQ(player.Points(), 12.5f);  // only ClearPoints takes them
  player.ClearPoints();
  EXPECT_EQ(player.Points(), 0.0f);
}

TEST_F(PlayerTest, WalksFrom110To590InStepsOf10AndNoFurther) {
  // The right limit below depends on this width: 590 + 100 + 10 is exactly 700.
  ASSERT_EQ(player.Width(), 100);
  struct Case {
    int right, left, lastAccepted;
  } cases[] = {{1, 0, 590}, {0, 1, 110}};
  for (const Case& c : cases) {
    player.Reset();
    std::vector<int> xs;
    // Thirty ticks outlast both walks: 19 steps lead from 400 to 590 and 29 lead down to 110, so
    // the remaining ticks test the refusal.
    for (int tick = 0; tick < 30; ++tick) {
      player.Move(10, c.right ? 0x80 : 0, c.left ? 0x80 : 0);
      xs.push_back(player.X());
    }
    const int step = c.right ? 10 : -10;
    const int accepted = (c.lastAccepted - 400) / step;
    for (int i = 0; i < 30; ++i) EXPECT_EQ(xs[i], i < accepted ? 400 + step * (i + 1) : c.lastAccepted) << i;
  }
  player.x = 590;
  // CanMoveBy answers 0 when the move is allowed and 2 when it is refused. Both limits are strict:
  // the dragon must end up short of 700 and beyond 100, so a step of 9 still passes where 10 does
  // not.
  EXPECT_EQ(player.CanMoveBy(10), 2);  // 590 + 100 + 10 is not less than 700
  EXPECT_EQ(player.CanMoveBy(9), 0);
  player.x = 110;
  EXPECT_EQ(player.CanMoveBy(-10), 2);  // 100 is not greater than 100
  EXPECT_EQ(player.CanMoveBy(-9), 0);
}

// At a limit the dragon does not even turn: pressing right at 590 while facing left keeps the
// facing and the frame as well as the position.
TEST_F(PlayerTest, ARefusedMoveChangesNothing) {
  struct Case {
    Pose before;
    int right, left;
  } cases[] = {
      {{590, Direction::Left, 1}, 1, 0},
      {{590, Direction::Left, 0}, 1, 0},
      {{110, Direction::Right, 3}, 0, 1},
      {{110, Direction::Right, 2}, 0, 1},
  };
  for (const Case& c : cases) {
    player.x = c.before.x;
    player.facing = c.before.facing;
    player.bodyFrame = c.before.bodyFrame;
    // The keys are passed as 1 here and as 0x80 elsewhere, and both count as pressed.
    player.Move(10, c.right, c.left);
    EXPECT_EQ(PoseOf(player), c.before);
  }
}

// Each key makes a full move of its own, limit check included, so the order shows in the result.
// From 110 the right move reaches 120 and the left one returns to 110; the other way round, left
// would be refused and the dragon would end at 120.
TEST_F(PlayerTest, BothKeysApplyRightThenLeft) {
  struct Case {
    Pose before, after;
  } cases[] = {
      {{400, Direction::Left, 0}, {400, Direction::Left, 0}},  // 2 then 0
      {{400, Direction::Right, 3}, {400, Direction::Left, 0}},
      {{590, Direction::Left, 0}, {580, Direction::Left, 1}},  // right refused
      {{110, Direction::Left, 1}, {110, Direction::Left, 0}},  // right to 120, back to 110
  };
  for (const Case& c : cases) {
    player.x = c.before.x;
    player.facing = c.before.facing;
    player.bodyFrame = c.before.bodyFrame;
    player.Move(10, 0x80, 0x80);
    EXPECT_EQ(PoseOf(player), c.after) << "from " << c.before;
  }
}

// Frames 0 and 1 belong to walking left, 2 and 3 to walking right. Changing sides starts at the
// pair's first frame, and so does any frame other than that first one.
TEST_F(PlayerTest, WalkingAlternatesTheFramesOfItsSide) {
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    player.Move(10, 1, 0);
    frames.push_back(player.bodyFrame);
    EXPECT_EQ(player.Facing(), Direction::Right);
  }
  for (int i = 0; i < 4; ++i) {
    player.Move(10, 0, 1);
    frames.push_back(player.bodyFrame);
    EXPECT_EQ(player.Facing(), Direction::Left);
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 2, 3, 0, 1, 0, 1}));
  player.Move(10, 0, 0);
  EXPECT_EQ(player.bodyFrame, 1);  // standing shows the last walking frame
  // Only frame 2 leads to 3 when walking right; each of these three leads to 2.
  for (int from : {0, 1, 3}) {
    player.bodyFrame = from;
    player.Move(10, 1, 0);
    EXPECT_EQ(player.bodyFrame, 2) << from;
  }
}

TEST_F(PlayerTest, DrawsTheCurrentBodyFrameWholeWithItsColourKey) {
  player.x = 230;
  player.bodyFrame = 3;
  ASSERT_EQ(player.Draw(target), DD_OK);
  EXPECT_EQ(Pixels(target), Expected(player.bodyFrames[3], 230, 400));
}

// The flame's place follows from the dragon's corner at (400, 400): 77 to the right of it when
// facing right, 6 to the left when facing left, and 42 below its top either way.
TEST_F(PlayerTest, FlameStandsInFrontOfTheMouthAndCyclesThroughFourFrames) {
  struct Case {
    int facing, flameX;
  } cases[] = {{Direction::Right, 477}, {Direction::Left, 394}};
  for (const Case& c : cases) {
    player.Reset();
    player.facing = c.facing;
    std::vector<int> drawn;
    for (int call = 0; call < 5; ++call) {
      ClearTarget();
      // Read before the draw, because DrawFlame moves on to the next frame.
      const int frame = player.flameFrame;
      ASSERT_EQ(player.DrawFlame(target), DD_OK);
      EXPECT_EQ(Pixels(target), Expected(player.flameFrames[frame], c.flameX, 442)) << call;
      drawn.push_back(frame);
    }
    // The fifth call wraps round to frame 0, which leaves the counter at 1.
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(player.flameFrame, 1);
  }
}

// The quarters and halves used here are exact in binary, so the sums can be compared for equality.
// 16777216 is 2 to the 24th, where neighbouring floats lie 2 apart, so adding 1 rounds back to the
// same value.
TEST_F(PlayerTest, PointsAddInSinglePrecision) {
  struct Case {
    float start;
    std::vector<float> deltas;
    float expected;
  } cases[] = {
      {0.0f, {-0.25f}, -0.25f},
      {0.0f, {-0.25f, 2.5f}, 2.25f},
      {0.0f, {30.0f, 2.5f, 2.5f, -0.25f}, 34.75f},
      {16777216.0f, {1.0f}, 16777216.0f},  // a float has no room for the 1
  };
  for (const Case& c : cases) {
    // Set directly, since ClearPoints can only start the sum at zero.
    player.points = c.start;
    for (float d : c.deltas) player.AddPoints(d);
    EXPECT_EQ(player.Points(), c.expected) << c.start;
  }
  // The result must not widen to double on its way out.
  static_assert(std::is_same_v<decltype(player.Points()), float>);
}
