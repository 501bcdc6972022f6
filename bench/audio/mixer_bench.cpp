// The mixer's work for one second of 48 kHz stereo output with the game's three
// effects sounding at once, resampled from 11025 Hz.
#include <vector>

#include <benchmark/benchmark.h>

#include <windows.h>
#include <dsound.h>

#include "platform/host/headless/headless.h"
#include "platform/host/headless/headless_audio.h"
#include "sound/sound_effect.h"
#include "tests/support/plain_window.h"

namespace {
void MixThreeEffects(benchmark::State& state) {
  HeadlessReset();
  HeadlessSetAudioFormat(48000, 2);
  HWND window = MakePlainWindow("MIXERBENCH", "", 8, 8);
  LPDIRECTSOUND sound = nullptr;
  DirectSoundCreate(nullptr, &sound, nullptr);
  sound->SetCooperativeLevel(window, DSSCL_NORMAL);
  WAVEFORMATEX format = EffectBufferFormat();
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE;
  desc.dwBufferBytes = 11025;
  desc.lpwfxFormat = &format;
  std::vector<LPDIRECTSOUNDBUFFER> buffers(3);
  for (auto& buffer : buffers) sound->CreateSoundBuffer(&desc, &buffer, nullptr);
  for (auto _ : state) {
    for (auto* buffer : buffers) buffer->Play(0, 0, 0);  // each second long: it ends as the second does
    HeadlessAdvanceMicroseconds(1'000'000);
    DWORD status;
    buffers[0]->GetStatus(&status);  // brings the output up to the clock: one second is mixed
    benchmark::DoNotOptimize(status);
  }
  for (auto* buffer : buffers) buffer->Release();
  sound->Release();
  DestroyWindow(window);
}
BENCHMARK(MixThreeEffects)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
