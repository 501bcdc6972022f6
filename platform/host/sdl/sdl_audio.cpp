// The SDL host's sound output: one audio device, opened for the layer's mixer, pulling
// float samples from SDL's audio thread in small blocks so a sound starts soon after
// it is asked for. At rest the device is closed: a paused SDL device keeps its thread
// waking to play silence. A device lost while it plays (unplugged, its sound server
// gone) is said in one line, and the game goes on silently: the mixer is pulled on the
// clock, as the headless host pulls it, each time the layer brings the output up to date.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/host/host.h"
#include "platform/host/host_audio.h"
#include "platform/host/sdl/sdl_audio.h"

namespace {
// 512 frames at 48 kHz is under 11 ms a block: an effect starts well within 30 ms.
constexpr int kRate = 48000;
constexpr int kFrames = 512;

SDL_AudioDeviceID gDevice = 0;
HostAudioRender gRender = nullptr;
void* gContext = nullptr;
HostAudioFormat gFormat;
std::optional<std::string> gName;  // none: the default device
// The device was lost: the mixer is pulled on the clock from lostAt on, pulled frames so far.
bool gLost = false;
bool gResting = false;
uint64_t gLostAt = 0;
uint64_t gPulled = 0;

// The sound system, started at the first need. Listing its devices says nothing when it
// fails (the player may have turned sound off); opening the output says why.
bool EnsureAudio(std::string* why = nullptr) {
  static int state = 0;  // 0 not tried, 1 up, -1 failed
  static std::string failure;
  if (state == 0) {
    state = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? 1 : -1;
    if (state < 0) failure = SDL_GetError();
  }
  if (why) *why = failure;
  return state == 1;
}

void PullOnTheClockFromNow() {
  gLostAt = HostClockCount();
  gPulled = 0;
}

void SDLCALL Pull(void*, Uint8* stream, int length) {
  std::memset(stream, 0, static_cast<size_t>(length));
  const int frames = length / static_cast<int>(sizeof(float) * gFormat.channels);
  gRender(reinterpret_cast<float*>(stream), frames, gFormat, gContext);
}

// Opens the device (null: the default one) and starts it pulling; 0 when it cannot be had
// (SDL_GetError says why).
SDL_AudioDeviceID StartDevice(const char* device) {
  SDL_AudioSpec wanted = {};
  wanted.freq = kRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = kFrames;
  wanted.callback = Pull;
  SDL_AudioSpec obtained = {};
  // The device's own rate saves a conversion; format, channels and block size stay ours.
  const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(device, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!opened) return 0;
  gFormat = {obtained.freq, obtained.channels, obtained.samples};
  SDL_PauseAudioDevice(opened, 0);
  return opened;
}
}  // namespace

std::vector<std::string> HostAudioDevices() {
  std::vector<std::string> names;
  if (!EnsureAudio()) return names;
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i)
    if (const char* name = SDL_GetAudioDeviceName(i, 0)) names.emplace_back(name);
  return names;
}

std::string HostAudioDriver() {
  const char* driver = EnsureAudio() ? SDL_GetCurrentAudioDriver() : nullptr;
  return driver ? driver : "";
}

bool HostOpenAudio(const char* device, HostAudioRender render, void* context, HostAudioFormat* format) {
  if (gRender || !render) return false;
  std::string why;
  if (!EnsureAudio(&why)) {
    std::fprintf(stderr, "gorvix: no sound system: %s\n", why.c_str());
    return false;
  }
  // The callback reads these from the moment the device starts.
  gRender = render;
  gContext = context;
  gDevice = StartDevice(device);
  if (!gDevice) {
    std::fprintf(stderr, "gorvix: cannot open the sound output: %s\n", SDL_GetError());
    gRender = nullptr;
    return false;
  }
  gName = device ? std::optional<std::string>(device) : std::nullopt;
  if (format) *format = gFormat;
  return true;
}

void HostCloseAudio() {
  if (gDevice) SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
  gRender = nullptr;
  gLost = gResting = false;
}

bool HostRestAudio(bool rest) {
  if (!gRender) return false;
  gResting = rest;
  if (rest) {
    if (gDevice) SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    return true;
  }
  if (!gDevice) gDevice = StartDevice(gName ? gName->c_str() : nullptr);
  if (gDevice) gLost = false;
  // A lost device that is still not to be had: the clock goes on pulling.
  if (gLost) PullOnTheClockFromNow();
  return gDevice != 0 || gLost;
}

// SDL plays on its own thread, always up to date; after a lost device the clock pulls.
void HostUpdateAudio() {
  if (!gLost || gResting || !gRender) return;
  const uint64_t since = HostClockCount() - gLostAt, frequency = HostClockFrequency();
  const uint64_t rate = static_cast<uint64_t>(gFormat.rate);
  const uint64_t due = since / frequency * rate + since % frequency * rate / frequency;
  static std::vector<float> block;
  block.resize(static_cast<size_t>(kFrames) * gFormat.channels);
  while (gPulled < due) {
    const int frames = static_cast<int>(std::min<uint64_t>(kFrames, due - gPulled));
    std::fill(block.begin(), block.end(), 0.0f);
    gRender(block.data(), frames, gFormat, gContext);
    gPulled += static_cast<uint64_t>(frames);
  }
}

void SdlAudioDeviceRemoved(SDL_AudioDeviceID device) {
  if (!gDevice || device != gDevice) return;
  std::fprintf(stderr, "gorvix: the sound output was lost (%s); the game goes on without sound\n",
               gName ? gName->c_str() : "the default device");
  SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
  gLost = true;
  PullOnTheClockFromNow();
}

void HostAudioStarted(const void*) {}
void HostAudioRequested(const void*) {}
