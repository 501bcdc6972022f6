// Explosions: six frames in order at their point, then idle.
#include <cstddef>
#include <vector>

#include "game/direction.h"
#include "game/enemy.h"
#include "game/explosion.h"
#include "game/sprite_frames.h"
#include "resources/resource.h"
#include "tests/actors/actor_fixture.h"

// Fixes the relative order of the fields at compile time, with the frame pointers last.
static_assert(offsetof(Explosion, active) < offsetof(Explosion, frame) &&
              offsetof(Explosion, frame) < offsetof(Explosion, x) && offsetof(Explosion, x) < offsetof(Explosion, y) &&
              offsetof(Explosion, y) < offsetof(Explosion, frames));

namespace {
class ExplosionTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    // Marking has to precede loading, because the sprites are made from the bitmaps as they are at
    // that moment. The marks let Holds tell one frame from another.
    MarkEveryBitmap();
    blast.LoadSprites(directDraw);
  }
  void TearDown() override {
    ReleaseSpriteFrames(blast.frames, Explosion::kFrameCount);
    ActorTest::TearDown();
  }
  Explosion blast;
};
}  // namespace

TEST_F(ExplosionTest, PlaysSixFramesInOrderThenStops) {
  // The resource ids in playing order, which is not their numeric order: the first picture is 136
  // and the last 131.
  const int order[6] = {136, 132, 133, 134, 135, 131};
  blast.StartAt(120, 450);
  for (int call = 0; call < 6; ++call) {
    EXPECT_TRUE(Holds(blast.frames[call], order[call])) << call;
    ClearTarget();
    EXPECT_EQ(blast.IsActive(), 1);
    ASSERT_EQ(blast.DrawNextFrame(target), DD_OK);
    EXPECT_EQ(Pixels(target), Expected(blast.frames[call], 120, 450)) << call;
    // A successful draw advances the frame, so the counter names the next one to draw. After the
    // sixth it stands at 6, one past the last index, and the blast goes idle.
    EXPECT_EQ(blast.frame, call + 1);
  }
  EXPECT_EQ(blast.IsActive(), 0);
  EXPECT_EQ(blast.frame, 6);
}

TEST_F(ExplosionTest, AFinishedBlastDrawsNothing) {
  blast.StartAt(120, 450);
  for (int call = 0; call < 6; ++call) blast.DrawNextFrame(target);
  ClearTarget();
  const std::vector<uint8_t> clean = Pixels(target);
  // Unlike a dead enemy, a finished blast reports failure when drawn, and its counter stays at 6.
  EXPECT_TRUE(FAILED(blast.DrawNextFrame(target)));
  EXPECT_EQ(Pixels(target), clean);
  EXPECT_EQ(blast.frame, 6);
  EXPECT_EQ(blast.IsActive(), 0);
}

TEST_F(ExplosionTest, StartsAtTheEnemysCornerAndStartsAgainFromTheFirstFrame) {
  // This enemy has no sprites: a blast needs only its position.
  Enemy walker;
  walker.Spawn(385, 450, Direction::Left);
  blast.StartAt(200, 300);
  for (int call = 0; call < 3; ++call) blast.DrawNextFrame(target);
  ASSERT_EQ(blast.frame, 3);
  // Restarting in mid-play drops the remaining frames and goes back to frame 0 at the new place.
  blast.StartAt(walker);
  EXPECT_EQ(blast.x, 385);
  EXPECT_EQ(blast.y, 450);
  EXPECT_EQ(blast.frame, 0);
  EXPECT_EQ(blast.IsActive(), 1);
}

TEST_F(ExplosionTest, AFailedDrawIsTriedAgain) {
  blast.StartAt(120, 450);
  blast.DrawNextFrame(target);
  IDirectDrawSurface7* second = blast.frames[1];
  // A missing surface makes the draw fail. The blast must then stay active on the same frame, so
  // that no picture is skipped.
  blast.frames[1] = nullptr;
  EXPECT_TRUE(FAILED(blast.DrawNextFrame(target)));
  EXPECT_EQ(blast.frame, 1);
  EXPECT_EQ(blast.IsActive(), 1);
  // Put back so that the retry can succeed and the teardown releases this surface too.
  blast.frames[1] = second;
  EXPECT_EQ(blast.DrawNextFrame(target), DD_OK);
  EXPECT_EQ(blast.frame, 2);
}

TEST_F(ExplosionTest, ResetStopsAPlayingBlastAndKeepsItsFrames) {
  blast.StartAt(120, 450);
  blast.DrawNextFrame(target);
  IDirectDrawSurface7* first = blast.frames[0];
  blast.Reset();
  EXPECT_EQ(blast.IsActive(), 0);
  EXPECT_EQ(blast.frame, 0);
  EXPECT_EQ(blast.x, 0);
  EXPECT_EQ(blast.y, 0);
  // The frames outlive a reset, so the blast can be started again without loading.
  EXPECT_EQ(blast.frames[0], first);
}
