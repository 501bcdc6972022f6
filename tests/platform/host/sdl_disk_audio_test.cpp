// The whole way out on the SDL host: an effect loaded from a WAV file and played
// through the real mixer comes out of SDL's disk audio driver, which writes what it
// would have played to a file, at its full length.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>
#include <dsound.h>

#include "platform/host/sdl/sdl_window.h"
#include "platform/user/window_object.h"
#include "sound/sound_effect.h"
#include "tests/support/riff_file.h"
#include "tests/support/plain_window.h"

namespace {
std::vector<float> ReadFloats(const std::string& path) {
  std::vector<float> samples;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return samples;
  float block[4096];
  size_t got;
  while ((got = std::fread(block, sizeof(float), 4096, file)) > 0) samples.insert(samples.end(), block, block + got);
  std::fclose(file);
  return samples;
}

double Seconds() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}
}  // namespace

TEST(SdlDiskAudio, APlayedEffectComesOutAtItsLength) {
  const std::string capture = testing::TempDir() + "gorvix_disk_audio_" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);

  HWND window = MakePlainWindow("SDLSOUNDTEST");
  ASSERT_NE(window, nullptr);
  LPDIRECTSOUND sound = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
  const double opened = Seconds();
  ASSERT_EQ(sound->SetCooperativeLevel(window, DSSCL_NORMAL), DS_OK);
  // The dummy desktop never gives a window the focus, so it is said here, as a desktop
  // would when the window comes to the front: the window's sound is heard from then on.
  ShowWindow(window, SW_SHOW);
  SDL_Event focus = {};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SdlWindowRecord* record = SdlFindWindow(WindowHost(window));
  ASSERT_NE(record, nullptr);
  focus.window.windowID = SDL_GetWindowID(record->window);
  SDL_PushEvent(&focus);

  // 4000 samples at 11025 Hz: 362.8 ms at half level.
  TempFile wav(Riff("WAVE", Chunk("fmt ", WaveFormat(1, 1, 11025, 8)) + Chunk("data", std::string(4000, '\xC0'))));
  auto* effect = new SoundEffect;
  ASSERT_EQ(effect->Load(wav.path(), 0, sound), 1);
  Sleep(100);
  const double played = Seconds();
  effect->Play();
  DWORD status = DSBSTATUS_PLAYING;
  for (int waited = 0; (status & DSBSTATUS_PLAYING) && waited < 5000; waited += 5) {
    Sleep(5);
    ASSERT_EQ(effect->buffer->GetStatus(&status), DS_OK);
  }
  EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u) << "the effect never ended";
  Sleep(50);
  delete effect;
  EXPECT_EQ(sound->Release(), 0u);  // closes the output, and with it the file

  // The SDL host asks for 48000 Hz stereo floats, which the disk driver takes as they are.
  const int rate = 48000;
  const std::vector<float> out = ReadFloats(capture);
  std::remove(capture.c_str());
  ASSERT_FALSE(out.empty()) << "nothing was written to " << capture;
  size_t first = 0, last = 0, sounding = 0;
  for (size_t frame = 0; frame * 2 + 1 < out.size(); ++frame) {
    if (std::fabs(out[frame * 2] - 0.5f) > 1e-5f || std::fabs(out[frame * 2 + 1] - 0.5f) > 1e-5f) continue;
    if (!sounding++) first = frame;
    last = frame;
  }
  // 4000 samples of 11025 Hz are 17414.97 frames of 48000 Hz, all in one piece.
  EXPECT_NEAR(static_cast<double>(sounding), 17415.0, 1.0);
  EXPECT_EQ(last - first + 1, sounding);
  std::printf("effect written %.1f ms after Play (output opened %.1f ms before it)\n",
              (static_cast<double>(first) / rate - (played - opened)) * 1000.0, (played - opened) * 1000.0);
}
