// The sound steps of start-up: the default device, normal cooperation with the game
// window, and the three effects' files.
#include <cstdio>
#include <string>

#include "common/file_access.h"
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

// An effect whose file cannot be used stays silent, and the line says why.
void LoadEffect(SoundEffect* effect, const char* path) {
  char reason[64];
  const FileAccess access = CheckFileAccess(path, reason, sizeof reason);
  if (access == FileAccess::Opens && effect->Load(path, 0, gDirectSound)) return;
  std::string why;
  if (access == FileAccess::Refused) why = std::string("it cannot be opened: ") + reason;
  else if (access == FileAccess::NotAFile) why = "it is not a file";
  else if (access == FileAccess::TooLarge) why = "it holds more than a sound buffer can";
  else why = effect->problem;
  std::fprintf(stderr, "gorvix: %s could not be loaded (%s); its effect stays silent\n", FullFileName(path).c_str(),
               why.c_str());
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
  // The game plays on without an effect whose file cannot be used.
  LoadEffect(gHitSound, "resource/hit.wav");
  LoadEffect(gPointSound, "resource/point.wav");
  LoadEffect(gMissileSound, "resource/missile.wav");
  return S_OK;
}
