// The software mixer behind DirectSound: every buffer is a voice of PCM samples
// (8-bit unsigned or 16-bit signed, mono or stereo, any rate) mixed into the one host
// output, resampled to its rate. A voice plays from its position to its end and stops
// with its position back at the start; several voices sound together.
// The host's audio thread mixes while the program changes voices, so every call
// takes the mixer's lock and brings the output up to date first. While every open is
// away and no voice is heard, the host's output rests and the voices move on by the
// host's clock.
#pragma once
#include <cstdint>
#include <memory>

#include <mmsystem.h>

struct MixerVoice {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  uint32_t blockAlign = 0;
  uint32_t bytes = 0;
  // Null until the voice is first written: until then it is silence and costs nothing.
  // Set on the program's side only, under the mixer's lock.
  std::unique_ptr<uint8_t[]> data;
  // Guarded by the mixer's lock.
  bool playing = false;
  bool muted = false;     // plays on without being heard
  uint64_t position = 0;  // in frames, 32.32 fixed point
};

// Opens the host output on the first call (device null: the default one); the
// following calls share it. false with busy set when another device is open, false
// with busy clear when no output can be opened.
bool MixerOpen(const char* device, bool* busy);
// The last of the opens closes the host output; away: the closing open was away.
void MixerClose(bool away);
// An open's program went into the background (true) or came back (false); each open
// says each once.
void MixerSetAway(bool away);

// A silent voice of the given PCM format and size, or null when there is no memory.
// Its samples take memory only once they are written.
MixerVoice* MixerAddVoice(const WAVEFORMATEX& format, uint32_t bytes);
void MixerRemoveVoice(MixerVoice* voice);

// Starts the voice from its position; true when it was not playing before. A voice
// that plays already keeps playing where it is.
bool MixerPlay(MixerVoice* voice);
void MixerStop(MixerVoice* voice);
// A muted voice goes on playing, its position moving as if it were heard (also while
// the output rests).
void MixerSetMuted(MixerVoice* voice, bool muted);
bool MixerIsPlaying(MixerVoice* voice);
// The position in bytes: where the next samples will be taken from.
uint32_t MixerPosition(MixerVoice* voice);
void MixerRead(MixerVoice* voice, uint32_t offset, void* to, uint32_t count);
// Gives the voice memory of its own for its samples (silence), unless it has it already;
// false when there is no memory. MixerWrite needs it.
bool MixerReserve(MixerVoice* voice);
void MixerWrite(MixerVoice* voice, uint32_t offset, const void* from, uint32_t count);
// A voice never written takes samples of its whole size (length) as its memory, with no
// copy, the bytes from written on silenced; false, leaving samples alone, when the voice
// has memory already or length is not its size.
bool MixerTake(MixerVoice* voice, std::unique_ptr<uint8_t[]>& samples, uint32_t length, uint32_t written);
