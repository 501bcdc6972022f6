// A sample block, or a sound buffer's memory, that cannot be allocated: the array
// allocation functions of this test program are replaced so that one chosen size can be
// made to fail.
#include <cstdlib>
#include <new>

#include "sound/sound_effect.h"
#include "tests/support/riff_file.h"
#include "tests/support/sound_fixture.h"

namespace {
size_t gFailingSize = 0;  // 0: every allocation succeeds

void* Allocate(size_t size) { return std::malloc(size ? size : 1); }
}  // namespace

void* operator new[](size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return size == gFailingSize ? nullptr : Allocate(size);
}
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST_F(SoundTest, ASampleBlockThatCannotBeAllocatedMakesLoadFail) {
  OpenSound();
  TempFile file(Riff("WAVE", Chunk("fmt ", WaveFormat(1, 1, 11025, 8)) + Chunk("data", std::string(3001, 'x'))));
  SoundEffect effect;
  gFailingSize = 3001;
  EXPECT_EQ(effect.Load(file.path(), 0, sound), 0);
  gFailingSize = 0;
  EXPECT_EQ(effect.loaded, 0);
  EXPECT_EQ(effect.buffer, nullptr);
  EXPECT_STREQ(effect.problem, "there is no memory for its samples");
  // The file was closed and nothing else went wrong: the same file loads once there is memory.
  EXPECT_EQ(effect.Load(file.path(), 0, sound), 1);
  EXPECT_EQ(effect.dataSize, 3001u);
  EXPECT_EQ(effect.problem, nullptr) << "a load that worked has nothing to say";
}

TEST_F(SoundTest, APartLockOfABufferWhoseMemoryCannotBeHadFailsAndLeavesItSilent) {
  OpenSound();
  LPDIRECTSOUNDBUFFER buffer = Created(5003);
  ASSERT_NE(buffer, nullptr);
  LPVOID first = nullptr;
  DWORD firstBytes = 0;
  // A buffer never written has no memory yet: a lock of part of it needs all of it.
  gFailingSize = 5003;
  EXPECT_EQ(buffer->Lock(10, 100, &first, &firstBytes, nullptr, nullptr, 0), DSERR_OUTOFMEMORY);
  gFailingSize = 0;
  ASSERT_EQ(buffer->Lock(10, 100, &first, &firstBytes, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(std::string(static_cast<const char*>(first), firstBytes), std::string(100, '\x80'));
  EXPECT_EQ(buffer->Unlock(first, 0, nullptr, 0), DS_OK);
  buffer->Release();
}
