// A six-frame blast played at a point of the field, one frame a tick; it switches
// itself off after the last frame.
#pragma once
#include <ddraw.h>

class Enemy;

class Explosion {
 public:
  static constexpr int kFrameCount = 6;

  Explosion();
  ~Explosion();
  Explosion(const Explosion&) = delete;
  Explosion& operator=(const Explosion&) = delete;

  // Idle at (0, 0) from the first frame; the sprites stay.
  void Reset();
  void LoadSprites(IDirectDraw7* directDraw);
  // Starts (or starts again) from the first frame with its top-left corner at the enemy's.
  void StartAt(const Enemy& enemy);
  void StartAt(int x, int y);
  // Draws the current frame and advances; a failed draw is tried again next time.
  HRESULT DrawNextFrame(IDirectDrawSurface7* target);
  int IsActive() const;

  int active;
  int frame;  // the next to draw; 6 once the last was drawn
  int x;
  int y;
  IDirectDrawSurface7* frames[kFrameCount];
};
