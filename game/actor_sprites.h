// Which bitmaps each kind of actor wears. The sprite loads of the display set-up and of
// the restore after lost surfaces, LoadActorSprites, are declared with the display.
#pragma once
#include <ddraw.h>

class Enemy;
class Projectile;

void LoadWalkerSprites(Enemy& walker, IDirectDraw7* directDraw);
void LoadBossSprites(Enemy& boss, IDirectDraw7* directDraw);
void LoadMissileSprites(Projectile& missile, IDirectDraw7* directDraw);
void LoadBombSprites(Projectile& bomb, IDirectDraw7* directDraw);
