// The sound steps of start-up: the default device, normal cooperation with the game
// window, and the three effects' files.
#include <cstdio>

#include "common/startup_report.h"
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
  ShowStartupBox(GetActiveWindow(), text, caption, MB_OK);
}

void LoadEffect(SoundEffect* effect, const char* path) {
  if (!effect->Load(path, 0, gDirectSound))
    std::fprintf(stderr, "gorvix: %s could not be loaded; its effect stays silent\n", path);
}
}  // namespace

HRESULT InitSound(HWND window) {
  HRESULT result = DirectSoundCreate(nullptr, &gDirectSound, nullptr);
  if (FAILED(result)) {
    ShowSoundDeviceError();
    return ReportShownStartupFailure("opening the sound device", result);
  }
  result = gDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL);
  if (FAILED(result)) {
    ShowSoundDeviceError();
    return ReportShownStartupFailure("setting the sound device's cooperative level", result);
  }
  // An effect whose file cannot be used stays silent; the game plays on without it,
  // and the player learns why.
  LoadEffect(gHitSound, "resource/hit.wav");
  LoadEffect(gPointSound, "resource/point.wav");
  LoadEffect(gMissileSound, "resource/missile.wav");
  return S_OK;
}
