// The actors' sprite slots: which bitmap each holds, their black colour keys, one set
// held however often they are loaded, and empty slots that never crash.
#include <cstring>
#include <vector>

#include "display/bitmap_loader.h"
#include "game/actor_sprites.h"
#include "game/direction.h"
#include "game/enemy.h"
#include "game/explosion.h"
#include "game/player.h"
#include "game/projectile.h"
#include "platform/kernel/resource_file.h"
#include "resources/resource.h"
#include "tests/actors/actor_fixture.h"

namespace {
// One object of each kind, loaded as the game loads it.
struct Cast {
  Player dragon;
  Enemy walker, boss;
  Projectile missile, bomb;
  Explosion blast;

  // May be called again on the same Cast: each loader then replaces the set it loaded before.
  void Load(IDirectDraw7* directDraw) {
    dragon.LoadSprites(directDraw);
    LoadWalkerSprites(walker, directDraw);
    LoadBossSprites(boss, directDraw);
    LoadMissileSprites(missile, directDraw);
    LoadBombSprites(bomb, directDraw);
    blast.LoadSprites(directDraw);
  }
  struct Slot {
    const char* what;
    IDirectDrawSurface7* surface;
    int id;
  };
  // A snapshot of the surface pointers. Load releases the old surfaces, so take a new list after
  // each Load and don't use the old one. The ids are written as plain numbers, so a loader that
  // picks another bitmap fails the test. Some ids repeat on purpose: boss frames 0 and 2 both hold
  // 138.
  std::vector<Slot> Slots() {
    return {
        {"dragon body 0", dragon.bodyFrames[0], 124},
        {"dragon body 1", dragon.bodyFrames[1], 122},
        {"dragon body 2", dragon.bodyFrames[2], 123},
        {"dragon body 3", dragon.bodyFrames[3], 121},
        {"flame 0", dragon.flameFrames[0], 128},
        {"flame 1", dragon.flameFrames[1], 126},
        {"flame 2", dragon.flameFrames[2], 127},
        {"flame 3", dragon.flameFrames[3], 125},
        {"walker 0", walker.frames[0], 120},
        {"walker 1", walker.frames[1], 119},
        {"walker 2", walker.frames[2], 130},
        {"walker 3", walker.frames[3], 129},
        {"boss 0", boss.frames[0], 138},
        {"boss 1", boss.frames[1], 137},
        {"boss 2", boss.frames[2], 138},
        {"boss 3", boss.frames[3], 137},
        {"missile 0", missile.frames[0], 118},
        {"missile 1", missile.frames[1], 117},
        {"bomb 0", bomb.frames[0], 141},
        {"bomb 1", bomb.frames[1], 141},
        {"blast 0", blast.frames[0], 136},
        {"blast 1", blast.frames[1], 132},
        {"blast 2", blast.frames[2], 133},
        {"blast 3", blast.frames[3], 134},
        {"blast 4", blast.frames[4], 135},
        {"blast 5", blast.frames[5], 131},
    };
  }
};
// In the order of Load: dragon body and flame 8, walker 4, boss 4, missile 2, bomb 2, blast 6.
// That makes 26, the length of Slots(), and must change with it.
constexpr size_t kCastSurfaces = 8 + 4 + 4 + 2 + 2 + 6;

class SpritesTest : public ActorTest {};
}  // namespace

TEST_F(SpritesTest, EverySlotHoldsItsBitmap) {
  // Must come before Load, so that the loaded surfaces carry the marks Holds looks for.
  MarkEveryBitmap();
  Cast cast;
  cast.Load(directDraw);
  const std::vector<Cast::Slot> slots = cast.Slots();
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_TRUE(Holds(slots[i].surface, slots[i].id)) << slots[i].what;
    // Two slots of one bitmap are two surfaces.
    for (size_t j = i + 1; j < slots.size(); ++j)
      EXPECT_NE(slots[i].surface, slots[j].surface) << slots[i].what << " and " << slots[j].what;
  }
  // The marks tell every bitmap apart.
  EXPECT_FALSE(Holds(cast.walker.frames[0], 119));
}

TEST_F(SpritesTest, BlackIsEverySpritesSourceColourKey) {
  Cast cast;
  cast.Load(directDraw);
  for (const Cast::Slot& slot : cast.Slots()) {
    DDCOLORKEY key = {};
    ASSERT_EQ(slot.surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK) << slot.what;
    // A key is a pixel value in the surface's own format, so black is matched for each surface.
    // Equal low and high ends narrow the key's range to that one colour.
    const DWORD black = MatchColor(slot.surface, RGB(0, 0, 0));
    EXPECT_EQ(key.dwColorSpaceLowValue, black) << slot.what;
    EXPECT_EQ(key.dwColorSpaceHighValue, black) << slot.what;
  }
}

TEST_F(SpritesTest, LoadingAgainHoldsOneSetAndTheDestructorsReleaseIt) {
  const size_t before = LiveSurfaces();
  {
    // The inner block ends the Cast's life before the last count, so its destructors have run by
    // then.
    Cast cast;
    cast.Load(directDraw);
    EXPECT_EQ(LiveSurfaces(), before + kCastSurfaces);
    std::vector<IDirectDrawSurface7*> first;
    for (const Cast::Slot& slot : cast.Slots()) first.push_back(slot.surface);
    cast.Load(directDraw);
    // Still 26 above the start, not 52: the second Load let go of the first set.
    EXPECT_EQ(LiveSurfaces(), before + kCastSurfaces);
    for (const Cast::Slot& slot : cast.Slots()) EXPECT_NE(slot.surface, nullptr) << slot.what;
  }
  EXPECT_EQ(LiveSurfaces(), before);
}

TEST_F(SpritesTest, MissingBitmapsLeaveEmptySlotsThatNeverCrash) {
  Cast cast;
  cast.Load(directDraw);
  // Resources that hold no bitmap at all: every load fails.
  const uint8_t empty[32] = {0, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
  // Swapped only after a full Load, so that the failing Load has old sprites to lose.
  ASSERT_TRUE(SetExecutableResources(empty, sizeof(empty)));
  // Counted with the full set in place, hence 26 fewer after a Load that makes nothing new.
  const size_t before = LiveSurfaces();
  cast.Load(directDraw);
  EXPECT_EQ(LiveSurfaces(), before - kCastSurfaces);  // the old set went all the same
  for (const Cast::Slot& slot : cast.Slots()) EXPECT_EQ(slot.surface, nullptr) << slot.what;

  // Sizes are read from the first frame; an empty slot has to count as 0 and not be reached
  // through.
  EXPECT_EQ(cast.dragon.Width(), 0);
  EXPECT_EQ(cast.walker.Width(), 0);
  EXPECT_EQ(cast.walker.Height(), 0);
  EXPECT_EQ(cast.missile.Width(), 0);
  EXPECT_EQ(cast.missile.Height(), 0);

  ClearTarget();
  const std::vector<uint8_t> clean = Pixels(target);
  cast.dragon.Reset();
  EXPECT_TRUE(FAILED(cast.dragon.Draw(target)));
  EXPECT_TRUE(FAILED(cast.dragon.DrawFlame(target)));
  // A failed draw must not move the animation on; the blast's frame is held to the same rule
  // below.
  EXPECT_EQ(cast.dragon.flameFrame, 0);
  cast.walker.Spawn(300, 450, Direction::Left);
  EXPECT_TRUE(FAILED(cast.walker.Draw(target)));
  // Launched first because an idle missile returns DD_OK from Draw without drawing, and the empty
  // slot would go untested.
  cast.missile.Launch(Direction::Right, 300, 300);
  EXPECT_TRUE(FAILED(cast.missile.Draw(target)));
  cast.blast.StartAt(300, 300);
  EXPECT_TRUE(FAILED(cast.blast.DrawNextFrame(target)));
  EXPECT_EQ(cast.blast.frame, 0);
  // The failed draws must also leave the target as ClearTarget made it.
  EXPECT_EQ(Pixels(target), clean);

  // The rules still run, on sizes of 0.
  cast.dragon.Move(10, 1, 0);
  // The dragon's place doesn't depend on its frames, so a step of 10 still counts.
  EXPECT_EQ(cast.dragon.X(), 410);
}
