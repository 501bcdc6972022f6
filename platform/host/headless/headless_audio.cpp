// The headless sound output: the frames due by the virtual clock are pulled from the
// mixer whenever the layer brings the output up to date, so what plays, when it starts
// and when it ends follow the virtual clock exactly. At rest nothing is pulled. Its
// sound server can be taken away and given back, as a desktop's can: while the output
// is lost the frames are pulled all the same and go nowhere, and the host opens the
// output again by itself, as the SDL host does, when its events are read.
#include "platform/host/headless/headless_audio.h"

#include <algorithm>

#include "platform/host/headless/headless.h"
#include "platform/host/host_audio_loss.h"

namespace {
struct Audio {
  bool available = true;
  std::vector<std::string> devices{"Headless audio"};
  HostAudioFormat next{44100, 2, 512};
  std::vector<HeadlessAudioStart> starts;
  bool capture = false;
  std::vector<float> captured;
  bool serverRunning = true;
};

struct Output {
  bool open = false;
  bool resting = false;
  HostAudioFormat format;
  HostAudioRender render = nullptr;
  void* context = nullptr;
  uint64_t since = 0;   // the clock's count when pulling began
  uint64_t pulled = 0;  // frames pulled since then
  std::vector<float> scratch;
  bool stillPlaying = false;  // what the latest pull said
  bool lost = false;          // its server went away: what is pulled is heard nowhere
  std::string device;         // the name it was opened with, empty for the default device
  HostAudioLoss loss;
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
  if (!TheAudio().available || !TheAudio().serverRunning || TheOutput().open || !render) return false;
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
  o.device = device ? device : "";
  o.since = HostClockCount();
  if (format) *format = o.format;
  return true;
}

void HostCloseAudio() {
  HostUpdateAudio();
  TheOutput() = Output();
}

namespace {
// Pulling starts again from the present.
void PullFromNow(Output& o) {
  o.since = HostClockCount();
  o.pulled = 0;
}

void ReopenIfServerRuns(Output& o) {
  if (!TheAudio().serverRunning) return;
  HostUpdateAudio();
  o.lost = false;
  o.loss.Reopened();
  PullFromNow(o);
}
}  // namespace

bool HostRestAudio(bool rest) {
  Output& o = TheOutput();
  if (!o.open) return false;
  HostUpdateAudio();
  o.resting = rest;
  PullFromNow(o);
  if (!rest && o.lost) ReopenIfServerRuns(o);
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
    if (TheAudio().capture && !o.lost)
      TheAudio().captured.insert(TheAudio().captured.end(), o.scratch.begin(), o.scratch.end());
    o.pulled += frames;
  }
  if (!o.lost) o.loss.Played(o.pulled, o.format.rate);
}

bool HeadlessAudioStillPlaying() { return TheOutput().stillPlaying; }

void HeadlessSetAudioServerRunning(bool running) {
  Output& o = TheOutput();
  HostUpdateAudio();
  TheAudio().serverRunning = running;
  if (running || !o.open || o.lost) return;
  o.lost = true;
  o.loss.Lose(o.device);
}

bool HeadlessAudioLost() { return TheOutput().lost; }

void HeadlessWatchAudio() {
  Output& o = TheOutput();
  if (!o.open || o.resting) return;
  // The output plays on as the clock moves, as a device would, whether or not the layer
  // changes what plays.
  if (!o.lost) return HostUpdateAudio();
  if (o.loss.TryAgain()) ReopenIfServerRuns(o);
}

void HostAudioStarted(const void* tag) { TheAudio().starts.push_back({tag, HostClockCount()}); }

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
  TheOutput().lost = false;
  TheOutput().loss = HostAudioLoss();
}
