// The dragon and its rider: walks along the bottom of the playfield, breathes fire the
// way it faces, and keeps the player's name and points.
#pragma once
#include <ddraw.h>

class Player {
 public:
  static constexpr int kBodyFrameCount = 4;   // two a side, walking
  static constexpr int kFlameFrameCount = 4;  // the fire's cycle

  Player();
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  void LoadSprites(IDirectDraw7* directDraw);
  // Alive at (400, 400) facing left; the points, the name and the sprites stay.
  void Reset();
  void ClearPoints();
  // One tick of walking: right first, then left, each only if it stays in the field.
  void Move(int step, int right, int left);
  // 0 when a move by dx keeps the dragon inside the field, 2 when it does not.
  int CanMoveBy(int dx) const;
  HRESULT Draw(IDirectDrawSurface7* target) const;
  // Draws the next puff of fire in front of the mouth and advances the cycle.
  HRESULT DrawFlame(IDirectDrawSurface7* target);
  int IsDead() const;
  void SetDead(int value);
  float Points() const;
  void AddPoints(float delta);
  int X() const;
  int Y() const;
  int Facing() const;
  // Measured from the first body frame, whichever is shown.
  int Width() const;

  // The fields are open: the launcher writes the name straight into its buffer.
  IDirectDrawSurface7* bodyFrames[kBodyFrameCount];
  IDirectDrawSurface7* flameFrames[kFlameFrameCount];
  int dead;
  int bodyFrame;
  int flameFrame;
  int x;
  int y;
  float points;
  int facing;
  char name[20];
};
