// From SoundEffect::Play to the mixer taking the effect's first samples for the
// output, on the SDL host. The device's own delay after that (the sound server's
// buffering) comes on top and is not seen here.
#include <chrono>
#include <cstdio>

#include <benchmark/benchmark.h>

#include <windows.h>
#include <dsound.h>

#include "sound/sound_effect.h"
#include "tests/support/plain_window.h"

namespace {
void PlayToMixed(benchmark::State& state) {
  HWND window = MakePlainWindow("LATENCYBENCH", "", 8, 8);
  LPDIRECTSOUND sound = nullptr;
  if (FAILED(DirectSoundCreate(nullptr, &sound, nullptr)) || FAILED(sound->SetCooperativeLevel(window, DSSCL_NORMAL))) {
    state.SkipWithError("no sound output (try SDL_AUDIODRIVER=disk)");
    return;
  }
  // 64 samples: 5.8 ms, so each round is short.
  WAVEFORMATEX format = EffectBufferFormat();
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE;
  desc.dwBufferBytes = 64;
  desc.lpwfxFormat = &format;
  LPDIRECTSOUNDBUFFER buffer = nullptr;
  sound->CreateSoundBuffer(&desc, &buffer, nullptr);
  double worst = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    buffer->Play(0, 0, 0);
    DWORD position = 0;
    while (buffer->GetCurrentPosition(&position, nullptr) == DS_OK && position == 0) {
      DWORD status = 0;
      buffer->GetStatus(&status);
      if (!(status & DSBSTATUS_PLAYING)) break;  // mixed whole within one block
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    worst = seconds > worst ? seconds : worst;
    DWORD status = DSBSTATUS_PLAYING;
    while (buffer->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING)) Sleep(1);
  }
  state.counters["worst_ms"] = worst * 1000;
  buffer->Release();
  sound->Release();
  DestroyWindow(window);
}
BENCHMARK(PlayToMixed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
}  // namespace

BENCHMARK_MAIN();
