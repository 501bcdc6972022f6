// The SDL host's sound output as a device sees it, on SDL's disk audio driver, which
// takes every format as it is asked for: what the host asks of the device, and which
// removals of a device are the output's loss.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/host/host.h"
#include "platform/host/host_audio.h"

namespace {
struct Pulls {
  std::atomic<int> calls{0};
  std::atomic<int> otherSizes{0};  // calls for anything but one whole block
};

bool Render(float*, int frames, const HostAudioFormat& format, void* context) {
  auto* pulls = static_cast<Pulls*>(context);
  if (frames != format.frames) ++pulls->otherSizes;
  ++pulls->calls;
  return false;
}

class SdlAudioOutput : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void TearDown() override { std::remove(capture_.c_str()); }

  // Waits (at most two seconds) until the device has pulled count blocks.
  static void AwaitPulls(const Pulls& pulls, int count) {
    for (int waited = 0; pulls.calls < count && waited < 2000; waited += 5) HostSleepMicroseconds(5000);
  }

  const std::string capture_ = testing::TempDir() + "gorvix_audio_output_" + std::to_string(getpid()) + ".raw";
};
}  // namespace

// Blocks of 512 stereo frames at 48 kHz, under 11 ms each, keep an effect's start well
// within 30 ms, and 48 kHz is the rate desktop sound servers play at, so none of them
// resamples what the game sends.
TEST_F(SdlAudioOutput, AsksTheDeviceForBlocksOf512StereoFramesAt48kHz) {
  Pulls pulls;
  HostAudioFormat format;
  ASSERT_TRUE(HostOpenAudio(nullptr, Render, &pulls, &format));
  EXPECT_EQ(format.rate, 48000);
  EXPECT_EQ(format.channels, 2);
  EXPECT_EQ(format.frames, 512);
  AwaitPulls(pulls, 3);
  HostCloseAudio();
  EXPECT_GE(pulls.calls, 3);
  EXPECT_EQ(pulls.otherSizes, 0);
}

// Only the removal of the output's own device loses it: not a capture device's, and not
// one that the output no longer holds (an unplugging the desktop said just before the
// game closed its output), which would be said and would leave the next output pulled
// on the clock.
TEST_F(SdlAudioOutput, OnlyTheRemovalOfTheOutputsOwnDeviceLosesIt) {
  // Every id SDL gives an opened device, since the test cannot see which one it gave.
  const auto removeAll = [](bool capture) {
    for (Uint32 id = 1; id <= 16; ++id) {
      SDL_Event removed = {};
      removed.type = SDL_AUDIODEVICEREMOVED;
      removed.adevice.which = id;
      removed.adevice.iscapture = capture ? 1 : 0;
      ASSERT_EQ(SDL_PushEvent(&removed), 1) << SDL_GetError();
    }
  };
  const auto said = [] {
    testing::internal::CaptureStderr();
    HostPumpEventsNow();
    return testing::internal::GetCapturedStderr();
  };
  Pulls pulls;
  ASSERT_TRUE(HostOpenAudio(nullptr, Render, &pulls, nullptr));
  AwaitPulls(pulls, 1);
  HostCloseAudio();
  removeAll(false);
  EXPECT_EQ(said(), "") << "a closed output";

  ASSERT_TRUE(HostOpenAudio(nullptr, Render, &pulls, nullptr));
  removeAll(true);
  EXPECT_EQ(said(), "") << "capture devices";
  removeAll(false);
  EXPECT_EQ(said(), "gorvix: the sound output was lost (the default device); the game goes on without sound\n");
  HostCloseAudio();
}
