// The game's long-lived objects, made on the heap before the program's entry runs and
// deleted by the shutdown. The three sound effects are declared with their class.
#pragma once
#include "game/enemy.h"
#include "game/explosion.h"
#include "game/player.h"
#include "game/projectile.h"
#include "game/stopwatch.h"
#include "sound/sound_effect.h"

constexpr int kMissileCount = 3;
constexpr int kEnemyCount = 10;
constexpr int kExplosionCount = 10;

extern Player* gPlayer;
extern Stopwatch* gLevelClock;
extern Projectile* gMissiles;  // kMissileCount
extern Projectile* gBomb;
extern Enemy* gEnemies;  // kEnemyCount
extern Enemy* gBoss;
extern Explosion* gExplosions;  // kExplosionCount

// Deletes every game object and nulls its pointer, while the display and sound objects
// that made their surfaces and buffers still exist.
void DeleteGameObjects();
