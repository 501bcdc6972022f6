// Stand-ins the replay driver puts into the method tables of three of the game's
// objects of the system's DirectX: the primary surface's Flip, the keyboard's
// GetDeviceState and the point sound buffer's Play.
#pragma once
#include <cstdint>

struct MethodStandIns {
  // Called before every flip that waits, with the clock to move on.
  void (*flipWaits)();
  // Fills the keyboard read with the 256 key states; false when the read fails.
  bool (*readKeys)(uint8_t* states);
  // Called at every Play of the watched buffer.
  void (*played)();
};

// The objects are the game's IDirectDrawSurface7, IDirectInputDeviceA and
// IDirectSoundBuffer (or null when the sound has none); each gets a table of its own, the others of its kind keep theirs.
void InstallMethodStandIns(void* primarySurface, void* keyboard, void* soundBuffer, const MethodStandIns& standIns);
