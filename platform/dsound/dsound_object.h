// What stands behind IDirectSound and IDirectSoundBuffer. The DirectSound object holds
// the mixer's output open and knows its buffers; once it is released its buffers stop
// and are cut off from it (their calls fail with DSERR_INVALIDCALL) until they too are
// released.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <dsound.h>

#include "platform/host/host.h"
#include "platform/dsound/mixer.h"

struct DirectSoundBufferObject;

struct DirectSoundObject : IDirectSound {
  ULONG refs = 1;
  DWORD level = 0;          // the cooperative level, 0 until one is set
  HostWindow window = 0;    // the desktop window of the cooperative level's window
  bool background = false;  // that window does not have the focus
  std::vector<DirectSoundBufferObject*> buffers;
};

struct DirectSoundBufferObject : IDirectSoundBuffer {
  ULONG refs = 1;
  DirectSoundObject* device = nullptr;
  MixerVoice* voice = nullptr;
  DWORD bytes = 0;
  DWORD flags = 0;
  uint64_t playRequests = 0;  // every Play asked of it, whether it started or not
  // One Lock at a time; the program writes into an area of its own that Unlock hands to
  // the mixer (copied in, or, for the whole of a buffer never written, taken as its
  // memory), so the audio thread never reads memory the program is writing.
  std::unique_ptr<BYTE[]> lockArea;
  DWORD lockOffset = 0;
  DWORD lockFirst = 0;
  DWORD lockSecond = 0;
};

// The object behind an interface pointer (null stays null).
inline DirectSoundObject* ObjectOf(IDirectSound* device) { return static_cast<DirectSoundObject*>(device); }
inline DirectSoundBufferObject* ObjectOf(IDirectSoundBuffer* buffer) {
  return static_cast<DirectSoundBufferObject*>(buffer);
}

// A new buffer of the device for an already checked description, or null when there is no memory.
DirectSoundBufferObject* NewSoundBuffer(DirectSoundObject* device, const DSBUFFERDESC& desc);
// Stops the buffer for good: its device is going away.
void CutOffSoundBuffer(DirectSoundBufferObject* buffer);
// Mutes the buffer while its device's window is in the background, unless the buffer
// was made to be heard whatever has the focus.
void FollowSoundFocus(DirectSoundBufferObject* buffer);

// The GUID of the output device at index in the host's list: derived from its name,
// so the same device gets the same GUID in every run.
GUID SoundDeviceGuid(const std::vector<std::string>& devices, size_t index);
