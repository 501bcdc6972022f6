// Something that flies straight and is used up: one of the dragon's missiles, or the
// boss's bomb. It leaves play when it leaves the field or strikes.
#pragma once
#include <ddraw.h>

class Player;

class Projectile {
 public:
  static constexpr int kFrameCount = 2;

  Projectile();
  ~Projectile();
  Projectile(const Projectile&) = delete;
  Projectile& operator=(const Projectile&) = delete;

  // Back to idle at (0, 0) heading left; the sprites stay.
  void Reset();
  void LoadSprites(IDirectDraw7* directDraw, int id0, int id1);
  void Launch(int direction, int x, int y);
  // Moves idle projectiles too; they are not drawn.
  void Move(int dx, int dy);
  HRESULT Draw(IDirectDrawSurface7* target) const;
  // Retires a projectile that left the field (0); 1 when it struck the dragon.
  int CheckPlayer(const Player& player);
  int IsActive() const;
  void SetActive(int value);
  int X() const;
  int Y() const;
  int Width() const;
  int Height() const;

  int x;
  int y;
  int frame;  // 1 flying right, 0 flying left
  int active;
  int direction;
  IDirectDrawSurface7* frames[kFrameCount];
};
