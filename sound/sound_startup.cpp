// The sound steps of start-up: the default device, normal cooperation with the game
// window, and the three effects' files.
#include "resources/resource.h"
#include "sound/sound_effect.h"

namespace {
// Tells the player the sound device cannot be used, over whatever window is active.
void ShowSoundDeviceError() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  char caption[64];
  char text[128];
  LoadStringA(instance, IDS_SOUND_DEVICE_CAPTION, caption, sizeof caption);
  LoadStringA(instance, IDS_SOUND_DEVICE_TEXT, text, sizeof text);
  MessageBoxA(GetActiveWindow(), text, caption, MB_OK);
}
}  // namespace

HRESULT InitSound(HWND window) {
  HRESULT result = DirectSoundCreate(nullptr, &gDirectSound, nullptr);
  if (SUCCEEDED(result)) result = gDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL);
  if (FAILED(result)) {
    ShowSoundDeviceError();
    return result;
  }
  // An effect whose file cannot be used stays silent; the game plays on without it.
  gHitSound->Load("resource/hit.wav", 0, gDirectSound);
  gPointSound->Load("resource/point.wav", 0, gDirectSound);
  gMissileSound->Load("resource/missile.wav", 0, gDirectSound);
  return S_OK;
}
