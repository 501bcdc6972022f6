// The band below the playfield: the player's name, level, time in the level, points
// and the hits the boss must still take.
#pragma once
#include <windows.h>

// Fails with the fill's result (and draws no text) when the band cannot be cleared.
HRESULT DrawStatusPanel(float seconds);
