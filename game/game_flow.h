// The game's flow: the frame step that paces ticks and shows the state's screen, a new
// game, the next level with its time bonus, and the level reset.
#pragma once
#include <windows.h>
#include <ddraw.h>

extern int gLevel;         // 0 before the first game, 1 to 3 in play, above 3 once won
extern int gBossHitsLeft;  // level * 5 at each level start
extern bool gGameStarted;  // set by the first new game, never cleared
extern RECT gPlayfieldRect;
extern RECT gHudRect;
extern DDBLTFX gBlackFill;  // every black colour fill

// Runs a tick when one is due, ends the level when the boss has no hits left, draws the
// overlay of the state and presents the frame.
void FrameStep();
void StartNewGame();
// Counts the time bonus into the points, then starts the next level.
void AdvanceLevel();
void ResetLevel();
// Blocks while it counts: one point every 20 ms on the next-level screen, then 2 s.
void CountTimeBonus(float bonus);
