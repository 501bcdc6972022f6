// The three sound effects: in the one format the game's sound buffers play, of the
// lengths their uses need, loud but not clipped, and free of clicks at their ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "asset_bytes.h"

namespace {
struct Effect {
  std::string file;
  double shortest;  // seconds
  double longest;
};

// The bonus count plays a point every 20 ms, so that blip must end before the next.
const Effect kEffects[] = {
    {"resource/hit.wav", 0.2, 0.4},
    {"resource/point.wav", 0.005, 0.0199},
    {"resource/missile.wav", 0.2, 0.4},
};
}  // namespace

TEST(Sounds, AreElevenKilohertzEightBitMonoPcm) {
  for (const Effect& effect : kEffects) {
    SCOPED_TRACE(effect.file);
    const std::vector<uint8_t> file = ReadBytes(SourcePath(effect.file));
    ASSERT_GE(file.size(), 44u);
    const uint8_t* at = file.data();
    EXPECT_EQ(std::string(at, at + 4), "RIFF");
    EXPECT_EQ(Dword(at + 4), file.size() - 8);
    EXPECT_EQ(std::string(at + 8, at + 12), "WAVE");
    // The game reads the first chunk of the form as the format, whatever its name.
    EXPECT_EQ(std::string(at + 12, at + 16), "fmt ");
    EXPECT_EQ(Dword(at + 16), 16u);
    EXPECT_EQ(Word(at + 20), 1);        // PCM
    EXPECT_EQ(Word(at + 22), 1);        // mono
    EXPECT_EQ(Dword(at + 24), 11025u);  // samples a second
    EXPECT_EQ(Dword(at + 28), 11025u);  // bytes a second
    EXPECT_EQ(Word(at + 32), 1);        // block alignment
    EXPECT_EQ(Word(at + 34), 8);        // bits a sample
    EXPECT_EQ(std::string(at + 36, at + 40), "data");
    const uint32_t samples = Dword(at + 40);
    ASSERT_LE(44u + samples, file.size());
    EXPECT_GE(samples / 11025.0, effect.shortest);
    EXPECT_LE(samples / 11025.0, effect.longest);
  }
}

TEST(Sounds, AreNormalisedWithoutClippingAndStartAndEndInSilence) {
  for (const Effect& effect : kEffects) {
    SCOPED_TRACE(effect.file);
    const std::vector<uint8_t> file = ReadBytes(SourcePath(effect.file));
    ASSERT_GE(file.size(), 44u);
    const uint32_t count = std::min<size_t>(Dword(file.data() + 40), file.size() - 44);
    ASSERT_GT(count, 20u);
    const uint8_t* samples = file.data() + 44;
    int peak = 0;
    for (uint32_t i = 0; i < count; ++i) {
      EXPECT_TRUE(samples[i] > 0 && samples[i] < 255) << "clipped at sample " << i;
      peak = std::max(peak, std::abs(samples[i] - 128));
    }
    EXPECT_GE(peak, 110);  // 8-bit sound needs the full range to stay above its noise
    EXPECT_LE(std::abs(samples[0] - 128), 2);
    EXPECT_LE(std::abs(samples[count - 1] - 128), 2);
  }
}
