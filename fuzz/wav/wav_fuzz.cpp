// The WAV reader: any bytes as a sound effect's file, loaded into a buffer of a
// DirectSound object on the headless host and played a little; and the same bytes
// walked as a RIFF chunk tree with the multimedia file functions.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "platform/host/headless/headless.h"
#include "sound/sound_effect.h"
#include "tests/support/plain_window.h"

namespace {
LPDIRECTSOUND Sound() {
  static LPDIRECTSOUND sound = [] {
    HWND window = MakePlainWindow("WAVFUZZ", "", 8, 8);
    LPDIRECTSOUND made = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &made, nullptr)) || FAILED(made->SetCooperativeLevel(window, DSSCL_NORMAL)))
      __builtin_trap();
    return made;
  }();
  return sound;
}

// Every chunk inside every form and list, a few levels deep, read to its end.
void Walk(HMMIO file, const MMCKINFO* parent, int depth) {
  MMCKINFO chunk = {};
  for (int count = 0; count < 64 && mmioDescend(file, &chunk, parent, 0) == MMSYSERR_NOERROR; ++count) {
    if ((chunk.ckid == FOURCC_RIFF || chunk.ckid == FOURCC_LIST) && depth < 4) {
      Walk(file, &chunk, depth + 1);
    } else {
      char bytes[256];
      while (mmioRead(file, bytes, sizeof bytes) > 0 &&
             mmioSeek(file, 0, SEEK_CUR) < static_cast<LONG>(chunk.dwDataOffset + chunk.cksize)) {
      }
    }
    if (mmioAscend(file, &chunk, 0) != MMSYSERR_NOERROR) return;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader takes a file by name: the bytes become a file in memory.
  const int fd = memfd_create("wav", 0);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  std::string path = "/proc/self/fd/" + std::to_string(fd);

  SoundEffect effect;
  if (effect.Load(path.c_str(), 0, Sound()) && effect.buffer) {
    effect.Play();
    HeadlessAdvanceMicroseconds(5'000);
    DWORD status;
    effect.buffer->GetStatus(&status);
  }

  if (HMMIO file = mmioOpenA(path.data(), nullptr, MMIO_READ | MMIO_ALLOCBUF)) {
    Walk(file, nullptr, 0);
    mmioClose(file, 0);
  }
  close(fd);
  return 0;
}
