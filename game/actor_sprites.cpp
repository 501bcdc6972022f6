#include "game/actor_sprites.h"

#include "display/display.h"
#include "game/game_objects.h"
#include "game/sprite_frames.h"
#include "resources/resource.h"

void LoadWalkerSprites(Enemy& walker, IDirectDraw7* directDraw) {
  walker.LoadSprites(directDraw, IDB_WALKER_LEFT_SHUT, IDB_WALKER_LEFT_OPEN, IDB_WALKER_RIGHT_SHUT,
                     IDB_WALKER_RIGHT_OPEN);
}

void LoadBossSprites(Enemy& boss, IDirectDraw7* directDraw) {
  // The boss flaps the same two pictures whichever way it flies.
  boss.LoadSprites(directDraw, IDB_BOSS_WINGS_UP, IDB_BOSS_WINGS_DOWN, IDB_BOSS_WINGS_UP, IDB_BOSS_WINGS_DOWN);
}

void LoadMissileSprites(Projectile& missile, IDirectDraw7* directDraw) {
  missile.LoadSprites(directDraw, IDB_MISSILE_LEFT, IDB_MISSILE_RIGHT);
}

void LoadBombSprites(Projectile& bomb, IDirectDraw7* directDraw) { bomb.LoadSprites(directDraw, IDB_BOMB, IDB_BOMB); }

// In the order of start-up: the missiles, the walkers, the dragon, the explosions, the
// boss and the bomb. The first of each pool is always loaded; every other element that
// holds sprites is loaded again too, so that after lost surfaces no walker, missile or
// blast in play stays invisible. At start-up only the first ones hold any.
void LoadActorSprites() {
  IDirectDraw7* directDraw = gDirectDraw;
  for (int i = 0; i < kMissileCount; ++i)
    if (i == 0 || HoldsSpriteFrames(gMissiles[i].frames, Projectile::kFrameCount))
      LoadMissileSprites(gMissiles[i], directDraw);
  for (int i = 0; i < kEnemyCount; ++i)
    if (i == 0 || HoldsSpriteFrames(gEnemies[i].frames, Enemy::kFrameCount)) LoadWalkerSprites(gEnemies[i], directDraw);
  gPlayer->LoadSprites(directDraw);
  for (int i = 0; i < kExplosionCount; ++i)
    if (i == 0 || HoldsSpriteFrames(gExplosions[i].frames, Explosion::kFrameCount))
      gExplosions[i].LoadSprites(directDraw);
  LoadBossSprites(*gBoss, directDraw);
  LoadBombSprites(*gBomb, directDraw);
}
