/*
 * Flies a sprite in a straight line until it leaves the playfield or strikes. Launch sets
 * position, heading and frame; each tick then calls Move, Draw and CheckPlayer in that order.
 * Clearing active, here or through SetActive, frees the object for another launch.
 */
#include "game/projectile.h"

#include "game/direction.h"
#include "game/player.h"
#include "game/playfield.h"
#include "game/sprite_frames.h"

Projectile::Projectile() : x(0), y(0), frame(0), active(0), direction(Direction::Left), frames{} {}

Projectile::~Projectile() { ReleaseSpriteFrames(frames, kFrameCount); }

void Projectile::Reset() {
  x = 0;
  y = 0;
  frame = 0;
  active = 0;
  direction = Direction::Left;
}

void Projectile::LoadSprites(IDirectDraw7* directDraw, int id0, int id1) {
  const int ids[kFrameCount] = {id0, id1};
  // Missiles load again at every launch; the frames already held are released first, so surfaces
  // do not pile up.
  LoadSpriteFrames(directDraw, frames, ids, kFrameCount);
}

void Projectile::Launch(int newDirection, int newX, int newY) {
  active = 1;
  direction = newDirection;
  x = newX;
  y = newY;
  frame = newDirection == Direction::Right ? 1 : 0;
}

// dx is a distance along the heading, so 5 takes a left-flying missile from x 400 to 395; dy is
// signed, positive downwards.
void Projectile::Move(int dx, int dy) {
  if (direction == Direction::Right) x += dx;
  else x -= dx;
  y += dy;
}

HRESULT Projectile::Draw(IDirectDrawSurface7* target) const {
  if (!active) return 0;
  const HRESULT hr = DrawSpriteFrame(target, x, y, frames[frame]);
  return FAILED(hr) ? hr : 0;
}

int Projectile::CheckPlayer(const Player& player) {
  // The y test comes first: a projectile never launched sits at y 0 and goes no further,
  // so its sprite is never measured.
  if (!(y > kPlayfieldTop && y + Height() < kPlayfieldBottom && x > kPlayfieldLeft && x + Width() < kPlayfieldRight)) {
    active = 0;
    y = 0;
    x = 0;
    frame = 0;
    return 0;
  }
  const int centre = x + Width() / 2;
  if (centre < player.X()) return 0;
  if (centre > player.X() + player.Width()) return 0;
  // With the dragon at y 400, its missile starts at 395 and climbs, so it stops here and never
  // strikes its launcher.
  if (y < player.Y()) return 0;
  active = 0;
  return 1;
}

int Projectile::IsActive() const { return active; }
void Projectile::SetActive(int value) { active = value; }
int Projectile::X() const { return x; }
int Projectile::Y() const { return y; }
int Projectile::Width() const { return SpriteFrameWidth(frames[0]); }
int Projectile::Height() const { return SpriteFrameHeight(frames[0]); }
