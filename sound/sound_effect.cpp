// Sound effects: a WAV file read whole into one static software buffer at start-up,
// played once per request.
#include "sound/sound_effect.h"

#include <cstring>
#include <new>

LPDIRECTSOUND gDirectSound = nullptr;

namespace {
int CloseAndFail(HMMIO file, const char*& problem, const char* why) {
  mmioClose(file, 0);
  problem = why;
  return 0;
}

// The bytes from the position to the end of the file, leaving the position where it was.
DWORD BytesLeft(HMMIO file) {
  const LONG here = mmioSeek(file, 0, SEEK_CUR);
  const LONG end = mmioSeek(file, 0, SEEK_END);
  mmioSeek(file, here, SEEK_SET);
  return here >= 0 && end > here ? static_cast<DWORD>(end - here) : 0;
}
}  // namespace

SoundEffect::SoundEffect() : loaded(0), sampleRate(0), dataSize(0), buffer(nullptr), problem(nullptr) {}

SoundEffect::~SoundEffect() {
  if (buffer) buffer->Release();
  buffer = nullptr;
  loaded = 0;
  sampleRate = 0;
  dataSize = 0;
}

int SoundEffect::Load(const char* path, DWORD extraFlags, LPDIRECTSOUND soundObject) {
  HMMIO file = mmioOpenA(const_cast<LPSTR>(path), nullptr, MMIO_READ | MMIO_ALLOCBUF);
  if (!file) {
    problem = "it cannot be opened";
    return 0;
  }
  constexpr const char* kCutShort = "it is cut short";

  MMCKINFO parent = {};
  parent.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  if (mmioDescend(file, &parent, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR)
    return CloseAndFail(file, problem, "it is not a RIFF WAVE file");
  // The chunk that follows the form type is taken as the format, whatever its name.
  MMCKINFO child = {};
  if (mmioDescend(file, &child, &parent, 0) != MMSYSERR_NOERROR) return CloseAndFail(file, problem, kCutShort);
  WAVEFORMATEX fileFormat;
  if (mmioRead(file, reinterpret_cast<HPSTR>(&fileFormat), sizeof fileFormat) < static_cast<LONG>(sizeof fileFormat))
    return CloseAndFail(file, problem, kCutShort);
  if (fileFormat.wFormatTag != WAVE_FORMAT_PCM) return CloseAndFail(file, problem, "its samples are not PCM");
  if (mmioAscend(file, &child, 0) != MMSYSERR_NOERROR) return CloseAndFail(file, problem, kCutShort);
  child.ckid = mmioFOURCC('d', 'a', 't', 'a');
  if (mmioDescend(file, &child, &parent, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
    return CloseAndFail(file, problem, "it has no data chunk");

  // A data chunk may declare more than the file holds: only what is there is taken,
  // so nothing larger than the file is ever allocated, and anything a short read
  // leaves out stays silence.
  DWORD size = child.cksize;
  const DWORD present = BytesLeft(file);
  if (size > present) size = present;
  // No sound buffer holds more than DSBSIZE_MAX bytes: samples that could never play are not read.
  if (size > DSBSIZE_MAX) return CloseAndFail(file, problem, "it holds more than a sound buffer can");
  BYTE* samples = new (std::nothrow) BYTE[size];
  if (!samples) return CloseAndFail(file, problem, "there is no memory for its samples");
  std::memset(samples, 0x80, size);
  mmioRead(file, reinterpret_cast<HPSTR>(samples), static_cast<LONG>(size));
  mmioClose(file, 0);

  loaded = 1;
  sampleRate = fileFormat.nSamplesPerSec;
  dataSize = size;

  WAVEFORMATEX format = EffectBufferFormat();
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = extraFlags | DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE;
  desc.dwBufferBytes = dataSize;
  desc.lpwfxFormat = &format;
  problem = "the sound device made no buffer for it";
  if (FAILED(soundObject->CreateSoundBuffer(&desc, &buffer, nullptr))) {
    delete[] samples;
    return 0;
  }

  LPVOID first = nullptr;
  LPVOID second = nullptr;
  DWORD firstBytes = 0;
  DWORD secondBytes = 0;
  if (FAILED(buffer->Lock(0, dataSize, &first, &firstBytes, &second, &secondBytes, DSBLOCK_FROMWRITECURSOR))) {
    delete[] samples;
    return 0;
  }
  std::memcpy(first, samples, firstBytes);
  if (second) std::memcpy(second, samples + firstBytes, secondBytes);
  if (FAILED(buffer->Unlock(first, firstBytes, second, secondBytes))) {
    delete[] samples;
    return 0;
  }
  delete[] samples;
  problem = nullptr;
  return 1;
}

WAVEFORMATEX EffectBufferFormat() {
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = 11025;
  format.nAvgBytesPerSec = 11025;
  format.nBlockAlign = 1;
  format.wBitsPerSample = 8;
  format.cbSize = 0;
  return format;
}

void SoundEffect::Play() {
  // Neither rewound nor stopped first: a request while it sounds changes nothing.
  if (loaded == 1 && buffer) buffer->Play(0, 0, 0);
}
