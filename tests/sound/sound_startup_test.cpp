// The sound steps of start-up: the device, its cooperative level with the box that
// tells the player when either fails, and the three effects' files.
#include <unistd.h>

#include <array>
#include <filesystem>
#include <new>
#include <string>

#include "sound/sound_effect.h"
#include "tests/support/riff_file.h"
#include "platform/user/window_object.h"
#include "tests/support/sound_fixture.h"

namespace {
namespace fs = std::filesystem;

// Puts the fixture's own effects behind the game's global pointers, so that InitSound loads into
// objects each test can inspect, and gives the globals back afterwards.
class SoundStartUpTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    saved = {gHitSound, gPointSound, gMissileSound};
    gHitSound = &hit;
    gPointSound = &point;
    gMissileSound = &missile;
    home = fs::current_path();
  }
  void TearDown() override {
    // The directory belongs to the whole process, so it is restored even when a failed assertion
    // ended the test early.
    fs::current_path(home);
    // Each effect is destroyed and rebuilt in place so that its buffer is released before the
    // device below. The empty replacement gives the member's ordinary destructor a valid object to
    // destroy later.
    hit.~SoundEffect();
    new (&hit) SoundEffect;
    point.~SoundEffect();
    new (&point) SoundEffect;
    missile.~SoundEffect();
    new (&missile) SoundEffect;
    gHitSound = saved[0];
    gPointSound = saved[1];
    gMissileSound = saved[2];
    if (gDirectSound) gDirectSound->Release();
    gDirectSound = nullptr;
    SoundTest::TearDown();
  }
  // The game window in front, as it is when start-up runs.
  void Activate() {
    ShowWindow(window, SW_SHOWDEFAULT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  void ExpectSoundDeviceBox() {
    // The count is asserted first because the lines below index the first box.
    ASSERT_EQ(HeadlessMessageBoxes().size(), 1u);
    EXPECT_EQ(HeadlessMessageBoxes()[0].caption, "SOUND DEVICE ERROR");
    EXPECT_EQ(HeadlessMessageBoxes()[0].text, "Couldn't initialize sound device. Try again with sound disabled.");
    EXPECT_EQ(HeadlessMessageBoxes()[0].owner, WindowHost(window));
  }
  SoundEffect hit, point, missile;
  std::array<SoundEffect*, 3> saved{};
  fs::path home;
};

std::string Effect(size_t samples) {
  return Riff("WAVE", Chunk("fmt ", WaveFormat(1, 1, 11025, 8)) + Chunk("data", std::string(samples, '\x90')));
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}
}  // namespace

TEST_F(SoundStartUpTest, WithoutASoundDeviceThePlayerIsToldAndStartUpEnds) {
  Activate();
  HeadlessSetAudioAvailable(false);
  EXPECT_EQ(InitSound(window), DSERR_NODRIVER);
  ExpectSoundDeviceBox();
  EXPECT_EQ(gDirectSound, nullptr);
  EXPECT_EQ(hit.loaded, 0);
}

TEST_F(SoundStartUpTest, ACooperativeLevelThatFailsShowsTheSameBox) {
  Activate();
  // The device itself opens here; the missing window is what fails. The box must still belong to
  // the game window, which Activate brought to the front.
  EXPECT_EQ(InitSound(nullptr), DSERR_INVALIDPARAM);
  ExpectSoundDeviceBox();
  EXPECT_EQ(hit.loaded, 0);
}

TEST_F(SoundStartUpTest, TheThreeEffectsLoadTheirFilesAndAMissingOneStaysSilent) {
  // The process id keeps test programs running at the same time out of each other's folder.
  const fs::path folder = fs::path(testing::TempDir()) / ("gorvix_sound_" + std::to_string(getpid()));
  fs::create_directories(folder / "resource");
  WriteFile(folder / "resource" / "hit.wav", Effect(100));
  // The two lengths differ so that a file loaded into the wrong effect shows up. No file is
  // written for the third effect, yet InitSound must still succeed.
  WriteFile(folder / "resource" / "point.wav", Effect(200));
  // The effects' paths are relative, so the directory has to change before InitSound runs.
  fs::current_path(folder);
  EXPECT_EQ(InitSound(window), S_OK);
  EXPECT_TRUE(HeadlessMessageBoxes().empty());
  ASSERT_NE(gDirectSound, nullptr);
  EXPECT_EQ(hit.dataSize, 100u);
  EXPECT_EQ(point.dataSize, 200u);
  EXPECT_NE(hit.buffer, nullptr);
  EXPECT_NE(point.buffer, nullptr);
  EXPECT_EQ(missile.loaded, 0);
  // The silent effect is played first; the single start recorded must then be the other one's.
  missile.Play();
  hit.Play();
  ASSERT_EQ(HeadlessAudioStarts().size(), 1u);
  EXPECT_EQ(HeadlessAudioStarts()[0].buffer, hit.buffer);
  // The process leaves the folder before deleting it.
  fs::current_path(home);
  fs::remove_all(folder);
}

TEST_F(SoundStartUpTest, TheGamesOwnSoundFilesLoad) {
  fs::current_path(GORVIX_SOURCE_DIR);
  ASSERT_EQ(InitSound(window), S_OK);
  for (SoundEffect* effect : {&hit, &point, &missile}) {
    EXPECT_EQ(effect->loaded, 1);
    EXPECT_EQ(effect->sampleRate, 11025u);
    EXPECT_GT(effect->dataSize, 0u);
    EXPECT_NE(effect->buffer, nullptr);
  }
}
