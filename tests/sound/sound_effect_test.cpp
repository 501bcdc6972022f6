// Sound effects from WAV files made in the test: what loads, what is refused, what a
// damaged file yields, and the play rule the game relies on.
#include <algorithm>
#include <string>
#include <vector>

#include "sound/sound_effect.h"
#include "tests/support/not_a_file.h"
#include "tests/support/riff_file.h"
#include "tests/support/sound_fixture.h"

namespace {
// Wraps the chunks in a RIFF header with the form type WAVE, so a test spells out only the chunks
// it is about.
std::string Wave(const std::string& body) { return Riff("WAVE", body); }
std::string Format8Mono() { return Chunk("fmt ", WaveFormat(1, 1, 11025, 8)); }

// 8-bit samples that are never silence and tell their places apart.
std::string Ramp(size_t count) {
  std::string samples;
  // The values run from 0x81 to 0xE4 and repeat every 100 samples, so 0x80, the silence of 8-bit
  // sound, does not occur; Ramp(4) is 81 82 83 84. A shorter ramp is the beginning of a longer
  // one, which the tests of cut files rely on.
  for (size_t i = 0; i < count; ++i) samples += static_cast<char>(0x81 + i % 100);
  return samples;
}

// Opens the sound device before each test, so that the test bodies can load effects at once.
class SoundEffectTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    OpenSound();
  }
  // The buffer's bytes, read back through a lock.
  static std::string Contents(const SoundEffect& effect) {
    LPVOID first = nullptr, second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    // DSBLOCK_ENTIREBUFFER makes the lock disregard the byte count of 0. A lock from offset 0 does
    // not wrap round, so the first part holds the whole buffer and the second is left out of the
    // result.
    EXPECT_EQ(effect.buffer->Lock(0, 0, &first, &firstBytes, &second, &secondBytes, DSBLOCK_ENTIREBUFFER), DS_OK);
    // The bytes are copied before the unlock, after which the pointer may no longer be used.
    std::string bytes(static_cast<const char*>(first), firstBytes);
    // Both counts are 0 because nothing was written.
    EXPECT_EQ(effect.buffer->Unlock(first, 0, second, 0), DS_OK);
    return bytes;
  }
};
}  // namespace

TEST_F(SoundEffectTest, WaveFilesLoadOrAreRefusedAsTheirFormatSays) {
  struct Case {
    const char* what;
    std::string file;
    int result;
    DWORD sampleRate;
    std::string samples;            // what the buffer then holds
    const char* problem = nullptr;  // what a failed load says
  };
  const std::string ramp = Ramp(4000);
  // Four bytes are the least a sound buffer can have, so these rows also try the smallest effect
  // that loads.
  const std::string fourBytes = Ramp(4);
  // The rate and the samples are compared only for rows that load; in a refused row they have no
  // effect. The size expected is in bytes whatever the format: the 16-bit stereo row still expects
  // 4000.
  const std::vector<Case> cases = {
      {"11025 Hz 8-bit mono", Wave(Format8Mono() + Chunk("data", ramp)), 1, 11025, ramp},
      // Its bytes play as 11025 Hz 8-bit mono all the same.
      {"22050 Hz 16-bit stereo", Wave(Chunk("fmt ", WaveFormat(1, 2, 22050, 16)) + Chunk("data", ramp)), 1, 22050,
       ramp},
      {"an 18-byte format", Wave(Chunk("fmt ", WaveFormat(1, 1, 11025, 8) + Le16(0)) + Chunk("data", ramp)), 1, 11025,
       ramp},
      {"the data after other chunks",
       Wave(Format8Mono() + Chunk("fact", Le32(4000)) + List("INFO", Chunk("INAM", "boom")) + Chunk("data", ramp)), 1,
       11025, ramp},
      {"an odd-sized chunk before the data", Wave(Format8Mono() + Chunk("note", "odd") + Chunk("data", fourBytes)), 1,
       11025, fourBytes},
      {"format tag 2", Wave(Chunk("fmt ", WaveFormat(2, 1, 11025, 4)) + Chunk("data", ramp)), 0, 0, "",
       "its samples are not PCM"},
      // The chunk before the format is read as the format: its type's first bytes are the tag.
      {"a LIST chunk first", Wave(List("INFO", Chunk("INAM", "boom")) + Format8Mono() + Chunk("data", ramp)), 0, 0, "",
       "its samples are not PCM"},
      {"a LIST chunk first whose bytes begin with 1",
       Wave(List("INFO", WaveFormat(1, 1, 8000, 8)) + Format8Mono() + Chunk("data", fourBytes)), 1, 8000, fourBytes},
      {"no data chunk", Wave(Format8Mono() + Chunk("fact", Le32(4000))), 0, 0, "", "it has no data chunk"},
      {"no format chunk but data", Wave(Chunk("data", Ramp(10))), 0, 0, "", "it is cut short"},
      {"a format cut short", Wave(Chunk("fmt ", WaveFormat(1, 1, 11025, 8).substr(0, 10))), 0, 0, "",
       "it is cut short"},
      {"nothing after its form type", Riff("WAVE", ""), 0, 0, "", "it is cut short"},
      {"another form", Riff("AVI ", Format8Mono() + Chunk("data", ramp)), 0, 0, "", "it is not a RIFF WAVE file"},
      {"not a RIFF file", "ID3" + ramp, 0, 0, "", "it is not a RIFF WAVE file"},
      {"an empty file", "", 0, 0, "", "it is not a RIFF WAVE file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.file);
    // A new effect for each row, so that nothing an earlier load set can satisfy the checks.
    SoundEffect effect;
    EXPECT_EQ(effect.Load(file.path(), 0, sound), c.result);
    EXPECT_EQ(effect.loaded, c.result);
    // A row that loads has a null problem, and EXPECT_STREQ takes null as equal only to null:
    // success must leave no message.
    EXPECT_STREQ(effect.problem, c.problem);
    if (c.result) {
      EXPECT_EQ(effect.sampleRate, c.sampleRate);
      EXPECT_EQ(effect.dataSize, c.samples.size());
      // Contents locks through this pointer, so the test has to stop here if it is null.
      ASSERT_NE(effect.buffer, nullptr);
      EXPECT_EQ(Contents(effect), c.samples);
    } else {
      EXPECT_EQ(effect.buffer, nullptr);
      EXPECT_EQ(effect.dataSize, 0u);
    }
  }
}

TEST_F(SoundEffectTest, AMissingFileLeavesTheEffectEmpty) {
  SoundEffect effect;
  EXPECT_EQ(effect.Load("resource/no_such_sound.wav", 0, sound), 0);
  EXPECT_EQ(effect.loaded, 0);
  EXPECT_STREQ(effect.problem, "it cannot be opened");
  EXPECT_EQ(effect.buffer, nullptr);
  // Playing an effect without a buffer must be harmless, and the host must see no start.
  effect.Play();
  EXPECT_TRUE(HeadlessAudioStarts().empty());
}

TEST_F(SoundEffectTest, ADataChunkLongerThanTheFileLoadsWhatIsThereAndNoMore) {
  struct Case {
    const char* what;
    uint32_t declared;
  };
  const std::string present = Ramp(1000);
  // Far more than the file, and the most a chunk can declare: neither is allocated.
  for (const Case& c : {Case{"4000 declared", 4000}, Case{"4 GB declared", 0xFFFFFFFFu}}) {
    SCOPED_TRACE(c.what);
    // The chunk's header declares c.declared bytes while only 1000 follow it.
    TempFile file(Wave(Format8Mono() + Chunk("data", present, c.declared)));
    SoundEffect effect;
    EXPECT_EQ(effect.Load(file.path(), 0, sound), 1);
    EXPECT_EQ(effect.dataSize, 1000u);
    ASSERT_NE(effect.buffer, nullptr);
    EXPECT_EQ(Contents(effect), present);
  }
}

TEST_F(SoundEffectTest, SamplesNoSoundBufferCanHoldAreNeitherReadNorKept) {
  // Sparse files: their data chunks run to the end, past what a sound buffer may hold.
  const std::string path = testing::TempDir() + "gorvix_huge_" + std::to_string(getpid()) + ".wav";
  // One byte past the limit, 1 GB, and a size that makes the largest file a signed 32-bit offset
  // can reach: the headers take 12 + 24 + 8 = 44 bytes, and 44 + 2^31 - 45 is 2^31 - 1.
  for (const int64_t data : {int64_t{DSBSIZE_MAX} + 1, int64_t{1} << 30, (int64_t{1} << 31) - 45}) {
    SCOPED_TRACE(data);
    // The data chunk's header is written by hand, as its samples exist only as the sparse file's
    // length. The declared size is true, so the refusal is due to the size and not to a cut file.
    const std::string start = Wave(Format8Mono() + "data" + Le32(static_cast<uint32_t>(data)));
    ASSERT_TRUE(WriteSparseFile(path, start, static_cast<int64_t>(start.size()) + data));
    SoundEffect effect;
    EXPECT_EQ(effect.Load(path.c_str(), 0, sound), 0);
    EXPECT_EQ(effect.loaded, 0) << "the samples were read";
    EXPECT_EQ(effect.buffer, nullptr);
    EXPECT_STREQ(effect.problem, "it holds more than a sound buffer can");
  }
  std::remove(path.c_str());
}

TEST_F(SoundEffectTest, AFileCutInsideItsDataPlaysTheSamplesItHas) {
  const std::string whole = Wave(Format8Mono() + Chunk("data", Ramp(4000)));
  // The data chunk comes last, so the cut takes samples only: 4000 - 1500 leaves 2500, while the
  // header still declares 4000.
  TempFile file(whole.substr(0, whole.size() - 1500));
  SoundEffect effect;
  EXPECT_EQ(effect.Load(file.path(), 0, sound), 1);
  EXPECT_EQ(effect.dataSize, 2500u);
  ASSERT_NE(effect.buffer, nullptr);
  EXPECT_EQ(Contents(effect), Ramp(2500));
}

TEST_F(SoundEffectTest, ABufferThatCannotBeMadeLeavesTheSamplesReadButNothingToPlay) {
  // Three bytes are less than the smallest sound buffer.
  TempFile file(Wave(Format8Mono() + Chunk("data", "abc")));
  SoundEffect effect;
  EXPECT_EQ(effect.Load(file.path(), 0, sound), 0);
  // Here loaded and Load's result differ: loaded tells that the samples were read, the result that
  // there is something to play.
  EXPECT_EQ(effect.loaded, 1);
  EXPECT_EQ(effect.dataSize, 3u);
  EXPECT_EQ(effect.buffer, nullptr);
  EXPECT_STREQ(effect.problem, "the sound device made no buffer for it");
  effect.Play();
  EXPECT_TRUE(HeadlessAudioStarts().empty());
  // Extra flags go to the buffer: ones the device cannot honour fail the same way.
  TempFile good(Wave(Format8Mono() + Chunk("data", Ramp(100))));
  SoundEffect hardware;
  EXPECT_EQ(hardware.Load(good.path(), DSBCAPS_CTRL3D, sound), 0);
  EXPECT_EQ(hardware.buffer, nullptr);
  SoundEffect withVolume;
  // A flag the device does honour loads from the same file, so the failure above came from the
  // flag asked for and not from passing one.
  EXPECT_EQ(withVolume.Load(good.path(), DSBCAPS_CTRLVOLUME, sound), 1);
}

TEST_F(SoundEffectTest, PlayWhileItSoundsDoesNotRestartItAndAfterItsEndPlaysItAgain) {
  TempFile file(Wave(Format8Mono() + Chunk("data", Ramp(4000))));  // 362.8 ms
  SoundEffect effect;
  ASSERT_EQ(effect.Load(file.path(), 0, sound), 1);
  effect.Play();
  // At 300 ms the effect has 62.8 ms left, so the next two requests come while it sounds.
  HeadlessAdvanceMicroseconds(300'000);
  effect.Play();
  effect.Play();
  // The clock is now at 400 ms. The first play ended at 362.8 ms; one restarted at 300 ms would
  // last until 662.8 ms.
  HeadlessAdvanceMicroseconds(100'000);
  // Had either request restarted it, it would still be sounding.
  EXPECT_FALSE(Playing(effect.buffer));
  effect.Play();
  EXPECT_TRUE(Playing(effect.buffer));
  const auto& starts = HeadlessAudioStarts();
  // The two requests made while it sounded left no start behind.
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].at, 0u);
  // Starts are stamped in clock counts, so the 400 000 microseconds are multiplied by the counts
  // in one microsecond.
  EXPECT_EQ(starts[1].at, 400'000u * (kHeadlessClockFrequency / 1'000'000));
  EXPECT_EQ(starts[1].buffer, effect.buffer);
}

TEST_F(SoundEffectTest, DifferentEffectsSoundTogether) {
  HeadlessCaptureAudio(true);
  TempFile quiet(Wave(Format8Mono() + Chunk("data", std::string(2000, static_cast<char>(0x90)))));
  TempFile loud(Wave(Format8Mono() + Chunk("data", std::string(2000, static_cast<char>(0xA0)))));
  SoundEffect first, second;
  ASSERT_EQ(first.Load(quiet.path(), 0, sound), 1);
  ASSERT_EQ(second.Load(loud.path(), 0, sound), 1);
  first.Play();
  second.Play();
  HeadlessAdvanceMicroseconds(10'000);
  // A sample's level is its distance from 0x80 over 128: 16/128 + 32/128 = 0.125 + 0.25 = 0.375,
  // so both effects are in the mix at full strength.
  EXPECT_FLOAT_EQ(HeadlessCapturedAudio()[0], 0.375f);
}

// The game's sound follows its window: an effect played while another window has the
// focus is not heard.
TEST_F(SoundEffectTest, AnEffectIsHeardOnlyWhileTheGamesWindowHasTheFocus) {
  TempFile file(Wave(Format8Mono() + Chunk("data", std::string(2000, static_cast<char>(0xA0)))));
  SoundEffect effect;
  ASSERT_EQ(effect.Load(file.path(), 0, sound), 1);
  HeadlessCaptureAudio(true);
  const HostWindow host = WindowHost(window);
  for (const bool focused : {false, true}) {
    SCOPED_TRACE(focused ? "with the focus" : "away");
    HeadlessSetFocus(host, focused);
    // The focus change is delivered as an event, so the events are pumped before the effect plays.
    HostPumpEvents();
    // The capture goes on growing through both rounds; each round looks only at what was added
    // after this point.
    const size_t start = HeadlessCapturedAudio().size();
    effect.Play();
    HeadlessAdvanceMicroseconds(50'000);
    const std::vector<float> heard(HeadlessCapturedAudio().begin() + static_cast<long>(start),
                                   HeadlessCapturedAudio().end());
    const bool sounded = std::any_of(heard.begin(), heard.end(), [](float v) { return v != 0.0f; });
    EXPECT_EQ(sounded, focused);
    // The 2000 samples last about 181 ms. With the 50 ms above this makes 250 ms, so the effect
    // has ended before the next round, where a play during its sound would be ignored.
    HeadlessAdvanceMicroseconds(200'000);
  }
}

// A plain TEST, without the fixture that opens the sound device: these effects were never loaded.
TEST(SoundEffect, WithSoundOffEveryPlayDoesNothing) {
  HeadlessReset();
  SoundEffect hit, point, missile;
  for (SoundEffect* effect : {&hit, &point, &missile}) {
    effect->Play();
    EXPECT_EQ(effect->loaded, 0);
    EXPECT_EQ(effect->buffer, nullptr);
  }
  EXPECT_TRUE(HeadlessAudioStarts().empty());
  // Playing must not open the audio output by itself either.
  EXPECT_FALSE(HeadlessAudioOpen());
}

TEST_F(SoundEffectTest, DestroyingAnEffectReleasesItsBuffer) {
  TempFile file(Wave(Format8Mono() + Chunk("data", Ramp(100))));
  auto* effect = new SoundEffect;
  ASSERT_EQ(effect->Load(file.path(), 0, sound), 1);
  LPDIRECTSOUNDBUFFER buffer = effect->buffer;
  // The test's own reference keeps the buffer alive past the delete, so that the count can still
  // be asked for. Had the effect kept its reference, the Release below would return 1.
  buffer->AddRef();
  delete effect;
  EXPECT_EQ(buffer->Release(), 0u);  // the effect's own reference went with it
}
