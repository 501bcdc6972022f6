// The DirectInput object: it makes the one device there is, the system keyboard.
#include <new>

#include "platform/dinput/dinput_keyboard.h"

namespace {
struct DirectInputObject : IDirectInputA {
  // The first reference belongs to whoever asked for the object, so creation hands the pointer
  // over without an AddRef.
  ULONG refs = 1;
};
DirectInputObject* ObjectOf(IDirectInputA* object) { return static_cast<DirectInputObject*>(object); }

// The oldest interface version the keyboard's calls exist in.
constexpr DWORD kFirstVersion = 0x0300;
}  // namespace

// Once ppDI itself is known to be usable it is nulled, so every later failure leaves the caller
// with null rather than a stale pointer.
HRESULT WINAPI DirectInputCreateA(HINSTANCE hinst, DWORD dwVersion, LPDIRECTINPUTA* ppDI, LPUNKNOWN punkOuter) {
  if (!ppDI) return DIERR_INVALIDPARAM;
  *ppDI = nullptr;
  if (punkOuter) return DIERR_NOAGGREGATION;
  if (!hinst) return DIERR_INVALIDPARAM;
  if (dwVersion > DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  // Versions from 0x0300 to 0x0700 pass: 0x0800 is turned away by the check above, 0x0200 by this
  // one.
  if (dwVersion < kFirstVersion) return DIERR_BETADIRECTINPUTVERSION;
  DirectInputObject* object = new (std::nothrow) DirectInputObject;
  if (!object) return DIERR_OUTOFMEMORY;
  *ppDI = object;
  return DI_OK;
}

ULONG IDirectInputA::AddRef() { return ++ObjectOf(this)->refs; }

ULONG IDirectInputA::Release() {
  DirectInputObject* object = ObjectOf(this);
  const ULONG left = --object->refs;
  if (left == 0) delete object;
  return left;
}

HRESULT IDirectInputA::CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICEA* lplpDirectInputDevice, LPUNKNOWN pUnkOuter) {
  if (!lplpDirectInputDevice) return DIERR_INVALIDPARAM;
  *lplpDirectInputDevice = nullptr;
  if (pUnkOuter) return DIERR_NOAGGREGATION;
  // The device made below is told nothing of this object, so it holds no reference to it and may
  // outlive it.
  if (rguid != GUID_SysKeyboard) return DIERR_DEVICENOTREG;
  *lplpDirectInputDevice = NewKeyboardDevice();
  return *lplpDirectInputDevice ? DI_OK : DIERR_OUTOFMEMORY;
}
