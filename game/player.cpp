#include "game/player.h"

#include "game/direction.h"
#include "game/playfield.h"
#include "game/sprite_frames.h"
#include "resources/resource.h"

namespace {
// Body frames 0 and 1 face left, 2 and 3 right; the flame grows through its cycle.
constexpr int kBodyIds[Player::kBodyFrameCount] = {IDB_DRAGON_LEFT_1, IDB_DRAGON_LEFT_2, IDB_DRAGON_RIGHT_1,
                                                   IDB_DRAGON_RIGHT_2};
constexpr int kFlameIds[Player::kFlameFrameCount] = {IDB_FLAME_1, IDB_FLAME_2, IDB_FLAME_3, IDB_FLAME_4};
}  // namespace

Player::Player()
    : bodyFrames{}, flameFrames{}, dead(0), bodyFrame(0), flameFrame(0), x(0), y(0), points(0.0f), facing(0), name{} {}

Player::~Player() {
  ReleaseSpriteFrames(bodyFrames, kBodyFrameCount);
  ReleaseSpriteFrames(flameFrames, kFlameFrameCount);
}

void Player::LoadSprites(IDirectDraw7* directDraw) {
  // All eight go before any is loaded, and all are loaded before any gets its key.
  ReleaseSpriteFrames(bodyFrames, kBodyFrameCount);
  ReleaseSpriteFrames(flameFrames, kFlameFrameCount);
  LoadSpriteBitmaps(directDraw, bodyFrames, kBodyIds, kBodyFrameCount);
  LoadSpriteBitmaps(directDraw, flameFrames, kFlameIds, kFlameFrameCount);
  SetBlackColorKeys(bodyFrames, kBodyFrameCount);
  SetBlackColorKeys(flameFrames, kFlameFrameCount);
}

void Player::Reset() {
  dead = 0;
  bodyFrame = 0;
  flameFrame = 0;
  x = 400;
  y = 400;
  facing = Direction::Left;
}

void Player::ClearPoints() { points = 0.0f; }

void Player::Move(int step, int right, int left) {
  if (right && CanMoveBy(step) == 0) {
    facing = Direction::Right;
    x += step;
    bodyFrame = bodyFrame == 2 ? 3 : 2;
  }
  // The left move sees the x that the right move may just have changed.
  if (left && CanMoveBy(-step) == 0) {
    facing = Direction::Left;
    x -= step;
    bodyFrame = bodyFrame == 0 ? 1 : 0;
  }
}

int Player::CanMoveBy(int dx) const {
  if (x + dx > kPlayfieldLeft && x + Width() + dx < kPlayfieldRight) return 0;
  return 2;
}

HRESULT Player::Draw(IDirectDrawSurface7* target) const {
  const HRESULT hr = DrawSpriteFrame(target, x, y, bodyFrames[bodyFrame]);
  return FAILED(hr) ? hr : 0;
}

HRESULT Player::DrawFlame(IDirectDrawSurface7* target) {
  // The mouth is 83 pixels in from the left edge facing right; the puff starts 6 short of it.
  const int flameX = facing == Direction::Right ? x + 77 : x - 6;
  const HRESULT hr = DrawSpriteFrame(target, flameX, y + 42, flameFrames[flameFrame]);
  if (FAILED(hr)) return hr;
  flameFrame = flameFrame >= kFlameFrameCount - 1 ? 0 : flameFrame + 1;
  return 0;
}

int Player::IsDead() const { return dead; }
void Player::SetDead(int value) { dead = value; }
float Player::Points() const { return points; }
void Player::AddPoints(float delta) { points = delta + points; }
int Player::X() const { return x; }
int Player::Y() const { return y; }
int Player::Facing() const { return facing; }
int Player::Width() const { return SpriteFrameWidth(bodyFrames[0]); }
