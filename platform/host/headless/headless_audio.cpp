// The headless sound output: the frames due by the virtual clock are pulled from the
// mixer whenever the layer brings the output up to date, so what plays, when it starts
// and when it ends follow the virtual clock exactly. At rest nothing is pulled.
#include "platform/host/headless/headless_audio.h"

#include <algorithm>

#include "platform/host/headless/headless.h"

namespace {
struct Audio {
  bool available = true;
  std::vector<std::string> devices{"Headless audio"};
  HostAudioFormat next{44100, 2, 512};
  std::vector<HeadlessAudioStart> starts;
  std::vector<HeadlessAudioStart> requests;
  bool capture = false;
  std::vector<float> captured;
};

struct Output {
  bool open = false;
  bool resting = false;
  HostAudioFormat format;
  HostAudioRender render = nullptr;
  void* context = nullptr;
  uint64_t since = 0;     // the clock's count when pulling began
  uint64_t pulled = 0;    // frames pulled since then
  std::vector<float> scratch;
  bool stillPlaying = false;  // what the latest pull said
};

Audio& TheAudio() {
  static Audio audio;
  return audio;
}
Output& TheOutput() {
  static Output output;
  return output;
}
}  // namespace

std::vector<std::string> HostAudioDevices() {
  return TheAudio().available ? TheAudio().devices : std::vector<std::string>();
}
std::string HostAudioDriver() { return "headless"; }

bool HostOpenAudio(const char* device, HostAudioRender render, void* context, HostAudioFormat* format) {
  if (!TheAudio().available || TheOutput().open || !render) return false;
  if (device) {
    bool known = false;
    for (const std::string& name : TheAudio().devices) known = known || name == device;
    if (!known) return false;
  }
  Output& o = TheOutput();
  o = Output();
  o.open = true;
  o.format = TheAudio().next;
  o.render = render;
  o.context = context;
  o.since = HostClockCount();
  if (format) *format = o.format;
  return true;
}

void HostCloseAudio() {
  HostUpdateAudio();
  TheOutput() = Output();
}

bool HostRestAudio(bool rest) {
  Output& o = TheOutput();
  if (!o.open) return false;
  HostUpdateAudio();
  o.resting = rest;
  // Pulling starts again from the present.
  o.since = HostClockCount();
  o.pulled = 0;
  return true;
}

void HostUpdateAudio() {
  Output& o = TheOutput();
  if (!o.open || o.resting) return;
  const uint64_t now = HostClockCount();
  if (now < o.since) {
    // The clock was set back (a test started afresh): play on from the new present.
    o.since = now;
    o.pulled = 0;
    return;
  }
  const uint64_t due = (now - o.since) * static_cast<uint64_t>(o.format.rate) / kHeadlessClockFrequency;
  while (o.pulled < due) {
    const int frames = static_cast<int>(std::min<uint64_t>(due - o.pulled, o.format.frames));
    o.scratch.assign(static_cast<size_t>(frames) * o.format.channels, 0.0f);
    o.stillPlaying = o.render(o.scratch.data(), frames, o.format, o.context);
    if (TheAudio().capture) TheAudio().captured.insert(TheAudio().captured.end(), o.scratch.begin(), o.scratch.end());
    o.pulled += frames;
  }
}

bool HeadlessAudioStillPlaying() { return TheOutput().stillPlaying; }

void HostAudioStarted(const void* tag) { TheAudio().starts.push_back({tag, HostClockCount()}); }
void HostAudioRequested(const void* tag) { TheAudio().requests.push_back({tag, HostClockCount()}); }
const std::vector<HeadlessAudioStart>& HeadlessAudioRequests() { return TheAudio().requests; }

void HeadlessSetAudioAvailable(bool available) { TheAudio().available = available; }
void HeadlessSetAudioDevices(std::vector<std::string> names) { TheAudio().devices = std::move(names); }
void HeadlessSetAudioFormat(int rate, int channels) { TheAudio().next = {rate, channels, 512}; }
bool HeadlessAudioOpen() { return TheOutput().open; }
bool HeadlessAudioResting() { return TheOutput().resting; }
const std::vector<HeadlessAudioStart>& HeadlessAudioStarts() { return TheAudio().starts; }

void HeadlessCaptureAudio(bool capture) {
  HostUpdateAudio();
  TheAudio().capture = capture;
}

const std::vector<float>& HeadlessCapturedAudio() {
  HostUpdateAudio();
  return TheAudio().captured;
}

void HeadlessResetAudio() {
  HostUpdateAudio();
  TheAudio() = Audio();
  // Whatever is open plays on from the clock's present, which may have been set back.
  TheOutput().since = HostClockCount();
  TheOutput().pulled = 0;
}
