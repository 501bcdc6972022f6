// The SDL host's sound output: one audio device, opened for the layer's mixer, pulling
// float samples from SDL's audio thread in small blocks so a sound starts soon after
// it is asked for. At rest the device is closed: a paused SDL device keeps its thread
// waking to play silence. A device lost while it plays (unplugged, its sound server
// killed or restarted) is said in one line, and the game goes on silently: the mixer is
// pulled on the clock, as the headless host pulls it, each time the layer brings the
// output up to date, while the host tries to open the output again twice a second until
// it comes back. SDL does not say every loss (its PipeWire driver says none): a device
// that has stopped pulling is taken for lost too.
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/host/host.h"
#include "platform/host/host_audio.h"
#include "platform/host/host_audio_loss.h"
#include "platform/host/sdl/sdl_audio.h"

namespace {
// 512 frames at 48 kHz is under 11 ms a block: an effect starts well within 30 ms.
constexpr int kRate = 48000;
constexpr int kFrames = 512;
// A device that has played a tenth of a second and then pulled nothing for a second (a
// hundred blocks) has stopped.
constexpr uint64_t kStartedPerSecond = 10;
constexpr uint64_t kStalledPerSecond = 1;

SDL_AudioDeviceID gDevice = 0;
HostAudioRender gRender = nullptr;
void* gContext = nullptr;
HostAudioFormat gFormat;
std::optional<std::string> gName;  // none: the default device
std::string gDriver;               // the sound system SDL chose, which the output is opened on again
// The device was lost: the mixer is pulled on the clock from lostAt on, pulled frames so far.
bool gLost = false;
bool gResting = false;
uint64_t gLostAt = 0;
uint64_t gPulled = 0;
HostAudioLoss gLoss;
// Written by the audio thread: when the device last pulled, and how many frames since it opened.
std::atomic<uint64_t> gLastPull{0};
std::atomic<uint64_t> gFramesPulled{0};

// alsa-lib writes its own lines on standard error (eight of them when the machine has no
// sound card), before the program's own says what failed: its handler is told to be quiet.
// SDL loads the same library, so the handler holds for it. The library, or null.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void* SilenceAlsaErrors() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return nullptr;
  using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(QuietAlsaError);
  return alsa;
}

// The sound system, started at the first need. Listing its devices says nothing when it
// fails (the player may have turned sound off); opening the output says why.
bool EnsureAudio(std::string* why = nullptr) {
  static int state = 0;  // 0 not tried, 1 up, -1 failed
  static std::string failure;
  if (state == 0) {
    void* alsa = SilenceAlsaErrors();
    state = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? 1 : -1;
    if (state < 0) failure = SDL_GetError();
    if (const char* driver = state > 0 ? SDL_GetCurrentAudioDriver() : nullptr) gDriver = driver;
    // Unless SDL plays through ALSA, its library goes again: it holds a megabyte.
    if (alsa && gDriver != "alsa") dlclose(alsa);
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
  gLastPull.store(HostClockCount(), std::memory_order_relaxed);
  gFramesPulled.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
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
  gLastPull.store(HostClockCount(), std::memory_order_relaxed);
  gFramesPulled.store(0, std::memory_order_relaxed);
  SDL_PauseAudioDevice(opened, 0);
  return opened;
}

const char* NameOrDefault() { return gName ? gName->c_str() : nullptr; }

// The device went away: it is said once, and the mixer is pulled on the clock from now on.
void LoseDevice() {
  if (gDevice) SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
  gLost = true;
  gLoss.Lose(gName ? *gName : std::string());
  PullOnTheClockFromNow();
}

// Opens the lost output again on a sound system started afresh: a server that went away
// took SDL's connection to it along, which SDL never makes again by itself.
bool Reopen() {
  HostUpdateAudio();
  SDL_AudioQuit();
  if (SDL_AudioInit(gDriver.empty() ? nullptr : gDriver.c_str()) != 0) return false;
  // What SDL said of the devices before is about the sound system that went away.
  SDL_FlushEvent(SDL_AUDIODEVICEREMOVED);
  gDevice = StartDevice(NameOrDefault());
  if (!gDevice) return false;
  gLost = false;
  gLoss.Reopened();
  return true;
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
  gLoss = HostAudioLoss();
}

bool HostRestAudio(bool rest) {
  if (!gRender) return false;
  gResting = rest;
  if (rest) {
    if (gDevice) SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    return true;
  }
  if (gLost) {
    // The mixer moved its sounds on while the output rested: the clock pulls from now.
    PullOnTheClockFromNow();
    Reopen();
    return true;
  }
  if (!gDevice) gDevice = StartDevice(NameOrDefault());
  // A sound system that went away during the rest (a server restarted meanwhile) is
  // started afresh; a device that still cannot be had is lost like one taken in play.
  if (!gDevice && !Reopen()) LoseDevice();
  return true;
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
  if (gDevice && device == gDevice) LoseDevice();
}

void SdlWatchAudio() {
  if (!gRender || gResting) return;
  if (gLost) {
    if (gLoss.TryAgain()) Reopen();
    return;
  }
  const uint64_t now = HostClockCount(), last = gLastPull.load(std::memory_order_relaxed);
  const uint64_t pulled = gFramesPulled.load(std::memory_order_relaxed);
  // A device may wait a while before it takes its second block (PulseAudio does): only
  // one that has begun to play steadily is stopped when it stops pulling.
  const bool started = pulled >= static_cast<uint64_t>(gFormat.rate) / kStartedPerSecond;
  if (gDevice && started && now > last && now - last > HostClockFrequency() / kStalledPerSecond) return LoseDevice();
  gLoss.Played(pulled, gFormat.rate);
}

void HostAudioStarted(const void*) {}
