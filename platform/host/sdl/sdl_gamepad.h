// Game controllers through SDL's game controller API: opened when plugged in, closed
// when pulled, their controls handed on as the keys they stand for (host_gamepad.h).
#pragma once
#include <poll.h>

#include <SDL.h>

#include "platform/host/host.h"

// Starts SDL's game controller subsystem once; without it no pad plays, nothing else changes.
void SdlGamepadStart();
// Takes the controller events among SDL's events, the keys going to the window that has
// the focus; false for every other event.
bool SdlGamepadEvent(const SDL_Event& event, HostWindow focus);
// Files that become readable when a pad is used, for a wait to sleep on beside the
// desktop's connection (SDL reads its pads only when asked for events): up to room of
// them into handles, how many there are as the result.
int SdlGamepadWakeHandles(pollfd* handles, int room);
// Whether every open pad has such a file (pads that have none must be looked at).
bool SdlGamepadAllHeard();
// Takes what woke a wait from those files; SDL reads the pads' events from its own.
void SdlGamepadTakeWakeHandles();
