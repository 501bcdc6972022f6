// The SDL host's sound output, as the host's events see it.
#pragma once
#include <SDL.h>

// SDL says an audio output went away: when it is the program's, one line says so and the
// game goes on without sound.
void SdlAudioDeviceRemoved(SDL_AudioDeviceID device);
