// Walkers and the boss: their steps and frames, the edge turns, the fire, the bite and
// the missile hits.
#include <cstddef>
#include <type_traits>
#include <vector>

#include "game/actor_sprites.h"
#include "game/direction.h"
#include "game/enemy.h"
#include "game/player.h"
#include "game/projectile.h"
#include "game/sprite_frames.h"
#include "tests/actors/missile_dragon_fixture.h"

// Compilation fails if these fields change their relative order; the frame pointers must stay last
// of the six.
static_assert(offsetof(Enemy, alive) < offsetof(Enemy, x) && offsetof(Enemy, x) < offsetof(Enemy, y) &&
              offsetof(Enemy, y) < offsetof(Enemy, direction) && offsetof(Enemy, direction) < offsetof(Enemy, frame) &&
              offsetof(Enemy, frame) < offsetof(Enemy, frames));
// Four slots hold two pairs: 0 and 1 are shown moving left, 2 and 3 moving right.
static_assert(std::is_same_v<decltype(Enemy::frames), IDirectDrawSurface7* [4]>);

namespace {
// Adds a walker and the boss to the missile and the dragon, since the tests below set enemies
// against both.
class EnemyTest : public MissileAndDragonTest {
 protected:
  void SetUp() override {
    MissileAndDragonTest::SetUp();
    // The base set-up must come first: it makes the DirectDraw object these sprites are loaded
    // through.
    LoadWalkerSprites(walker, directDraw);
    LoadBossSprites(boss, directDraw);
  }
  void TearDown() override {
    // Released ahead of the base teardown, which ends the DirectDraw object the frames came from.
    for (Enemy* e : {&walker, &boss}) ReleaseSpriteFrames(e->frames, Enemy::kFrameCount);
    MissileAndDragonTest::TearDown();
  }
  Enemy walker, boss;
};
}  // namespace

TEST_F(EnemyTest, SizesComeFromTheFirstFrame) {
  EXPECT_EQ(walker.Width(), 60);
  EXPECT_EQ(walker.Height(), 48);
  EXPECT_EQ(boss.Width(), 112);
  EXPECT_EQ(boss.Height(), 75);
}

// A step moves the enemy by the given distance in its direction and picks the next frame. The
// start frame in each case shows that the old frame matters only within the pair: moving right
// from 2 gives 3, while 0, 1 or 3 gives 2.
TEST_F(EnemyTest, StepsAlternateTheFramesOfItsDirection) {
  struct Case {
    int direction, startFrame;
    std::vector<int> frames;
    int dx;
  } cases[] = {
      {Direction::Right, 0, {2, 3, 2, 3}, 5},
      {Direction::Left, 0, {1, 0, 1, 0}, -5},
      {Direction::Right, 1, {2, 3, 2}, 5},  // turning right switches to the right pair
      {Direction::Left, 3, {0, 1, 0}, -5},
  };
  for (const Case& c : cases) {
    walker.Spawn(300, 450, c.direction);
    walker.frame = c.startFrame;
    std::vector<int> frames;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      walker.Step(5);
      frames.push_back(walker.frame);
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(walker.X(), 300 + c.dx * static_cast<int>(c.frames.size()));
  }
  // A dead enemy must ignore Step. The last case left the walker three steps of 5 to the left of
  // 300, at 285 with frame 0, and both values have to stay.
  walker.SetAlive(0);
  walker.Step(5);
  EXPECT_EQ(walker.X(), 300 + 5 * -3);
  EXPECT_EQ(walker.frame, 0);
}

TEST_F(EnemyTest, OnlyALiveEnemyIsDrawn) {
  // Spawned at 385, one step of 5 to the left puts the walker at 380 and turns frame 0 into frame
  // 1, which is what the drawing is compared with.
  walker.Spawn(385, 450, Direction::Left);
  walker.Step(5);
  ASSERT_EQ(walker.Draw(target), DD_OK);
  EXPECT_EQ(Pixels(target), Expected(walker.frames[1], 380, 450));
  ClearTarget();
  const std::vector<uint8_t> clean = Pixels(target);
  walker.SetAlive(0);
  // Drawing a dead enemy counts as success although the target is untouched, so callers see no
  // error for it.
  EXPECT_EQ(walker.Draw(target), DD_OK);
  EXPECT_EQ(Pixels(target), clean);
}

// The field runs from 100 to 700 and both limits are inclusive: a walker turns when its left edge
// is at 100 or its right edge, x + 60, is at 700. It turns only while heading outwards, so one
// that has just turned near an edge is not turned back.
TEST_F(EnemyTest, TurnsAtExactlyTheFieldEdges) {
  struct Case {
    int x, direction, code, directionAfter;
  } cases[] = {
      {100, Direction::Left, Enemy::kTurned, Direction::Right},
      {101, Direction::Left, Enemy::kNothing, Direction::Left},
      {640, Direction::Right, Enemy::kTurned, Direction::Left},  // right edge 700
      {639, Direction::Right, Enemy::kNothing, Direction::Right},
      {105, Direction::Right, Enemy::kNothing, Direction::Right},  // just in from the left
      {635, Direction::Left, Enemy::kNothing, Direction::Left},    // just in from the right
  };
  // With the dragon here and no flame, none of the walkers in the table is close enough to be
  // touched, so the edges alone decide the result.
  dragon.x = 300;
  for (const Case& c : cases) {
    walker.Spawn(c.x, 450, c.direction);
    EXPECT_EQ(walker.CheckPlayer(dragon, 0), c.code) << c.x;
    EXPECT_EQ(walker.direction, c.directionAfter) << c.x;
  }
}

// Without sprites there is no first frame to take a width from. The new enemy stands at x 0
// heading left, already past the left limit of 100, so the turn must be decided from x alone,
// before the fire or the bite is considered.
TEST_F(EnemyTest, AnEnemyNeverSpawnedTurnsWithoutItsSprite) {
  Enemy bare;
  EXPECT_EQ(bare.CheckPlayer(dragon, 1), Enemy::kTurned);
  EXPECT_EQ(bare.direction, Direction::Right);
}

// The walker burns when its left edge lies from 60 columns before the reach up to the reach
// itself, both ends included. Facing right from 400 that is 433 to 493; facing left it is 340 to
// 400. The walker's own direction plays no part in it. Just outside that range the bite rule still
// applies, which is why 432 and 401 give a touch and not nothing.
TEST_F(EnemyTest, FireReachesSixtyOneColumnsFromTheWalkersLeftEdge) {
  struct Case {
    int facing, walkerX, walkerDirection, flame, code;
  } cases[] = {
      // Facing right the reach is 400 + 93 = 493.
      {Direction::Right, 433, Direction::Right, 1, Enemy::kBurned},
      {Direction::Right, 493, Direction::Left, 1, Enemy::kBurned},
      {Direction::Right, 432, Direction::Left, 1, Enemy::kTouched},
      {Direction::Right, 494, Direction::Left, 1, Enemy::kNothing},
      // Facing left the reach is 400.
      {Direction::Left, 340, Direction::Right, 1, Enemy::kBurned},
      {Direction::Left, 400, Direction::Left, 1, Enemy::kBurned},
      {Direction::Left, 339, Direction::Right, 1, Enemy::kNothing},
      {Direction::Left, 401, Direction::Left, 1, Enemy::kTouched},
      // No fire, no burning.
      {Direction::Right, 460, Direction::Right, 0, Enemy::kNothing},
      {Direction::Left, 370, Direction::Left, 0, Enemy::kNothing},
      // The fire wins over the bite.
      {Direction::Right, 440, Direction::Left, 1, Enemy::kBurned},
      {Direction::Left, 380, Direction::Right, 1, Enemy::kBurned},
  };
  for (const Case& c : cases) {
    dragon.x = 400;
    dragon.facing = c.facing;
    walker.Spawn(c.walkerX, 450, c.walkerDirection);
    EXPECT_EQ(walker.CheckPlayer(dragon, c.flame), c.code) << "walker at " << c.walkerX << " facing " << c.facing;
  }
}

// Both walkers also stand within the flame's range, so only the order of the checks can give a
// turn. Facing left from 110 the fire covers 50 to 110, which includes 100; facing right from 550
// it covers 583 to 643, which includes 640.
TEST_F(EnemyTest, AnEdgeTurnWinsOverTheFire) {
  struct Case {
    int dragonX, facing, walkerX;
  } cases[] = {{110, Direction::Left, 100}, {550, Direction::Right, 640}};
  for (const Case& c : cases) {
    dragon.x = c.dragonX;
    dragon.facing = c.facing;
    walker.Spawn(c.walkerX, 450, c.walkerX == 100 ? Direction::Left : Direction::Right);
    EXPECT_EQ(walker.CheckPlayer(dragon, 1), Enemy::kTurned) << c.walkerX;
  }
}

// The walker's leading edge decides the bite. Moving left, its left edge must lie from 400 to 475;
// moving right, its right edge, x + 60, must lie from 425 to 500, so 365 touches and 364 does not.
// Either way it has to be 25 pixels past the side of the dragon it enters by.
TEST_F(EnemyTest, BitesOnlyWellInsideTheDragon) {
  dragon.x = 400;
  struct Case {
    int x, direction, code;
  } cases[] = {
      {400, Direction::Left, Enemy::kTouched},  {475, Direction::Left, Enemy::kTouched},
      {399, Direction::Left, Enemy::kNothing},  {476, Direction::Left, Enemy::kNothing},
      {365, Direction::Right, Enemy::kTouched}, {440, Direction::Right, Enemy::kTouched},
      {364, Direction::Right, Enemy::kNothing}, {441, Direction::Right, Enemy::kNothing},
  };
  for (const Case& c : cases) {
    // The result must be the same whichever way the dragon looks, since no flame is lit.
    for (int facing : {Direction::Right, Direction::Left}) {
      dragon.facing = facing;
      walker.Spawn(c.x, 450, c.direction);
      EXPECT_EQ(walker.CheckPlayer(dragon, 0), c.code) << c.x << " moving " << c.direction;
    }
  }
}

// The missile is 20 wide, so its centre is x + 10, and it must fall within the boss's columns 300
// to 412, ends included. Vertically only the missile's top edge counts, and its range stops at
// 170, 5 pixels above the boss's bottom edge at 175.
TEST_F(EnemyTest, TheBossIsHitByAMissileCentreInsideItAndATopInItsUpperPart) {
  boss.Spawn(300, 100, Direction::Right);
  struct Case {
    int missileX, missileY, active, hit;
  } cases[] = {
      {290, 130, 1, 1}, {289, 130, 1, 0},                    // centre 300 and 299
      {402, 130, 1, 1}, {403, 130, 1, 0},                    // centre 412 and 413
      {350, 100, 1, 1}, {350, 170, 1, 1},                    // top edge range 100..170
      {350, 99, 1, 0},  {350, 171, 1, 0}, {350, 130, 0, 0},  // an idle missile never hits
  };
  for (const Case& c : cases) {
    missile.Launch(Direction::Right, c.missileX, c.missileY);
    // Whether the missile is in flight is taken from the argument: the idle case launches it like
    // the others and passes 0.
    EXPECT_EQ(boss.IsHitBy(missile, c.active), c.hit) << c.missileX << ", " << c.missileY;
  }
}

TEST_F(EnemyTest, ResetKeepsTheSprites) {
  walker.Spawn(250, 450, Direction::Right);
  walker.Step(5);
  // Kept to show that Reset leaves the surface pointers in place; losing them would leave the
  // walker without sprites and the teardown with nothing to release.
  IDirectDrawSurface7* first = walker.frames[0];
  walker.Reset();
  EXPECT_EQ(walker.IsAlive(), 0);
  EXPECT_EQ(walker.X(), 0);
  EXPECT_EQ(walker.Y(), 0);
  EXPECT_EQ(walker.direction, Direction::Left);
  EXPECT_EQ(walker.frame, 0);
  EXPECT_EQ(walker.frames[0], first);
}
