// The sprite frames every actor owns: loaded from the bitmap resources with black made
// transparent, drawn whole with their colour key, and measured by their first frame.
#pragma once
#include <ddraw.h>

// Releases each held frame and empties its slot.
void ReleaseSpriteFrames(IDirectDrawSurface7** frames, int count);
// Loads bitmap ids[i] into the empty slot frames[i]; one that fails to load leaves it empty.
void LoadSpriteBitmaps(IDirectDraw7* directDraw, IDirectDrawSurface7** frames, const int* ids, int count);
// Gives each loaded frame, in slot order, black as its source colour key.
void SetBlackColorKeys(IDirectDrawSurface7** frames, int count);
// The three in a row: release what the slots held, load, then set the keys.
void LoadSpriteFrames(IDirectDraw7* directDraw, IDirectDrawSurface7** frames, const int* ids, int count);
// One colour-keyed copy of the whole frame at (x, y). An empty slot draws nothing and
// fails, as a copy from no surface would.
HRESULT DrawSpriteFrame(IDirectDrawSurface7* target, int x, int y, IDirectDrawSurface7* frame);
// The frame's size; 0 for an empty slot.
int SpriteFrameWidth(IDirectDrawSurface7* frame);
int SpriteFrameHeight(IDirectDrawSurface7* frame);
// Whether any slot holds a frame.
bool HoldsSpriteFrames(IDirectDrawSurface7* const* frames, int count);
