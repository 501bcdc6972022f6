// The actor fixture with a missile and the dragon loaded and the dragon at its start,
// for the tests of what flies at the dragon and strikes it.
#pragma once
#include "game/player.h"
#include "game/projectile.h"
#include "tests/actors/actor_fixture.h"

class MissileAndDragonTest : public ActorTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  Projectile missile;
  Player dragon;
};
