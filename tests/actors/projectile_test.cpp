// Missiles and the bomb: launch frames, flight, leaving the field, striking the dragon.
#include <cstddef>
#include <vector>

#include "game/actor_sprites.h"
#include "game/direction.h"
#include "game/player.h"
#include "game/projectile.h"
#include "game/sprite_frames.h"
#include "tests/actors/missile_dragon_fixture.h"

// Drives a missile and a bomb through launch, movement, drawing and the check against the dragon,
// and compares places, flags and pixels with worked values. Launch sets place, direction and
// frame, Move only shifts the place, and CheckPlayer then decides whether the projectile flies on,
// has left the field or has struck, so the flight loops call Move before CheckPlayer. The missile,
// dragon and target come from the base fixture; the bomb is added here. The assertion stops the
// build if these members of Projectile change their relative order.
static_assert(offsetof(Projectile, x) < offsetof(Projectile, y) &&
              offsetof(Projectile, y) < offsetof(Projectile, frame) &&
              offsetof(Projectile, frame) < offsetof(Projectile, active) &&
              offsetof(Projectile, active) < offsetof(Projectile, direction) &&
              offsetof(Projectile, direction) < offsetof(Projectile, frames));

namespace {
class ProjectileTest : public MissileAndDragonTest {
 protected:
  void SetUp() override {
    // The base goes first because the bomb loads through its directDraw.
    MissileAndDragonTest::SetUp();
    LoadBombSprites(bomb, directDraw);
  }
  void TearDown() override {
    // gtest destroys the fixture object only after TearDown, so the bomb's two surfaces are given
    // back here, before the base tears down.
    ReleaseSpriteFrames(bomb.frames, 2);
    MissileAndDragonTest::TearDown();
  }
  Projectile bomb;
};
}  // namespace

TEST_F(ProjectileTest, SizesComeFromTheFirstFrame) {
  EXPECT_EQ(missile.Width(), 20);
  EXPECT_EQ(missile.Height(), 29);
  EXPECT_EQ(bomb.Width(), 30);
  EXPECT_EQ(bomb.Height(), 28);
}

TEST_F(ProjectileTest, LaunchPicksTheFrameOfItsDirection) {
  struct Case {
    int direction, frame;
  } cases[] = {{Direction::Right, 1}, {Direction::Left, 0}};
  for (const Case& c : cases) {
    missile.Launch(c.direction, 450, 395);
    EXPECT_EQ(missile.IsActive(), 1);
    EXPECT_EQ(missile.frame, c.frame);
    EXPECT_EQ(missile.X(), 450);
    EXPECT_EQ(missile.Y(), 395);
    // Both cases draw at the same place, and black pixels let what lies beneath show through, so
    // the earlier missile must be wiped first.
    ClearTarget();
    ASSERT_EQ(missile.Draw(target), DD_OK);
    EXPECT_EQ(Pixels(target), Expected(missile.frames[c.frame], 450, 395));
  }
}

TEST_F(ProjectileTest, MovesSidewaysByItsDirectionActiveOrNot) {
  missile.Launch(Direction::Right, 300, 300);
  missile.Move(5, -5);
  EXPECT_EQ(missile.X(), 305);
  EXPECT_EQ(missile.Y(), 295);
  missile.Launch(Direction::Left, 300, 300);
  missile.SetActive(0);
  // Move ignores the active flag: Left still gives 300 - 5 = 295, while -5 is added to y in either
  // direction.
  missile.Move(5, -5);
  EXPECT_EQ(missile.X(), 295);
  EXPECT_EQ(missile.Y(), 295);
  ClearTarget();
  const std::vector<uint8_t> clean = Pixels(target);
  EXPECT_EQ(missile.Draw(target), DD_OK);  // idle: not drawn
  EXPECT_EQ(Pixels(target), clean);
}

TEST_F(ProjectileTest, MissilesLeaveTheFieldAtItsEdges) {
  struct Case {
    int direction, x, y, movesInside, leftAtX, leftAtY;
  } cases[] = {
      {Direction::Left, 420, 395, 58, 125, 100},  // (130, 105) is still inside
      {Direction::Right, 640, 395, 7, 680, 355},  // 680 + 20 is not less than 700
  };
  for (const Case& c : cases) {
    missile.Launch(c.direction, c.x, c.y);
    // Seven moves from 640 reach 675, and 675 + 20 = 695 is still below 700; the eighth goes out.
    for (int move = 1; move <= c.movesInside; ++move) {
      missile.Move(5, -5);
      ASSERT_EQ(missile.CheckPlayer(dragon), 0);
      ASSERT_EQ(missile.IsActive(), 1) << move;
    }
    missile.Move(5, -5);
    EXPECT_EQ(missile.X(), c.leftAtX);
    EXPECT_EQ(missile.Y(), c.leftAtY);
    // Leaving is no hit, so the result stays 0. Place and frame are cleared but the direction is
    // kept, unlike in Reset.
    EXPECT_EQ(missile.CheckPlayer(dragon), 0);
    EXPECT_EQ(missile.IsActive(), 0);
    EXPECT_EQ(missile.X(), 0);
    EXPECT_EQ(missile.Y(), 0);
    EXPECT_EQ(missile.frame, 0);
    EXPECT_EQ(missile.direction, c.direction);
  }
}

TEST_F(ProjectileTest, TheBombFallsOntoTheDragonOrPastIt) {
  dragon.x = 400;
  struct Case {
    int bombX;
    bool hits;
    int lastY;
  } cases[] = {
      {440, true, 405},   // centre 455
      {385, true, 405},   // centre 400: the dragon's left edge counts
      {485, true, 405},   // centre 500: and its right edge
      {384, false, 475},  // 475 + 28 is not less than 500: it leaves there
      {486, false, 475},
  };
  for (const Case& c : cases) {
    bomb.Launch(Direction::Right, c.bombX, 175);
    std::vector<int> ys;
    int hit = 0;
    while (bomb.IsActive()) {
      bomb.Move(0, 10);
      // Noted before CheckPlayer, which zeroes y when the bomb leaves.
      ys.push_back(bomb.Y());
      hit = bomb.CheckPlayer(dragon);
      if (hit) break;
    }
    EXPECT_EQ(hit, c.hits ? 1 : 0) << c.bombX;
    EXPECT_EQ(bomb.IsActive(), 0);
    std::vector<int> expected;
    // A hit takes 23 moves from 175; a miss takes 30, since 465 + 28 = 493 is still inside.
    for (int y = 185; y <= c.lastY; y += 10) expected.push_back(y);
    EXPECT_EQ(ys, expected) << c.bombX;
    if (c.hits) {
      EXPECT_EQ(bomb.X(), c.bombX);  // the blast starts where it struck
      EXPECT_EQ(bomb.Y(), 405);
    } else {
      EXPECT_EQ(bomb.X(), 0);
      EXPECT_EQ(bomb.Y(), 0);
    }
  }
}

TEST_F(ProjectileTest, ResetMakesItIdleAndKeepsTheSprites) {
  missile.Launch(Direction::Right, 450, 395);
  IDirectDrawSurface7* first = missile.frames[0];
  missile.Reset();
  EXPECT_EQ(missile.IsActive(), 0);
  EXPECT_EQ(missile.X(), 0);
  EXPECT_EQ(missile.Y(), 0);
  EXPECT_EQ(missile.frame, 0);
  EXPECT_EQ(missile.direction, Direction::Left);
  EXPECT_EQ(missile.frames[0], first);
}
