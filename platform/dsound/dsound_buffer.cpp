// Secondary sound buffers: locking and unlocking their memory, playing once (the game
// never loops one), stopping, and their status and cursors.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/dsound/dsound_object.h"
#include "platform/host/host_audio.h"
#include "platform/kernel/unsupported.h"

// Leaves the buffer out of the device's list: the caller adds it there once this has succeeded.
DirectSoundBufferObject* NewSoundBuffer(DirectSoundObject* device, const DSBUFFERDESC& desc) {
  DirectSoundBufferObject* buffer = new (std::nothrow) DirectSoundBufferObject;
  if (!buffer) return nullptr;
  buffer->voice = MixerAddVoice(*desc.lpwfxFormat, desc.dwBufferBytes);
  if (!buffer->voice) {
    delete buffer;
    return nullptr;
  }
  buffer->device = device;
  buffer->bytes = desc.dwBufferBytes;
  buffer->flags = desc.dwFlags;
  // Needs voice, device and flags already set. A buffer made while the window is in the background
  // has to start muted, as the next focus event may be far off.
  FollowSoundFocus(buffer);
  return buffer;
}

void FollowSoundFocus(DirectSoundBufferObject* buffer) {
  if (!buffer->device) return;
  const bool heardAlways = (buffer->flags & (DSBCAPS_GLOBALFOCUS | DSBCAPS_STICKYFOCUS)) != 0;
  // A muted voice keeps moving through its sound in the mixer, so it is heard again at the place
  // it would have reached anyway.
  MixerSetMuted(buffer->voice, buffer->device->background && !heardAlways);
}

// The device's list is left alone because the device's own Release walks it while calling this.
// The buffer lives on until its last reference goes, and the null device is what its methods test
// before touching the voice.
void CutOffSoundBuffer(DirectSoundBufferObject* buffer) {
  MixerRemoveVoice(buffer->voice);
  buffer->voice = nullptr;
  buffer->device = nullptr;
}

ULONG IDirectSoundBuffer::AddRef() { return ++ObjectOf(this)->refs; }

ULONG IDirectSoundBuffer::Release() {
  DirectSoundBufferObject* buffer = ObjectOf(this);
  const ULONG left = --buffer->refs;
  if (left == 0) {
    // Leaving the list keeps the device from reaching a deleted buffer. With no device the voice
    // is already gone, and only the object is left to delete.
    if (DirectSoundObject* device = buffer->device) {
      auto& buffers = device->buffers;
      buffers.erase(std::remove(buffers.begin(), buffers.end(), buffer), buffers.end());
      CutOffSoundBuffer(buffer);
    }
    delete buffer;
  }
  return left;
}

HRESULT IDirectSoundBuffer::GetStatus(LPDWORD pdwStatus) {
  DirectSoundBufferObject* buffer = ObjectOf(this);
  if (!pdwStatus) return DSERR_INVALIDPARAM;
  *pdwStatus = 0;
  if (!buffer->device) return DSERR_INVALIDCALL;
  if (MixerIsPlaying(buffer->voice)) *pdwStatus = DSBSTATUS_PLAYING;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetCurrentPosition(LPDWORD pdwCurrentPlayCursor, LPDWORD pdwCurrentWriteCursor) {
  DirectSoundBufferObject* buffer = ObjectOf(this);
  if (!pdwCurrentPlayCursor && !pdwCurrentWriteCursor) return DSERR_INVALIDPARAM;
  if (!buffer->device) return DSERR_INVALIDCALL;
  // The mixer takes samples at the moment it mixes them, so what it has not taken yet
  // may still be written: both cursors stand where it will take the next ones.
  const DWORD position = MixerPosition(buffer->voice);
  if (pdwCurrentPlayCursor) *pdwCurrentPlayCursor = position;
  if (pdwCurrentWriteCursor) *pdwCurrentWriteCursor = position;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Lock(DWORD dwOffset, DWORD dwBytes, LPVOID* ppvAudioPtr1, LPDWORD pdwAudioBytes1,
                                 LPVOID* ppvAudioPtr2, LPDWORD pdwAudioBytes2, DWORD dwFlags) {
  DirectSoundBufferObject* buffer = ObjectOf(this);
  if (!ppvAudioPtr1 || !pdwAudioBytes1 || (dwFlags & ~(DSBLOCK_FROMWRITECURSOR | DSBLOCK_ENTIREBUFFER)))
    return DSERR_INVALIDPARAM;
  if (!buffer->device || buffer->lockArea) return DSERR_INVALIDCALL;
  if (dwFlags & DSBLOCK_FROMWRITECURSOR) dwOffset = MixerPosition(buffer->voice);
  if (dwFlags & DSBLOCK_ENTIREBUFFER) dwBytes = buffer->bytes;
  if (dwOffset >= buffer->bytes || dwBytes == 0 || dwBytes > buffer->bytes) return DSERR_INVALIDPARAM;
  const DWORD first = std::min(dwBytes, buffer->bytes - dwOffset);
  const DWORD second = dwBytes - first;
  // A region that goes round the end needs somewhere to put its second part.
  if (second && (!ppvAudioPtr2 || !pdwAudioBytes2)) return DSERR_INVALIDPARAM;
  // A lock of the whole of a buffer never written becomes the buffer's memory at Unlock;
  // any other lock writes into memory the buffer has of its own.
  if (first < buffer->bytes && !MixerReserve(buffer->voice)) return DSERR_OUTOFMEMORY;
  buffer->lockArea.reset(new (std::nothrow) BYTE[dwBytes]);
  if (!buffer->lockArea) return DSERR_OUTOFMEMORY;
  MixerRead(buffer->voice, dwOffset, buffer->lockArea.get(), first);
  MixerRead(buffer->voice, 0, buffer->lockArea.get() + first, second);
  buffer->lockOffset = dwOffset;
  buffer->lockFirst = first;
  buffer->lockSecond = second;
  *ppvAudioPtr1 = buffer->lockArea.get();
  *pdwAudioBytes1 = first;
  if (ppvAudioPtr2) *ppvAudioPtr2 = second ? buffer->lockArea.get() + first : nullptr;
  if (pdwAudioBytes2) *pdwAudioBytes2 = second;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2, DWORD dwAudioBytes2) {
  DirectSoundBufferObject* buffer = ObjectOf(this);
  BYTE* area = buffer->lockArea.get();
  if (!buffer->device) return DSERR_INVALIDCALL;
  if (!area || pvAudioPtr1 != area || dwAudioBytes1 > buffer->lockFirst) return DSERR_INVALIDPARAM;
  if (dwAudioBytes2 && (pvAudioPtr2 != area + buffer->lockFirst || dwAudioBytes2 > buffer->lockSecond))
    return DSERR_INVALIDPARAM;
  // Only the bytes said to be written go to the buffer.
  if (!MixerTake(buffer->voice, buffer->lockArea, buffer->lockFirst, dwAudioBytes1)) {
    MixerWrite(buffer->voice, buffer->lockOffset, area, dwAudioBytes1);
    MixerWrite(buffer->voice, 0, area + buffer->lockFirst, dwAudioBytes2);
  }
  buffer->lockArea.reset();
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags) {
  DirectSoundBufferObject* buffer = ObjectOf(this);
  // A priority means something only to buffers whose place is chosen when they play.
  if (dwReserved1 != 0 || (dwPriority != 0 && !(buffer->flags & DSBCAPS_LOCDEFER)) || (dwFlags & ~DSBPLAY_LOOPING))
    return DSERR_INVALIDPARAM;
  // The game plays every effect once.
  if (dwFlags & DSBPLAY_LOOPING) return Unsupported("a looping sound buffer", DSERR_UNSUPPORTED);
  if (!buffer->device) return DSERR_INVALIDCALL;
  ++buffer->playRequests;
  if (MixerPlay(buffer->voice)) HostAudioStarted(buffer);
  return DS_OK;
}

// The position stays where it is, so a later Play goes on from there; only running to the end
// rewinds a buffer.
HRESULT IDirectSoundBuffer::Stop() {
  DirectSoundBufferObject* buffer = ObjectOf(this);
  if (!buffer->device) return DSERR_INVALIDCALL;
  MixerStop(buffer->voice);
  return DS_OK;
}
