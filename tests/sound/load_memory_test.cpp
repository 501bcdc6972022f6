// What a sound effect holds while it loads: the file's samples and its sound buffer,
// never a third copy. The array allocation functions of this test program are replaced
// so that it can count the bytes they hold at their peak.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "sound/sound_effect.h"
#include "tests/support/riff_file.h"
#include "tests/support/sound_fixture.h"

namespace {
// Each block keeps its size in front of it, so that the plain delete can count it off.
constexpr size_t kHeader = alignof(std::max_align_t);
size_t gHeld = 0;
size_t gPeak = 0;

void* Allocate(size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
  if (!block) return nullptr;
  *reinterpret_cast<size_t*>(block) = size;
  gHeld += size;
  if (gHeld > gPeak) gPeak = gHeld;
  return block + kHeader;
}

void Free(void* p) {
  if (!p) return;
  unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
  gHeld -= *reinterpret_cast<size_t*>(block);
  std::free(block);
}
}  // namespace

void* operator new[](size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

TEST_F(SoundTest, AnEffectHoldsNoMoreThanItsFilesSamplesAndItsBufferWhileItLoads) {
  OpenSound();
  constexpr size_t kSamples = 1 << 20;
  // Samples that are never silence, so that the buffer must hold them all.
  TempFile file(Riff("WAVE", Chunk("fmt ", WaveFormat(1, 1, 11025, 8)) + Chunk("data", Samples(kSamples, 0x41))));
  SoundEffect effect;
  const size_t before = gHeld;
  gPeak = gHeld;
  ASSERT_EQ(effect.Load(file.path(), 0, sound), 1);
  // Two copies, and a little for the file's reading buffer and the like.
  EXPECT_LE(gPeak - before, 2 * kSamples + 64 * 1024);
  EXPECT_GE(gHeld - before, kSamples) << "the buffer holds the samples";
  EXPECT_LT(gHeld - before, kSamples + 64 * 1024) << "and nothing more stays behind";

  LPVOID first = nullptr;
  DWORD firstBytes = 0;
  ASSERT_EQ(effect.buffer->Lock(0, 0, &first, &firstBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  ASSERT_EQ(firstBytes, kSamples);
  EXPECT_EQ(std::string(static_cast<const char*>(first), firstBytes), Samples(kSamples, 0x41));
  EXPECT_EQ(effect.buffer->Unlock(first, 0, nullptr, 0), DS_OK);
}
