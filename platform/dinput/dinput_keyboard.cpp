// The system keyboard: its own table of 256 key states kept from the host's key events
// (so scripted events count as typed ones), read whole by GetDeviceState while the
// device is acquired. A foreground device loses the keyboard when its window loses
// the focus, and gets it back only by an Acquire once the window has it again. A window
// the desktop has not sent to the background yet counts as in front: the game acquires
// the keyboard while its new window is still hidden, just before showing it.
#include "platform/dinput/dinput_keyboard.h"

#include <cstring>
#include <new>

#include "platform/host/host.h"
#include "platform/host/trace.h"
#include "platform/user/window_host.h"

extern const GUID GUID_Key = {0x55728220, 0xD33C, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

namespace {
constexpr DWORD kKeyCount = 256;

// The standard keyboard format: key code n is the button at byte n.
struct KeyboardObjects {
  DIOBJECTDATAFORMAT objects[kKeyCount];
  constexpr KeyboardObjects() : objects() {
    for (DWORD i = 0; i < kKeyCount; ++i)
      objects[i] = {&GUID_Key, i, DIDFT_OPTIONAL | DIDFT_BUTTON | static_cast<DWORD>(DIDFT_MAKEINSTANCE(i)), 0};
  }
};
constinit KeyboardObjects gKeyboardObjects;

// The layer fills the table by key code only, so it takes the standard format or a copy of it.
bool IsKeyboardFormat(const DIDATAFORMAT& format) {
  if (format.dwDataSize != kKeyCount || format.dwNumObjs != kKeyCount || !format.rgodf) return false;
  for (DWORD i = 0; i < kKeyCount; ++i) {
    const DIOBJECTDATAFORMAT& object = format.rgodf[i];
    const DIOBJECTDATAFORMAT& standard = gKeyboardObjects.objects[i];
    if (object.dwOfs != standard.dwOfs || (object.dwType & ~DIDFT_OPTIONAL) != (standard.dwType & ~DIDFT_OPTIONAL))
      return false;
    if (object.pguid && *object.pguid != GUID_Key) return false;
  }
  return true;
}

struct DirectInputDeviceObject : IDirectInputDeviceA {
  ULONG refs = 1;
  bool formatSet = false;
  bool foreground = false;
  HostWindow window = 0;
  bool acquired = false;
  bool lost = false;        // taken away by a focus change rather than given back by Unacquire
  bool background = false;  // the window lost the focus and has not got it back
  unsigned char keys[kKeyCount] = {};
};

DirectInputDeviceObject* ObjectOf(IDirectInputDeviceA* device) { return static_cast<DirectInputDeviceObject*>(device); }

void OnHostEvent(const HostEvent& event, void* context) {
  DirectInputDeviceObject* device = static_cast<DirectInputDeviceObject*>(context);
  switch (event.type) {
    case HOST_EVENT_KEY_DOWN:
    case HOST_EVENT_KEY_UP: device->keys[event.dik] = event.type == HOST_EVENT_KEY_DOWN ? 0x80 : 0; break;
    case HOST_EVENT_FOCUS_GAINED:
      if (device->window && event.window == device->window) device->background = false;
      break;
    case HOST_EVENT_FOCUS_LOST:
      if (device->window && event.window == device->window) {
        device->background = true;
        // Keys let go elsewhere are never reported to us: forget every key of the window.
        std::memset(device->keys, 0, sizeof device->keys);
        if (device->acquired && device->foreground) {
          device->acquired = false;
          device->lost = true;
        }
      }
      break;
    default: break;
  }
}
}  // namespace

extern const GUID GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constinit const DIDATAFORMAT c_dfDIKeyboard = {
    sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, kKeyCount, kKeyCount, gKeyboardObjects.objects};

LPDIRECTINPUTDEVICEA NewKeyboardDevice() {
  DirectInputDeviceObject* device = new (std::nothrow) DirectInputDeviceObject;
  if (device) HostAddEventSink(OnHostEvent, device);
  return device;
}

ULONG IDirectInputDeviceA::AddRef() { return ++ObjectOf(this)->refs; }

ULONG IDirectInputDeviceA::Release() {
  DirectInputDeviceObject* device = ObjectOf(this);
  const ULONG left = --device->refs;
  if (left == 0) {
    HostRemoveEventSink(OnHostEvent, device);
    delete device;
  }
  return left;
}

HRESULT IDirectInputDeviceA::SetDataFormat(LPCDIDATAFORMAT lpdf) {
  DirectInputDeviceObject* device = ObjectOf(this);
  if (device->acquired) return DIERR_ACQUIRED;
  if (!lpdf || lpdf->dwSize != sizeof(DIDATAFORMAT) || lpdf->dwObjSize != sizeof(DIOBJECTDATAFORMAT) ||
      !IsKeyboardFormat(*lpdf))
    return DIERR_INVALIDPARAM;
  device->formatSet = true;
  return DI_OK;
}

HRESULT IDirectInputDeviceA::SetCooperativeLevel(HWND hwnd, DWORD dwFlags) {
  DirectInputDeviceObject* device = ObjectOf(this);
  const DWORD sharing = dwFlags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
  const DWORD focus = dwFlags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
  if ((dwFlags & ~(sharing | focus | DISCL_NOWINKEY)) ||
      (sharing != DISCL_EXCLUSIVE && sharing != DISCL_NONEXCLUSIVE) ||
      (focus != DISCL_FOREGROUND && focus != DISCL_BACKGROUND))
    return DIERR_INVALIDPARAM;
  // No program may hold the whole keyboard while it is in the background.
  if (sharing == DISCL_EXCLUSIVE && focus == DISCL_BACKGROUND) return DIERR_UNSUPPORTED;
  const HostWindow window = WindowHost(hwnd);
  if (!window && (hwnd || focus == DISCL_FOREGROUND)) return E_HANDLE;
  if (device->acquired) return DIERR_ACQUIRED;
  device->foreground = focus == DISCL_FOREGROUND;
  if (window != device->window) device->background = false;
  device->window = window;
  return DI_OK;
}

HRESULT IDirectInputDeviceA::Acquire() {
  DirectInputDeviceObject* device = ObjectOf(this);
  if (!device->formatSet) return DIERR_INVALIDPARAM;
  if (device->acquired) return DI_NOEFFECT;
  if (device->foreground && device->background) return DIERR_OTHERAPPHASPRIO;
  device->acquired = true;
  device->lost = false;
  return DI_OK;
}

HRESULT IDirectInputDeviceA::Unacquire() {
  DirectInputDeviceObject* device = ObjectOf(this);
  device->lost = false;
  if (!device->acquired) return DI_NOEFFECT;
  device->acquired = false;
  return DI_OK;
}

HRESULT IDirectInputDeviceA::GetDeviceState(DWORD cbData, LPVOID lpvData) {
  DirectInputDeviceObject* device = ObjectOf(this);
  if (!lpvData || cbData != kKeyCount) return DIERR_INVALIDPARAM;
  // The game reads the keyboard once per tick: the trace counts its ticks.
  TraceCall("keyboard-read");
  // The state is the keyboard's as it is now: every key that reached the program before
  // this read is in it, however short a while ago the desktop was last read.
  HostPumpEventsNow();
  if (!device->acquired) return device->lost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
  std::memcpy(lpvData, device->keys, kKeyCount);
  return DI_OK;
}
