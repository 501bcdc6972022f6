// DirectSound's face for tests and the soak: what they may ask of a sound buffer beyond
// its interface, so none of them reads the layer's own records.
#pragma once
#include <cstdint>

#include <dsound.h>

// How many times Play was asked of the buffer, whether or not it started a sound (a
// request while it plays starts nothing); 0 for null.
uint64_t DirectSoundPlayRequests(IDirectSoundBuffer* buffer);
