// One tick of play, drawn into the back buffer: spawn, walk, launch, repaint the
// field, move and draw every actor, settle collisions and score, blasts and fire.
#pragma once
#include <windows.h>

// Each argument is nonzero while its arrow key is held. Fails only when the playfield
// could not be repainted, and then nothing moves or is drawn in this tick.
HRESULT GameTick(int right, int up, int left, int down);
