/*
 * Extends the base fixture in a fixed order: sprites are loaded once its DirectDraw object exists,
 * and released before its teardown.
 */
#include "tests/actors/missile_dragon_fixture.h"

#include "game/actor_sprites.h"
#include "game/sprite_frames.h"

void MissileAndDragonTest::SetUp() {
  ActorTest::SetUp();
  LoadMissileSprites(missile, directDraw);
  dragon.LoadSprites(directDraw);
  // Puts the dragon at (400, 400) facing left, keeping its loaded sprites.
  dragon.Reset();
}

void MissileAndDragonTest::TearDown() {
  // The frames go before the DirectDraw object that made them.
  ReleaseSpriteFrames(missile.frames, 2);
  ReleaseSpriteFrames(dragon.bodyFrames, Player::kBodyFrameCount);
  ReleaseSpriteFrames(dragon.flameFrames, Player::kFlameFrameCount);
  ActorTest::TearDown();
}
