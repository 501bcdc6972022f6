// The loss of a host's sound output as every host tells it: the device it names in both
// lines, and the tries to open it again, twice a second by the host's clock.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/headless/headless.h"
#include "platform/host/host_audio_loss.h"

namespace {
constexpr uint64_t kMillisecond = kHeadlessClockFrequency / 1000;

TEST(AudioLoss, TriesAgainTwiceASecondAndNamesItsDeviceWhenLostAndBack) {
  HeadlessReset();
  HostAudioLoss loss;
  testing::internal::CaptureStderr();
  loss.Lose("USB speakers");
  EXPECT_TRUE(loss.Lost());
  std::string tries;
  for (int step = 0; step <= 11; ++step) {
    tries += loss.TryAgain() ? '+' : '.';
    HeadlessSetClock(HostClockCount() + 100 * kMillisecond);
  }
  // None at once: one each half second of the clock.
  EXPECT_EQ(tries, ".....+....+.");
  loss.Reopened();
  EXPECT_FALSE(loss.Lost());
  EXPECT_FALSE(loss.TryAgain()) << "an output opened again is not tried again";
  loss.Played(48000 / 2 - 1, 48000);
  loss.Played(48000 / 2, 48000);
  loss.Played(48000, 48000);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "gorvix: the sound output was lost (USB speakers); the game goes on without sound\n"
            "gorvix: the sound output is back (USB speakers)\n");
  HeadlessReset();
}
}  // namespace
