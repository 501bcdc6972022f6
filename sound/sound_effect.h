// Sound effects: one WAV file in one static DirectSound buffer, played once on request.
#pragma once
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

class SoundEffect {
 public:
  SoundEffect();
  ~SoundEffect();
  SoundEffect(const SoundEffect&) = delete;
  SoundEffect& operator=(const SoundEffect&) = delete;

  // Reads the WAV file at path into a new buffer of soundObject, made with extraFlags
  // besides the static software buffer's own. 1 when the buffer was made and filled.
  int Load(const char* path, DWORD extraFlags, LPDIRECTSOUND soundObject);
  // Plays the buffer once if there is one; a request while it sounds changes nothing.
  void Play();

  int loaded;        // 1 once the file's samples were read
  DWORD sampleRate;  // what the file's format declares; the buffer always plays at 11025 Hz
  DWORD dataSize;    // the samples' byte count, also the buffer's size
  LPDIRECTSOUNDBUFFER buffer;
  // Why the last load failed, in the words of a line ("it is cut short"); null after
  // one that worked.
  const char* problem;
};

// Every effect's buffer plays as 11025 Hz, 8-bit mono, whatever its file says.
WAVEFORMATEX EffectBufferFormat();

// The three effects of the game; the game objects' start-up makes them.
extern SoundEffect* gHitSound;
extern SoundEffect* gPointSound;
extern SoundEffect* gMissileSound;

// Null unless sound is on and start-up made it.
extern LPDIRECTSOUND gDirectSound;

// The sound steps of start-up, run only when sound is on: the default device, normal
// cooperation with the game window, then the three effects' files. A device that cannot
// be set up shows the "SOUND DEVICE ERROR" box and its HRESULT is returned; the files'
// results are not looked at.
HRESULT InitSound(HWND window);
