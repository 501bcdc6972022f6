// The DirectSound object: it opens the sound output (the default device or one of the
// enumerated ones), takes a cooperative level and makes secondary buffers of PCM
// sound after checking their description as DirectSound does. Its buffers are heard
// only while the cooperative level's window has the focus, unless they were made with
// DSBCAPS_GLOBALFOCUS or DSBCAPS_STICKYFOCUS.
#include <new>

#include "platform/dsound/dsound_object.h"
#include "platform/host/host_audio.h"
#include "platform/user/window_host.h"

namespace {

// The mixer's output rests while the window is away and no buffer heard always plays.
void SetBackground(DirectSoundObject* device, bool background) {
  const bool changed = device->background != background;
  device->background = background;
  for (DirectSoundBufferObject* buffer : device->buffers) FollowSoundFocus(buffer);
  if (changed) MixerSetAway(background);
}

void OnHostEvent(const HostEvent& event, void* context) {
  DirectSoundObject* device = static_cast<DirectSoundObject*>(context);
  if (!device->window || event.window != device->window) return;
  if (event.type == HOST_EVENT_FOCUS_GAINED) SetBackground(device, false);
  if (event.type == HOST_EVENT_FOCUS_LOST) SetBackground(device, true);
}

constexpr DWORD kKnownFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_STATIC | DSBCAPS_LOCHARDWARE | DSBCAPS_LOCSOFTWARE |
                              DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                              DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_STICKYFOCUS | DSBCAPS_GLOBALFOCUS |
                              DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_MUTE3DATMAXDISTANCE | DSBCAPS_LOCDEFER;
// Everything is mixed in software into the one output: there is no primary buffer to
// write, no sound hardware, no 3D and no position notification.
constexpr DWORD kUnsupportedFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_LOCHARDWARE | DSBCAPS_CTRL3D |
                                    DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_MUTE3DATMAXDISTANCE;

bool IsPlayablePcm(const WAVEFORMATEX& format) {
  if (format.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (format.nChannels != 1 && format.nChannels != 2) return false;
  if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
  if (format.nSamplesPerSec < DSBFREQUENCY_MIN || format.nSamplesPerSec > DSBFREQUENCY_MAX) return false;
  return format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
         format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

// The device name behind an enumerated GUID, false when no output has that GUID.
bool DeviceOfGuid(const GUID& guid, std::string* name) {
  const std::vector<std::string> devices = HostAudioDevices();
  for (size_t i = 0; i < devices.size(); ++i) {
    if (SoundDeviceGuid(devices, i) == guid) {
      *name = devices[i];
      return true;
    }
  }
  return false;
}
}  // namespace

HRESULT WINAPI DirectSoundCreate(LPCGUID lpGuid, LPDIRECTSOUND* ppDS, LPUNKNOWN pUnkOuter) {
  if (!ppDS) return DSERR_INVALIDPARAM;
  *ppDS = nullptr;
  if (pUnkOuter) return DSERR_NOAGGREGATION;
  std::string name;
  if (lpGuid && !DeviceOfGuid(*lpGuid, &name)) return DSERR_NODRIVER;
  DirectSoundObject* device = new (std::nothrow) DirectSoundObject;
  if (!device) return DSERR_OUTOFMEMORY;
  bool busy = false;
  if (!MixerOpen(lpGuid ? name.c_str() : nullptr, &busy)) {
    delete device;
    return busy ? DSERR_ALLOCATED : DSERR_NODRIVER;
  }
  HostAddEventSink(OnHostEvent, device);
  *ppDS = device;
  return DS_OK;
}

ULONG IDirectSound::AddRef() { return ++ObjectOf(this)->refs; }

ULONG IDirectSound::Release() {
  DirectSoundObject* device = ObjectOf(this);
  const ULONG left = --device->refs;
  if (left == 0) {
    for (DirectSoundBufferObject* buffer : device->buffers) CutOffSoundBuffer(buffer);
    MixerClose(device->background);
    HostRemoveEventSink(OnHostEvent, device);
    delete device;
  }
  return left;
}

HRESULT IDirectSound::SetCooperativeLevel(HWND hwnd, DWORD dwLevel) {
  if (dwLevel < DSSCL_NORMAL || dwLevel > DSSCL_WRITEPRIMARY || !IsWindow(hwnd)) return DSERR_INVALIDPARAM;
  DirectSoundObject* device = ObjectOf(this);
  device->level = dwLevel;
  device->window = WindowHost(WindowTopLevel(hwnd));
  SetBackground(device, !device->window || !HostWindowHasFocus(device->window));
  return DS_OK;
}

HRESULT IDirectSound::CreateSoundBuffer(LPCDSBUFFERDESC pcDSBufferDesc, LPDIRECTSOUNDBUFFER* ppDSBuffer,
                                        LPUNKNOWN pUnkOuter) {
  DirectSoundObject* device = ObjectOf(this);
  if (!ppDSBuffer) return DSERR_INVALIDPARAM;
  *ppDSBuffer = nullptr;
  if (pUnkOuter) return DSERR_NOAGGREGATION;
  if (!pcDSBufferDesc || pcDSBufferDesc->dwSize != sizeof(DSBUFFERDESC) || pcDSBufferDesc->dwReserved != 0)
    return DSERR_INVALIDPARAM;
  // Buffers come only after the program has said how it shares the device.
  if (device->level == 0) return DSERR_INVALIDCALL;
  const DWORD flags = pcDSBufferDesc->dwFlags;
  if ((flags & ~kKnownFlags) || ((flags & DSBCAPS_LOCHARDWARE) && (flags & DSBCAPS_LOCSOFTWARE)))
    return DSERR_INVALIDPARAM;
  if (flags & kUnsupportedFlags) return DSERR_UNSUPPORTED;
  if (!pcDSBufferDesc->lpwfxFormat) return DSERR_INVALIDPARAM;
  if (!IsPlayablePcm(*pcDSBufferDesc->lpwfxFormat)) return DSERR_BADFORMAT;
  if (pcDSBufferDesc->dwBufferBytes < DSBSIZE_MIN || pcDSBufferDesc->dwBufferBytes > DSBSIZE_MAX ||
      pcDSBufferDesc->dwBufferBytes % pcDSBufferDesc->lpwfxFormat->nBlockAlign != 0)
    return DSERR_INVALIDPARAM;
  DirectSoundBufferObject* buffer = NewSoundBuffer(device, *pcDSBufferDesc);
  if (!buffer) return DSERR_OUTOFMEMORY;
  device->buffers.push_back(buffer);
  *ppDSBuffer = buffer;
  return DS_OK;
}
