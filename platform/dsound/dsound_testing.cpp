// DirectSound's face for tests: counts of its records.
#include "platform/dsound/dsound_testing.h"

#include "platform/dsound/dsound_object.h"

uint64_t DirectSoundPlayRequests(IDirectSoundBuffer* buffer) { return buffer ? ObjectOf(buffer)->playRequests : 0; }
