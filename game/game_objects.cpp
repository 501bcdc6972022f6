// All ten in one file, so that they are made in exactly this order.
#include "game/game_objects.h"

// LaunchMissile takes the first inactive slot of gMissiles, so with three in flight a fourth has
// to wait.
Player* gPlayer = new Player;
Stopwatch* gLevelClock = new Stopwatch;
Projectile* gMissiles = new Projectile[kMissileCount];
Projectile* gBomb = new Projectile;
Enemy* gEnemies = new Enemy[kEnemyCount];
Enemy* gBoss = new Enemy;
Explosion* gExplosions = new Explosion[kExplosionCount];
SoundEffect* gHitSound = new SoundEffect;
SoundEffect* gPointSound = new SoundEffect;
SoundEffect* gMissileSound = new SoundEffect;

// Deleting null does nothing, so a second call is harmless, but FrameStep dereferences gPlayer
// unchecked and must not run afterwards.
void DeleteGameObjects() {
  delete gPlayer;
  gPlayer = nullptr;
  delete gLevelClock;
  gLevelClock = nullptr;
  delete[] gEnemies;
  gEnemies = nullptr;
  delete gBoss;
  gBoss = nullptr;
  // Allocated with new[], so delete[] is needed to run each projectile's destructor.
  delete[] gMissiles;
  gMissiles = nullptr;
  delete gBomb;
  gBomb = nullptr;
  delete[] gExplosions;
  gExplosions = nullptr;
  delete gHitSound;
  gHitSound = nullptr;
  delete gMissileSound;
  gMissileSound = nullptr;
  delete gPointSound;
  gPointSound = nullptr;
}
