/*
 * Manages arrays of sprite surfaces in which a null slot means no frame. LoadSpriteFrames runs
 * release, load and key in that order, and the keys it sets are what the colour-keyed copy in
 * DrawSpriteFrame relies on.
 */
#include "game/sprite_frames.h"

#include <cstring>

#include <windows.h>

#include "display/bitmap_loader.h"

void ReleaseSpriteFrames(IDirectDrawSurface7** frames, int count) {
  for (int i = 0; i < count; ++i) {
    if (frames[i]) {
      frames[i]->Release();
      frames[i] = nullptr;
    }
  }
}

// Overwrites each slot without looking at it, so a surface still held there would leak; release
// the slots first.
void LoadSpriteBitmaps(IDirectDraw7* directDraw, IDirectDrawSurface7** frames, const int* ids, int count) {
  for (int i = 0; i < count; ++i) frames[i] = LoadBitmapSurface(directDraw, MAKEINTRESOURCE(ids[i]), 0, 0);
}

void SetBlackColorKeys(IDirectDrawSurface7** frames, int count) {
  for (int i = 0; i < count; ++i)
    if (frames[i]) SetSourceColorKey(frames[i], RGB(0, 0, 0));
}

void LoadSpriteFrames(IDirectDraw7* directDraw, IDirectDrawSurface7** frames, const int* ids, int count) {
  ReleaseSpriteFrames(frames, count);
  LoadSpriteBitmaps(directDraw, frames, ids, count);
  SetBlackColorKeys(frames, count);
}

HRESULT DrawSpriteFrame(IDirectDrawSurface7* target, int x, int y, IDirectDrawSurface7* frame) {
  // BltFast with a source key needs a source surface, so an empty slot is answered here and the
  // target is not touched.
  if (!frame) return DDERR_INVALIDPARAMS;
  return target->BltFast(x, y, frame, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}

namespace {
DDSURFACEDESC2 Describe(IDirectDrawSurface7* frame) {
  DDSURFACEDESC2 desc;
  // The zeroed description is what makes the width and height of an empty slot come out as 0.
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  if (frame) frame->GetSurfaceDesc(&desc);
  return desc;
}
}  // namespace

int SpriteFrameWidth(IDirectDrawSurface7* frame) { return static_cast<int>(Describe(frame).dwWidth); }
int SpriteFrameHeight(IDirectDrawSurface7* frame) { return static_cast<int>(Describe(frame).dwHeight); }

bool HoldsSpriteFrames(IDirectDrawSurface7* const* frames, int count) {
  for (int i = 0; i < count; ++i)
    if (frames[i]) return true;
  return false;
}
