// The software mixer: voices are summed frame by frame into the host's output,
// linearly interpolated from their rate to the output's, and clipped to -1..1.
#include "platform/dsound/mixer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/host/host_audio.h"

namespace {
// The lock guards the list and the state of each voice in it: Render holds it for a whole block,
// the program's calls through Change.
struct Mixer {
  std::mutex lock;
  std::vector<MixerVoice*> voices;
  // The program's side only (never touched while the host pulls).
  int opens = 0;
  std::string device;
};

Mixer& M() {
  static Mixer mixer;
  return mixer;
}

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

// Positions are fixed point: the frame in the upper 32 bits, the fraction of a frame in the lower
// 32. A 22050 Hz voice on a 44100 Hz output has a step of 0x80000000, half a frame for each output
// frame.
void MixVoice(MixerVoice& voice, float* out, int frames, const HostAudioFormat& format) {
  const uint64_t count = voice.bytes / voice.blockAlign;
  const uint64_t end = count << 32;
  const uint64_t step = (static_cast<uint64_t>(voice.rate) << 32) / static_cast<uint64_t>(format.rate);
  for (int i = 0; i < frames; ++i) {
    if (voice.position >= end) {
      if (!voice.looping || count == 0) break;
      // The remainder keeps the overshoot, so a loop does not drift: in a voice of 100 frames,
      // position 100.5 becomes 0.5. The count test above keeps this from dividing by zero.
      voice.position %= end;
    }
    if (voice.muted) {
      voice.position += step;
      continue;
    }
    const uint64_t frame = voice.position >> 32;
    const float fraction = static_cast<float>(voice.position & 0xFFFFFFFFu) / 4294967296.0f;
    // The last frame is held rather than faded, unless the voice goes round to its start.
    const uint64_t next = frame + 1 < count ? frame + 1 : voice.looping ? 0 : frame;
    float mixed[2] = {0.0f, 0.0f};
    for (int c = 0; c < voice.channels; ++c) {
      const float a = Sample(voice, frame, c);
      // With a at 0.2, the next sample at 0.6 and a fraction of 0.25, this gives 0.3.
      mixed[c] = a + (Sample(voice, next, c) - a) * fraction;
    }
    float* to = out + static_cast<size_t>(i) * format.channels;
    // One output channel takes the average of a stereo voice; otherwise a mono voice goes equally
    // to the first two channels.
    if (format.channels == 1) {
      to[0] += voice.channels == 1 ? mixed[0] : (mixed[0] + mixed[1]) * 0.5f;
    } else {
      to[0] += mixed[0];
      to[1] += voice.channels == 1 ? mixed[0] : mixed[1];
    }
    voice.position += step;
  }
  // Checked after the loop too, so a voice that ends exactly with the block stops now, and its
  // next Play starts from the beginning.
  if (voice.position >= end && !voice.looping) {
    voice.playing = false;
    voice.position = 0;
  }
}

// Voices are added to what out already holds, as nothing here clears it.
void Render(float* out, int frames, const HostAudioFormat& format, void*) {
  Mixer& m = M();
  std::lock_guard<std::mutex> guard(m.lock);
  for (MixerVoice* voice : m.voices)
    if (voice->playing) MixVoice(*voice, out, frames, format);
  const size_t samples = static_cast<size_t>(frames) * format.channels;
  // Clipping waits for the full sum: 0.8 + 0.7 - 0.6 comes out whole as 0.9, though its first two
  // terms exceed 1.
  for (size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Every change waits for the output to have played what came before it.
std::unique_lock<std::mutex> Change() {
  // Done before taking the lock, which is not recursive: Render needs it too.
  HostUpdateAudio();
  return std::unique_lock<std::mutex>(M().lock);
}
}  // namespace

bool MixerOpen(const char* device, bool* busy) {
  Mixer& m = M();
  const std::string name = device ? device : "";
  *busy = false;
  if (m.opens > 0) {
    // There is one output for all openers, so a second open succeeds only for the same device
    // name.
    if (name != m.device) {
      *busy = true;
      return false;
    }
    ++m.opens;
    return true;
  }
  HostAudioFormat format;
  if (!HostOpenAudio(device, Render, nullptr, &format)) return false;
  m.device = name;
  m.opens = 1;
  return true;
}

void MixerClose() {
  Mixer& m = M();
  if (m.opens > 0 && --m.opens == 0) HostCloseAudio();
}

MixerVoice* MixerAddVoice(const WAVEFORMATEX& format, uint32_t bytes) {
  MixerVoice* voice = new (std::nothrow) MixerVoice;
  if (!voice) return nullptr;
  voice->data.reset(new (std::nothrow) uint8_t[bytes]);
  if (!voice->data) {
    delete voice;
    return nullptr;
  }
  voice->rate = static_cast<int>(format.nSamplesPerSec);
  voice->channels = format.nChannels;
  voice->bits = format.wBitsPerSample;
  voice->blockAlign = format.nBlockAlign;
  voice->bytes = bytes;
  std::memset(voice->data.get(), voice->bits == 8 ? 0x80 : 0, bytes);
  // The voice joins the list only when complete, so Render cannot meet it half set up.
  auto guard = Change();
  M().voices.push_back(voice);
  return voice;
}

void MixerRemoveVoice(MixerVoice* voice) {
  {
    // Once the voice is off the list under the lock, Render can no longer reach it, and it can be
    // deleted after the lock is released.
    auto guard = Change();
    auto& voices = M().voices;
    voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end());
  }
  delete voice;
}

bool MixerPlay(MixerVoice* voice, bool looping) {
  auto guard = Change();
  voice->looping = looping;
  if (voice->playing) return false;
  voice->playing = true;
  return true;
}

void MixerStop(MixerVoice* voice) {
  auto guard = Change();
  voice->playing = false;
}

void MixerSetMuted(MixerVoice* voice, bool muted) {
  auto guard = Change();
  voice->muted = muted;
}

bool MixerIsPlaying(MixerVoice* voice, bool* looping) {
  auto guard = Change();
  *looping = voice->looping;
  return voice->playing;
}

uint32_t MixerPosition(MixerVoice* voice) {
  auto guard = Change();
  // Whole frames become bytes and the fraction is dropped: frame 10.5 at 4 bytes a frame gives 40.
  return static_cast<uint32_t>(voice->position >> 32) * voice->blockAlign;
}

// No bounds are checked here: the caller keeps offset plus count within the voice's bytes, as Lock
// does by splitting at the end.
void MixerRead(MixerVoice* voice, uint32_t offset, void* to, uint32_t count) {
  auto guard = Change();
  std::memcpy(to, voice->data.get() + offset, count);
}

void MixerWrite(MixerVoice* voice, uint32_t offset, const void* from, uint32_t count) {
  auto guard = Change();
  std::memcpy(voice->data.get() + offset, from, count);
}
