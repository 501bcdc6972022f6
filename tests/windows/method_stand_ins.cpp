// The COM objects' method tables in the C layout (CINTERFACE), where each method is a
// named field: an object's table pointer is pointed at a copy with one field replaced.
#define CINTERFACE
#include <windows.h>
#include <ddraw.h>
#define DIRECTINPUT_VERSION 0x0700
#include <dinput.h>
#include <dsound.h>

#include "tests/windows/method_stand_ins.h"

namespace {
MethodStandIns gStandIns;

IDirectDrawSurface7Vtbl gSurfaceMethods;
decltype(gSurfaceMethods.Flip) gSystemFlip;
HRESULT STDMETHODCALLTYPE Flip(IDirectDrawSurface7* self, IDirectDrawSurface7* target, DWORD flags) {
  if (flags & DDFLIP_WAIT) gStandIns.flipWaits();
  return gSystemFlip(self, target, flags);
}

IDirectInputDeviceAVtbl gKeyboardMethods;
HRESULT STDMETHODCALLTYPE GetDeviceState(IDirectInputDeviceA*, DWORD size, LPVOID data) {
  if (size != 256 || !data) return DIERR_INVALIDPARAM;
  return gStandIns.readKeys(static_cast<uint8_t*>(data)) ? DI_OK : DIERR_NOTACQUIRED;
}

IDirectSoundBufferVtbl gBufferMethods;
decltype(gBufferMethods.Play) gSystemPlay;
HRESULT STDMETHODCALLTYPE Play(IDirectSoundBuffer* self, DWORD reserved, DWORD priority, DWORD flags) {
  gStandIns.played();
  return gSystemPlay(self, reserved, priority, flags);
}
}  // namespace

void InstallMethodStandIns(void* primarySurface, void* keyboard, void* soundBuffer, const MethodStandIns& standIns) {
  gStandIns = standIns;
  auto* surface = static_cast<IDirectDrawSurface7*>(primarySurface);
  gSurfaceMethods = *surface->lpVtbl;
  gSystemFlip = gSurfaceMethods.Flip;
  gSurfaceMethods.Flip = Flip;
  surface->lpVtbl = &gSurfaceMethods;

  auto* device = static_cast<IDirectInputDeviceA*>(keyboard);
  gKeyboardMethods = *device->lpVtbl;
  gKeyboardMethods.GetDeviceState = GetDeviceState;
  device->lpVtbl = &gKeyboardMethods;

  // Without its sound file the point sound has no buffer, and nothing plays.
  if (!soundBuffer) return;
  auto* buffer = static_cast<IDirectSoundBuffer*>(soundBuffer);
  gBufferMethods = *buffer->lpVtbl;
  gSystemPlay = gBufferMethods.Play;
  gBufferMethods.Play = Play;
  buffer->lpVtbl = &gBufferMethods;
}
