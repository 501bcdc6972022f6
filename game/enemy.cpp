#include "game/enemy.h"

#include "game/direction.h"
#include "game/player.h"
#include "game/playfield.h"
#include "game/projectile.h"
#include "game/sprite_frames.h"

namespace {
// The fire reaches this far past the dragon's x when it faces right.
constexpr int kFireReachRight = 93;
// A walker burns when the reach point is within this many columns of its left edge: a
// walker's width, fixed, whatever the sprite measures.
constexpr int kBurnSpan = 60;
// A walker bites only once it is this far into the dragon.
constexpr int kBiteDepth = 25;
// The boss is struck by a missile top no lower than this above its bottom edge.
constexpr int kHitMargin = 5;
}  // namespace

Enemy::Enemy() : alive(0), x(0), y(0), direction(Direction::Left), frame(0), frames{} {}

Enemy::~Enemy() { ReleaseSpriteFrames(frames, kFrameCount); }

void Enemy::Reset() {
  alive = 0;
  x = 0;
  y = 0;
  direction = Direction::Left;
  frame = 0;
}

void Enemy::LoadSprites(IDirectDraw7* directDraw, int id0, int id1, int id2, int id3) {
  const int ids[kFrameCount] = {id0, id1, id2, id3};
  LoadSpriteFrames(directDraw, frames, ids, kFrameCount);
}

void Enemy::Spawn(int newX, int newY, int newDirection) {
  alive = 1;
  direction = newDirection;
  x = newX;
  y = newY;
  frame = 0;
}

void Enemy::Step(int speed) {
  if (!alive) return;
  if (direction == Direction::Right) {
    frame = frame == 2 ? 3 : 2;
    x += speed;
  } else {
    frame = frame == 0 ? 1 : 0;
    x -= speed;
  }
}

HRESULT Enemy::Draw(IDirectDrawSurface7* target) const {
  if (!alive) return 0;
  const HRESULT hr = DrawSpriteFrame(target, x, y, frames[frame]);
  return FAILED(hr) ? hr : 0;
}

int Enemy::CheckPlayer(const Player& player, int flame) {
  // An enemy never spawned sits at x 0 and turns here without its sprite being measured.
  if (x <= kPlayfieldLeft) {
    direction = Direction::Right;
    return kTurned;
  }
  if (x + Width() >= kPlayfieldRight) {
    direction = Direction::Left;
    return kTurned;
  }
  const int reach = player.Facing() == Direction::Right ? player.X() + kFireReachRight : player.X();
  if (flame && x <= reach && reach <= x + kBurnSpan) return kBurned;
  if (direction == Direction::Left && player.X() <= x && x <= player.X() + player.Width() - kBiteDepth) return kTouched;
  if (direction != Direction::Right) return kNothing;
  if (player.X() + kBiteDepth <= x + Width() && x + Width() <= player.X() + player.Width()) return kTouched;
  return kNothing;
}

int Enemy::IsHitBy(const Projectile& projectile, int active) const {
  if (!active) return 0;
  const int centre = projectile.X() + projectile.Width() / 2;
  if (centre < x) return 0;
  if (centre > x + Width()) return 0;
  if (projectile.Y() > y + Height() - kHitMargin) return 0;
  if (projectile.Y() < y) return 0;
  return 1;
}

int Enemy::IsAlive() const { return alive; }
void Enemy::SetAlive(int value) { alive = value; }
int Enemy::X() const { return x; }
int Enemy::Y() const { return y; }
int Enemy::Width() const { return SpriteFrameWidth(frames[0]); }
int Enemy::Height() const { return SpriteFrameHeight(frames[0]); }
