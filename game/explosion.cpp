/*
 * Plays a blast as six pictures, one for each draw that succeeds. StartAt rewinds the counter and
 * raises the active flag, and DrawNextFrame drops that flag after the sixth picture, so callers
 * check it before each draw.
 */
#include "game/explosion.h"

#include "game/enemy.h"
#include "game/sprite_frames.h"
#include "resources/resource.h"

namespace {
constexpr int kFrameIds[Explosion::kFrameCount] = {IDB_EXPLOSION_1, IDB_EXPLOSION_2, IDB_EXPLOSION_3,
                                                   IDB_EXPLOSION_4, IDB_EXPLOSION_5, IDB_EXPLOSION_6};
}  // namespace

Explosion::Explosion() : active(0), frame(0), x(0), y(0), frames{} {}

Explosion::~Explosion() { ReleaseSpriteFrames(frames, kFrameCount); }

void Explosion::Reset() {
  active = 0;
  frame = 0;
  x = 0;
  y = 0;
}

void Explosion::LoadSprites(IDirectDraw7* directDraw) { LoadSpriteFrames(directDraw, frames, kFrameIds, kFrameCount); }

void Explosion::StartAt(const Enemy& enemy) { StartAt(enemy.X(), enemy.Y()); }

void Explosion::StartAt(int newX, int newY) {
  x = newX;
  y = newY;
  active = 1;
  frame = 0;
}

HRESULT Explosion::DrawNextFrame(IDirectDrawSurface7* target) {
  // A finished blast (frame 6) has no frame left to show: it draws nothing and fails.
  IDirectDrawSurface7* current = frame >= 0 && frame < kFrameCount ? frames[frame] : nullptr;
  const HRESULT hr = DrawSpriteFrame(target, x, y, current);
  if (FAILED(hr)) return hr;
  // Reached only after a good draw: drawing picture 5 makes the counter 6, which equals
  // kFrameCount and ends the blast.
  frame = frame + 1;
  if (frame >= kFrameCount) active = 0;
  return 0;
}

int Explosion::IsActive() const { return active; }
