// A foe that moves sideways: a walker on the ground or the boss at the top. It steps
// each tick, turns at the field edges, burns in the dragon's fire or bites the dragon,
// and (the boss) is struck by missiles.
#pragma once
#include <ddraw.h>

class Player;
class Projectile;

class Enemy {
 public:
  static constexpr int kFrameCount = 4;

  // What CheckPlayer saw; there is no code 3.
  enum : int {
    kNothing = 0,
    kBurned = 1,
    kTurned = 2,
    kTouched = 4,
  };

  Enemy();
  ~Enemy();
  Enemy(const Enemy&) = delete;
  Enemy& operator=(const Enemy&) = delete;

  // Back to not alive at (0, 0) moving left; the sprites stay.
  void Reset();
  void LoadSprites(IDirectDraw7* directDraw, int id0, int id1, int id2, int id3);
  void Spawn(int x, int y, int direction);
  void Step(int speed);
  HRESULT Draw(IDirectDrawSurface7* target) const;
  // The edge turn, then the fire, then the bite; the first that decides returns.
  int CheckPlayer(const Player& player, int flame);
  int IsHitBy(const Projectile& projectile, int active) const;
  int IsAlive() const;
  void SetAlive(int value);
  int X() const;
  int Y() const;
  int Width() const;
  int Height() const;

  int alive;
  int x;
  int y;
  int direction;
  int frame;  // 0 and 1 walk left, 2 and 3 walk right
  IDirectDrawSurface7* frames[kFrameCount];
};
