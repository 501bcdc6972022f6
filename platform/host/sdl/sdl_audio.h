// The SDL host's sound output, as the host's events see it.
#pragma once
#include <SDL.h>

// SDL says an audio output went away: when it is the program's, one line says so and the
// game goes on without sound.
void SdlAudioDeviceRemoved(SDL_AudioDeviceID device);
// Looks after the output as the desktop's events are read: a device that has stopped
// pulling is taken for lost, and a lost one is opened again when it can be.
void SdlWatchAudio();
