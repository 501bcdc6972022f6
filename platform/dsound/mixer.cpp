// The software mixer: voices are summed frame by frame into the host's output,
// linearly interpolated from their rate to the output's, and clipped to -1..1.
// While every program using it is in the background and nothing it plays is heard, the
// output rests (nothing wakes for sound) and the voices move on by the host's clock,
// as they would on a sound card, until something heard plays or a program comes back.
#include "platform/dsound/mixer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/host_audio.h"

namespace {
struct Mixer {
  std::mutex lock;
  std::vector<MixerVoice*> voices;
  int rate = 0;  // the output's, as it last pulled
  // Changed on the program's side only, under the lock.
  bool resting = false;
  uint64_t restSince = 0;   // the clock's count when the output came to rest
  uint64_t restFrames = 0;  // output frames the voices moved on by since
  // The program's side only (never touched while the host pulls).
  int opens = 0;
  int away = 0;  // of the opens, those whose program is in the background
  std::string device;
};

Mixer& TheMixer() {
  static Mixer mixer;
  return mixer;
}

uint8_t Silence(const MixerVoice& voice) { return voice.bits == 8 ? 0x80 : 0; }

// One sample of a frame, in -1..1.
float Sample(const MixerVoice& voice, uint64_t frame, int channel) {
  const uint8_t* at = voice.data.get() + frame * voice.blockAlign;
  // Eight-bit samples are unsigned with silence at 128, so 0 gives -1 and 192 gives 0.5.
  if (voice.bits == 8) return (static_cast<int>(at[channel]) - 128) / 128.0f;
  // Sixteen-bit samples are signed, low byte first: the bytes 00 and 40 (hex) make 16384, which
  // gives 0.5.
  const int16_t value = static_cast<int16_t>(at[channel * 2] | at[channel * 2 + 1] << 8);
  return value / 32768.0f;
}

// How far a voice moves in one frame of the output, 32.32 fixed point.
uint64_t Step(const MixerVoice& voice, int rate) {
  return (static_cast<uint64_t>(voice.rate) << 32) / static_cast<uint64_t>(rate);
}

// Moves a voice on by frames of the output without taking its samples, as if they
// were heard, to its end at most, where it stops. A long rest is taken in spans of a
// few minutes, so the sums stay within 64 bits.
void MoveOn(MixerVoice& voice, uint64_t frames, int rate) {
  constexpr uint64_t kSpan = uint64_t{1} << 24;
  const uint64_t end = static_cast<uint64_t>(voice.bytes / voice.blockAlign) << 32;
  const uint64_t step = Step(voice, rate);
  while (frames > 0 && voice.playing && end > 0) {
    const uint64_t span = std::min(frames, kSpan);
    frames -= span;
    voice.position += span * step;
    if (voice.position < end) continue;
    voice.playing = false;
    voice.position = 0;
  }
}

void MixVoice(MixerVoice& voice, float* out, int frames, const HostAudioFormat& format) {
  if (voice.muted || !voice.data) return MoveOn(voice, static_cast<uint64_t>(frames), format.rate);
  const uint64_t count = voice.bytes / voice.blockAlign;
  const uint64_t end = count << 32;
  const uint64_t step = Step(voice, format.rate);
  for (int i = 0; i < frames && voice.position < end; ++i) {
    const uint64_t frame = voice.position >> 32;
    const float fraction = static_cast<float>(voice.position & 0xFFFFFFFFu) / 4294967296.0f;
    // The last frame is held rather than faded.
    const uint64_t next = frame + 1 < count ? frame + 1 : frame;
    float mixed[2] = {0.0f, 0.0f};
    for (int c = 0; c < voice.channels; ++c) {
      const float a = Sample(voice, frame, c);
      mixed[c] = a + (Sample(voice, next, c) - a) * fraction;
    }
    float* to = out + static_cast<size_t>(i) * format.channels;
    if (format.channels == 1) {
      to[0] += voice.channels == 1 ? mixed[0] : (mixed[0] + mixed[1]) * 0.5f;
    } else {
      to[0] += mixed[0];
      to[1] += voice.channels == 1 ? mixed[0] : mixed[1];
    }
    voice.position += step;
  }
  if (voice.position >= end) {
    voice.playing = false;
    voice.position = 0;
  }
}

bool Render(float* out, int frames, const HostAudioFormat& format, void*) {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> guard(m.lock);
  m.rate = format.rate;
  bool playing = false;
  for (MixerVoice* voice : m.voices) {
    if (voice->playing) MixVoice(*voice, out, frames, format);
    playing = playing || voice->playing;
  }
  const size_t samples = static_cast<size_t>(frames) * format.channels;
  for (size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  return playing;
}

// While the output rests, the voices move on to the clock's present (under the lock).
void CatchUp(Mixer& m) {
  if (!m.resting) return;
  const uint64_t now = HostClockCount();
  if (now < m.restSince) {
    // The clock was set back (a test started afresh): rest on from the new present.
    m.restSince = now;
    m.restFrames = 0;
    return;
  }
  const uint64_t elapsed = now - m.restSince;
  const uint64_t frequency = HostClockFrequency();
  const uint64_t rate = static_cast<uint64_t>(m.rate);
  const uint64_t due = elapsed / frequency * rate + elapsed % frequency * rate / frequency;
  for (MixerVoice* voice : m.voices)
    if (voice->playing) MoveOn(*voice, due - m.restFrames, m.rate);
  m.restFrames = due;
}

// The output is at rest from the clock's present on (under the lock).
void StartRest(Mixer& m) {
  m.resting = true;
  m.restSince = HostClockCount();
  m.restFrames = 0;
}

bool Heard(const Mixer& m) {
  for (const MixerVoice* voice : m.voices)
    if (voice->playing && !voice->muted) return true;
  return false;
}

// Brings the output to rest, or back from it, as what plays and the programs' focus
// now ask (the program's side, without the lock: the host waits for its pulling to end).
void Settle() {
  Mixer& m = TheMixer();
  std::unique_lock<std::mutex> guard(m.lock);
  const bool rest = m.opens > 0 && m.away == m.opens && !Heard(m);
  if (rest == m.resting) return;
  if (rest) {
    guard.unlock();
    HostUpdateAudio();
    if (!HostRestAudio(true)) return;
    guard.lock();
    return StartRest(m);
  }
  CatchUp(m);
  m.resting = false;
  guard.unlock();
  if (HostRestAudio(false)) return;
  // The device cannot be had again: the voices go on moving by the clock, and the
  // next change tries again.
  guard.lock();
  StartRest(m);
}

// Every change waits for the output to have played what came before it, and may bring
// the output to rest or back once it is made.
class Change {
 public:
  Change() {
    HostUpdateAudio();
    guard_ = std::unique_lock<std::mutex>(TheMixer().lock);
    CatchUp(TheMixer());
  }
  ~Change() {
    guard_.unlock();
    Settle();
  }

 private:
  std::unique_lock<std::mutex> guard_;
};
}  // namespace

bool MixerOpen(const char* device, bool* busy) {
  Mixer& m = TheMixer();
  const std::string name = device ? device : "";
  *busy = false;
  if (m.opens > 0) {
    if (name != m.device) {
      *busy = true;
      return false;
    }
    ++m.opens;
    Settle();
    return true;
  }
  HostAudioFormat format;
  if (!HostOpenAudio(device, Render, nullptr, &format)) return false;
  m.rate = format.rate;
  m.device = name;
  m.opens = 1;
  return true;
}

void MixerClose(bool away) {
  Mixer& m = TheMixer();
  if (m.opens == 0) return;
  if (away) --m.away;
  if (--m.opens > 0) return Settle();
  HostCloseAudio();
  std::lock_guard<std::mutex> guard(m.lock);
  m.resting = false;
}

void MixerSetAway(bool away) {
  TheMixer().away += away ? 1 : -1;
  Settle();
}

MixerVoice* MixerAddVoice(const WAVEFORMATEX& format, uint32_t bytes) {
  MixerVoice* voice = new (std::nothrow) MixerVoice;
  if (!voice) return nullptr;
  voice->rate = static_cast<int>(format.nSamplesPerSec);
  voice->channels = format.nChannels;
  voice->bits = format.wBitsPerSample;
  voice->blockAlign = format.nBlockAlign;
  voice->bytes = bytes;
  Change change;
  TheMixer().voices.push_back(voice);
  return voice;
}

void MixerRemoveVoice(MixerVoice* voice) {
  {
    Change change;
    auto& voices = TheMixer().voices;
    voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end());
  }
  delete voice;
}

bool MixerPlay(MixerVoice* voice) {
  Change change;
  if (voice->playing) return false;
  voice->playing = true;
  return true;
}

void MixerStop(MixerVoice* voice) {
  Change change;
  voice->playing = false;
}

void MixerSetMuted(MixerVoice* voice, bool muted) {
  Change change;
  voice->muted = muted;
}

bool MixerIsPlaying(MixerVoice* voice) {
  Change change;
  return voice->playing;
}

uint32_t MixerPosition(MixerVoice* voice) {
  Change change;
  return static_cast<uint32_t>(voice->position >> 32) * voice->blockAlign;
}

void MixerRead(MixerVoice* voice, uint32_t offset, void* to, uint32_t count) {
  Change change;
  if (voice->data) std::memcpy(to, voice->data.get() + offset, count);
  else std::memset(to, Silence(*voice), count);
}

bool MixerReserve(MixerVoice* voice) {
  if (voice->data) return true;
  // Silenced outside the lock, so that the output is not held up meanwhile.
  std::unique_ptr<uint8_t[]> samples(new (std::nothrow) uint8_t[voice->bytes]);
  if (!samples) return false;
  std::memset(samples.get(), Silence(*voice), voice->bytes);
  Change change;
  voice->data = std::move(samples);
  return true;
}

void MixerWrite(MixerVoice* voice, uint32_t offset, const void* from, uint32_t count) {
  Change change;
  std::memcpy(voice->data.get() + offset, from, count);
}

bool MixerTake(MixerVoice* voice, std::unique_ptr<uint8_t[]>& samples, uint32_t length, uint32_t written) {
  if (voice->data || length != voice->bytes) return false;
  std::memset(samples.get() + written, Silence(*voice), voice->bytes - written);
  Change change;
  voice->data = std::move(samples);
  return true;
}
