// The web host's sound output: the page plays through Web Audio and asks the layer's
// mixer for samples, a block at a time, on the browser's turns (the program has one
// thread; the page keeps a few blocks queued so the sound never runs dry between turns).
// While no sound plays the page asks for nothing, until the next sound starts; at rest
// it suspends its output.
#include <emscripten.h>

#include <cstring>
#include <vector>

#include "platform/host/host_audio.h"
#include "platform/host/web/web_bridge.h"

namespace {
constexpr const char* kDevice = "Web Audio";
constexpr int kChannels = 2;
constexpr int kBlockFrames = 1024;  // the block the page's output asks for

HostAudioRender gRender = nullptr;
void* gContext = nullptr;
HostAudioFormat gFormat;
bool gResting = false;  // the page may still ask for a block while its output stops
bool gPlaying = false;  // a sound still plays after the latest block
std::vector<float> gBlock;
}  // namespace

// The page's sound output asks for the next frames: interleaved stereo, silent while
// no output is open or it rests.
extern "C" EMSCRIPTEN_KEEPALIVE float* WebAudioRender(int frames) {
  if (frames <= 0) return nullptr;
  gBlock.assign(static_cast<size_t>(frames) * kChannels, 0.0f);
  gPlaying = gRender && !gResting && gRender(gBlock.data(), frames, gFormat, gContext);
  return gBlock.data();
}

// Whether a sound still plays after the block WebAudioRender made last.
extern "C" EMSCRIPTEN_KEEPALIVE bool WebAudioPlaying() { return gPlaying; }

std::vector<std::string> HostAudioDevices() { return {kDevice}; }
std::string HostAudioDriver() { return "webaudio"; }

bool HostOpenAudio(const char* device, HostAudioRender render, void* context, HostAudioFormat* format) {
  if (gRender || !render || (device && std::strcmp(device, kDevice) != 0)) return false;
  const int rate = WebOpenAudio();
  if (rate <= 0) return false;
  gFormat = {rate, kChannels, kBlockFrames};
  gContext = context;
  gRender = render;
  if (format) *format = gFormat;
  return true;
}

void HostCloseAudio() {
  if (!gRender) return;
  WebCloseAudio();
  gRender = nullptr;
  gResting = false;
  gContext = nullptr;
}

bool HostRestAudio(bool rest) {
  if (!gRender) return false;
  gResting = rest;
  WebRestAudio(rest);
  return true;
}

// The page pulls on the browser's turns, always from the mixer's present state.
void HostUpdateAudio() {}

void HostAudioStarted(const void*) {
  if (gRender) WebWakeAudio();
}
