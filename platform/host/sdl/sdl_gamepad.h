// Game controllers through SDL's game controller API: opened when plugged in, closed
// when pulled, their controls handed on as the keys they stand for (host_gamepad.h).
#pragma once
#include <SDL.h>

#include "platform/host/host.h"

// Starts SDL's game controller subsystem once; without it no pad plays, nothing else changes.
void SdlGamepadStart();
// Takes the controller events among SDL's events, the keys going to the window that has
// the focus; false for every other event.
bool SdlGamepadEvent(const SDL_Event& event, HostWindow focus);
