// DirectSound over the software mixer, on the headless host's virtual clock: devices,
// the checks of a buffer's description, locking, the play rule, and what comes out.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/user/window_object.h"
#include "tests/support/sound_fixture.h"

namespace {
// Holds its own copies of the callback's GUID and strings, so a record stays valid after the
// callback returns. A null GUID pointer is kept as hasGuid being false, with guid zeroed.
struct Device {
  bool hasGuid;
  GUID guid;
  std::string description;
  std::string module;
};

// The context must be the vector that Enumerate passes in. Returning TRUE asks for the next
// device.
BOOL CALLBACK Collect(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID context) {
  auto* devices = static_cast<std::vector<Device>*>(context);
  devices->push_back({guid != nullptr, guid ? *guid : GUID{}, description, module});
  return TRUE;
}

std::vector<Device> Enumerate() {
  std::vector<Device> devices;
  EXPECT_EQ(DirectSoundEnumerateA(Collect, &devices), DS_OK);
  return devices;
}

// The first and last frame of a channel that is not silent, and how many frames that spans.
struct Sounding {
  // Counted in frames, not samples. It is also 0 for a silent channel, so silence has to be
  // recognised by frames being 0.
  size_t first = 0;
  // Runs from the first to the last audible frame inclusive, so quiet frames between them count
  // too.
  size_t frames = 0;
};
// Samples are interleaved, so frame i of a channel sits at i * channels + channel, and the vector
// must hold whole frames. For stereo {0, 0, 0.5, 0, 0.5, 0, 0, 0}, channel 0 gives first 1 and
// frames 2, and channel 1 gives frames 0.
Sounding Measure(const std::vector<float>& samples, int channels, int channel = 0) {
  Sounding s;
  bool any = false;
  size_t last = 0;
  for (size_t i = 0; i * channels < samples.size(); ++i) {
    if (std::fabs(samples[i * channels + channel]) < 1e-6f) continue;
    if (!any) s.first = i;
    any = true;
    last = i;
  }
  if (any) s.frames = last - s.first + 1;
  return s;
}

// Ticks of the headless clock in one millisecond, the unit in which recorded start times are
// compared.
constexpr uint64_t kMillisecond = kHeadlessClockFrequency / 1000;
}  // namespace

TEST_F(SoundTest, ThePrimaryDriverComesFirstThenEveryOutputWithAGuidOfItsName) {
  // Two outputs share a name on purpose, to check that they still get different GUIDs. Three
  // outputs and the primary driver make four entries.
  HeadlessSetAudioDevices({"Speakers", "Headphones", "Speakers"});
  const std::vector<Device> devices = Enumerate();
  ASSERT_EQ(devices.size(), 4u);
  EXPECT_FALSE(devices[0].hasGuid);
  EXPECT_EQ(devices[0].description, "Primary Sound Driver");
  EXPECT_EQ(devices[1].description, "Speakers");
  EXPECT_EQ(devices[2].description, "Headphones");
  EXPECT_EQ(devices[1].module, "headless");
  // Starts at 1 because entry 0, the primary driver, has no GUID.
  for (size_t i = 1; i < devices.size(); ++i) {
    EXPECT_TRUE(devices[i].hasGuid);
    EXPECT_NE(devices[i].guid, GUID{});
    for (size_t j = 1; j < i; ++j) EXPECT_NE(devices[i].guid, devices[j].guid) << "two devices of one name";
  }
  // The GUID follows the name, not the place in the list or the run.
  EXPECT_EQ(Enumerate()[2].guid, devices[2].guid);
  // Headphones moves from place 2 to place 1 and must keep its GUID.
  HeadlessSetAudioDevices({"Headphones"});
  EXPECT_EQ(Enumerate()[1].guid, devices[2].guid);

  // The GUIDs from the first enumeration are used against a changed list, so they must still find
  // their outputs by name.
  HeadlessSetAudioDevices({"Speakers", "Headphones"});
  ASSERT_EQ(DirectSoundCreate(&devices[2].guid, &sound, nullptr), DS_OK);
  EXPECT_TRUE(HeadlessAudioOpen());
  // One output at a time: another device cannot be opened beside it, the same one can.
  LPDIRECTSOUND other = nullptr;
  EXPECT_EQ(DirectSoundCreate(&devices[1].guid, &other, nullptr), DSERR_ALLOCATED);
  EXPECT_EQ(other, nullptr);
  ASSERT_EQ(DirectSoundCreate(&devices[2].guid, &other, nullptr), DS_OK);
  // The second object's release must not close the output, because the first object still uses it.
  EXPECT_EQ(other->Release(), 0u);
  EXPECT_TRUE(HeadlessAudioOpen());
  const GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(DirectSoundCreate(&unknown, &other, nullptr), DSERR_NODRIVER);
}

TEST_F(SoundTest, EnumerationStopsWhenTheCallbackSaysSo) {
  int calls = 0;
  // The lambda captures nothing, so it converts to the plain callback pointer. The counter has to
  // travel through the context argument.
  auto once = [](LPGUID, LPCSTR, LPCSTR, LPVOID context) -> BOOL {
    ++*static_cast<int*>(context);
    return FALSE;
  };
  EXPECT_EQ(DirectSoundEnumerateA(once, &calls), DS_OK);
  // Stopping early still returns DS_OK, so the call count is what shows that the FALSE was obeyed.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(DirectSoundEnumerateA(nullptr, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(SoundTest, WithoutAnOutputThereIsOnlyThePrimaryDriverAndNoDirectSound) {
  HeadlessSetAudioAvailable(false);
  EXPECT_EQ(Enumerate().size(), 1u);
  // A non-null start value shows that the failed call clears the pointer. This also leaves the
  // fixture's member null rather than holding a false address.
  sound = reinterpret_cast<LPDIRECTSOUND>(1);
  EXPECT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(sound, nullptr);
  EXPECT_EQ(DirectSoundCreate(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(SoundTest, TheOutputIsOpenWhileADirectSoundObjectIs) {
  ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
  EXPECT_TRUE(HeadlessAudioOpen());
  EXPECT_EQ(sound->AddRef(), 2u);
  EXPECT_EQ(sound->Release(), 1u);
  EXPECT_EQ(sound->Release(), 0u);
  // The last reference is gone, so the member must not keep the old address.
  sound = nullptr;
  EXPECT_FALSE(HeadlessAudioOpen());
}

TEST_F(SoundTest, CooperativeLevelsNeedAWindowAndADocumentedLevel) {
  ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
  EXPECT_EQ(sound->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DSERR_INVALIDPARAM);
  // The defined levels run from 1 to 4, so 0 and 5 are the values just outside them.
  EXPECT_EQ(sound->SetCooperativeLevel(window, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(sound->SetCooperativeLevel(window, 5), DSERR_INVALIDPARAM);
  EXPECT_EQ(sound->SetCooperativeLevel(window, DSSCL_PRIORITY), DS_OK);
  EXPECT_EQ(sound->SetCooperativeLevel(window, DSSCL_NORMAL), DS_OK);
}

TEST_F(SoundTest, BuffersAreMadeOnlyFromADescriptionThatHolds) {
  struct Case {
    const char* what;
    void (*change)(DSBUFFERDESC&, WAVEFORMATEX&);
    HRESULT expected;
  };
  const std::vector<Case> cases = {
      {"the effects' buffer", [](DSBUFFERDESC&, WAVEFORMATEX&) {}, DS_OK},
      {"16-bit stereo at 44100 Hz",
       [](DSBUFFERDESC&, WAVEFORMATEX& f) {
         f.nChannels = 2, f.wBitsPerSample = 16, f.nSamplesPerSec = 44100, f.nBlockAlign = 4,
         f.nAvgBytesPerSec = 176400;
       },
       DS_OK},
      {"a 32-bit program's size", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwSize = 36; }, DSERR_INVALIDPARAM},
      {"no format", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.lpwfxFormat = nullptr; }, DSERR_INVALIDPARAM},
      {"not PCM", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.wFormatTag = 2; }, DSERR_BADFORMAT},
      {"three channels", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nChannels = 3, f.nBlockAlign = 3; }, DSERR_BADFORMAT},
      {"24 bits a sample",
       [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.wBitsPerSample = 24, f.nBlockAlign = 3, f.nAvgBytesPerSec = 33075; },
       DSERR_BADFORMAT},
      {"a wrong block", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nBlockAlign = 2; }, DSERR_BADFORMAT},
      {"a wrong byte rate", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nAvgBytesPerSec = 22050; }, DSERR_BADFORMAT},
      {"a rate too low", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nSamplesPerSec = f.nAvgBytesPerSec = 50; },
       DSERR_BADFORMAT},
      {"too small", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwBufferBytes = 3; }, DSERR_INVALIDPARAM},
      {"too large", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwBufferBytes = DSBSIZE_MAX + 1; }, DSERR_INVALIDPARAM},
      {"half a frame",
       [](DSBUFFERDESC& d, WAVEFORMATEX& f) {
         f.wBitsPerSample = 16, f.nBlockAlign = 2, f.nAvgBytesPerSec = 22050, d.dwBufferBytes = 4001;
       },
       DSERR_INVALIDPARAM},
      {"an unknown flag", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwFlags |= 0x00100000; }, DSERR_INVALIDPARAM},
      {"hardware and software", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwFlags |= DSBCAPS_LOCHARDWARE; },
       DSERR_INVALIDPARAM},
      {"the primary buffer", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwFlags = DSBCAPS_PRIMARYBUFFER; },
       DSERR_UNSUPPORTED},
      {"3D", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwFlags |= DSBCAPS_CTRL3D; }, DSERR_UNSUPPORTED},
      {"volume and global focus",
       [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwFlags |= DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS; }, DS_OK},
      {"reserved set", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwReserved = 1; }, DSERR_INVALIDPARAM},
  };
  OpenSound();
  for (const Case& c : cases) {
    WAVEFORMATEX format = EffectBufferFormat();
    DSBUFFERDESC desc = Description(4000, &format);
    c.change(desc, format);
    LPDIRECTSOUNDBUFFER buffer = reinterpret_cast<LPDIRECTSOUNDBUFFER>(1);
    EXPECT_EQ(sound->CreateSoundBuffer(&desc, &buffer, nullptr), c.expected) << c.what;
    if (c.expected == DS_OK && buffer) {
      EXPECT_EQ(buffer->Release(), 0u);
    } else {
      EXPECT_EQ(buffer, nullptr) << c.what;
    }
  }
}

TEST_F(SoundTest, BuffersComeOnlyAfterACooperativeLevel) {
  ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
  WAVEFORMATEX format = EffectBufferFormat();
  DSBUFFERDESC desc = Description(4000, &format);
  LPDIRECTSOUNDBUFFER buffer = nullptr;
  // The arguments are valid here, so the missing cooperative level is the reason for the refusal.
  EXPECT_EQ(sound->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_INVALIDCALL);
  // No level is set here either, yet these calls give other errors: aggregation and a null
  // description are checked before the level.
  EXPECT_EQ(sound->CreateSoundBuffer(&desc, &buffer, reinterpret_cast<LPUNKNOWN>(&desc)), DSERR_NOAGGREGATION);
  EXPECT_EQ(sound->CreateSoundBuffer(nullptr, &buffer, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(SoundTest, ANewBufferIsSilentAndLocksFromItsWriteCursorInOnePart) {
  OpenSound();
  LPDIRECTSOUNDBUFFER buffer = Created(4000);
  ASSERT_NE(buffer, nullptr);
  LPVOID first = nullptr, second = reinterpret_cast<LPVOID>(1);
  DWORD firstBytes = 0, secondBytes = 1;
  ASSERT_EQ(buffer->Lock(0, 4000, &first, &firstBytes, &second, &secondBytes, DSBLOCK_FROMWRITECURSOR), DS_OK);
  EXPECT_EQ(firstBytes, 4000u);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(secondBytes, 0u);
  const BYTE* bytes = static_cast<const BYTE*>(first);
  EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 4000), std::vector<BYTE>(4000, 0x80));
  // One lock at a time.
  LPVOID again = nullptr;
  DWORD againBytes = 0;
  EXPECT_EQ(buffer->Lock(0, 10, &again, &againBytes, nullptr, nullptr, 0), DSERR_INVALIDCALL);
  std::memset(first, 0x10, 4000);
  EXPECT_EQ(buffer->Unlock(static_cast<BYTE*>(first) + 1, 10, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Unlock(first, 4001, nullptr, 0), DSERR_INVALIDPARAM);
  // Only the bytes said to be written reach the buffer.
  EXPECT_EQ(buffer->Unlock(first, 100, nullptr, 0), DS_OK);
  EXPECT_EQ(buffer->Unlock(first, 100, nullptr, 0), DSERR_INVALIDPARAM);
  ASSERT_EQ(buffer->Lock(0, 0, &first, &firstBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  bytes = static_cast<const BYTE*>(first);
  EXPECT_EQ(bytes[99], 0x10);
  EXPECT_EQ(bytes[100], 0x80);
  EXPECT_EQ(buffer->Unlock(first, 0, nullptr, 0), DS_OK);
  buffer->Release();
}

TEST_F(SoundTest, ALockPastTheEndComesInTwoParts) {
  OpenSound();
  LPDIRECTSOUNDBUFFER buffer = Filled(100, 0x80);
  ASSERT_NE(buffer, nullptr);
  LPVOID first = nullptr, second = nullptr;
  DWORD firstBytes = 0, secondBytes = 0;
  ASSERT_EQ(buffer->Lock(90, 30, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
  EXPECT_EQ(firstBytes, 10u);
  EXPECT_EQ(secondBytes, 20u);
  std::memset(first, 1, firstBytes);
  std::memset(second, 2, secondBytes);
  // The second part is the one the lock gave, and no longer.
  EXPECT_EQ(buffer->Unlock(first, firstBytes, first, secondBytes), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes + 1), DSERR_INVALIDPARAM);
  ASSERT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);
  ASSERT_EQ(buffer->Lock(0, 100, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
  const BYTE* bytes = static_cast<const BYTE*>(first);
  EXPECT_EQ(bytes[19], 2);
  EXPECT_EQ(bytes[20], 0x80);
  EXPECT_EQ(bytes[89], 0x80);
  EXPECT_EQ(bytes[90], 1);
  ASSERT_EQ(buffer->Unlock(first, 0, nullptr, 0), DS_OK);
  EXPECT_EQ(buffer->Lock(90, 30, &first, &firstBytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(100, 1, &first, &firstBytes, &second, &secondBytes, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 101, &first, &firstBytes, &second, &secondBytes, 0), DSERR_INVALIDPARAM);
  buffer->Release();
}

TEST_F(SoundTest, ABufferNeverWrittenPlaysSilenceForItsLengthAndAPartWrittenLandsInPlace) {
  struct Case {
    const char* name;
    WAVEFORMATEX format;
    BYTE silence;
  } cases[] = {
      {"8-bit mono", EffectBufferFormat(), 0x80},
      {"16-bit stereo", WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 11025, 44100, 4, 16, 0}, 0x00},
  };
  OpenSound();
  HeadlessCaptureAudio(true);
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    LPDIRECTSOUNDBUFFER buffer = Created(4000, c.format);
    ASSERT_NE(buffer, nullptr);
    // 4000 bytes: 362.8 ms of 8-bit mono, 90.7 ms of 16-bit stereo.
    const uint64_t lasts = 4000 / c.format.nBlockAlign * 1'000'000ull / 11025;
    const size_t heardBefore = HeadlessCapturedAudio().size();
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    HeadlessAdvanceMicroseconds(lasts - 5'000);
    EXPECT_TRUE(Playing(buffer));
    HeadlessAdvanceMicroseconds(10'000);
    EXPECT_FALSE(Playing(buffer));
    const std::vector<float> heard(HeadlessCapturedAudio().begin() + heardBefore, HeadlessCapturedAudio().end());
    EXPECT_EQ(Measure(heard, 2).frames, 0u) << "a buffer never written is silence";

    LPVOID first = nullptr, second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    ASSERT_EQ(buffer->Lock(1000, 100, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
    EXPECT_EQ(std::vector<BYTE>(static_cast<BYTE*>(first), static_cast<BYTE*>(first) + firstBytes),
              std::vector<BYTE>(100, c.silence));
    std::memset(first, 0x41, firstBytes);
    ASSERT_EQ(buffer->Unlock(first, firstBytes, nullptr, 0), DS_OK);
    // A second part written later lands beside the first, which stays.
    ASSERT_EQ(buffer->Lock(2000, 100, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
    std::memset(first, 0x42, firstBytes);
    ASSERT_EQ(buffer->Unlock(first, firstBytes, nullptr, 0), DS_OK);
    std::vector<BYTE> expected(4000, c.silence);
    std::fill(expected.begin() + 1000, expected.begin() + 1100, 0x41);
    std::fill(expected.begin() + 2000, expected.begin() + 2100, 0x42);
    // A lock of the whole buffer that writes nothing changes nothing.
    for (int look = 0; look < 2; ++look) {
      ASSERT_EQ(buffer->Lock(0, 0, &first, &firstBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
      EXPECT_EQ(std::vector<BYTE>(static_cast<BYTE*>(first), static_cast<BYTE*>(first) + firstBytes), expected);
      ASSERT_EQ(buffer->Unlock(first, 0, nullptr, 0), DS_OK);
    }
    buffer->Release();
  }
}

// The mixer tells the host after every pull whether a sound still plays, so that an
// output may ask for nothing while none does (the page's does, until the next start).
TEST_F(SoundTest, EachPullSaysWhetherASoundStillPlays) {
  OpenSound();
  LPDIRECTSOUNDBUFFER buffer = Filled(4000, 0xC0);  // 4000 samples: 362.8 ms
  ASSERT_NE(buffer, nullptr);
  HeadlessAdvanceMicroseconds(100'000);
  EXPECT_FALSE(Playing(buffer));
  EXPECT_FALSE(HeadlessAudioStillPlaying()) << "nothing played yet";
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  HeadlessAdvanceMicroseconds(100'000);
  EXPECT_TRUE(Playing(buffer));
  EXPECT_TRUE(HeadlessAudioStillPlaying()) << "a tenth of a second into the sound";
  HeadlessAdvanceMicroseconds(300'000);
  EXPECT_FALSE(Playing(buffer));
  EXPECT_FALSE(HeadlessAudioStillPlaying()) << "the sound played to its end";
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  HeadlessAdvanceMicroseconds(100'000);
  ASSERT_EQ(buffer->Stop(), DS_OK);
  HeadlessAdvanceMicroseconds(100'000);
  EXPECT_FALSE(Playing(buffer));
  EXPECT_FALSE(HeadlessAudioStillPlaying()) << "the sound stopped";
  // A short sound made after it ends while the longer one plays on: a sound still plays.
  LPDIRECTSOUNDBUFFER shorter = Filled(1103, 0xC0);  // a tenth of a second
  ASSERT_NE(shorter, nullptr);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(shorter->Play(0, 0, 0), DS_OK);
  HeadlessAdvanceMicroseconds(150'000);
  EXPECT_FALSE(Playing(shorter));
  EXPECT_TRUE(HeadlessAudioStillPlaying()) << "the longer sound plays on";
  shorter->Release();
  buffer->Release();
}

TEST_F(SoundTest, PlayingAgainWhileItSoundsNeitherRestartsNorDoublesIt) {
  OpenSound();
  // Capture starts before the clock moves, so captured frame 0 is time 0 and frame numbers can be
  // turned into times.
  HeadlessCaptureAudio(true);
  LPDIRECTSOUNDBUFFER buffer = Filled(4000, 0xC0);  // 4000 samples: 362.8 ms
  ASSERT_NE(buffer, nullptr);
  HeadlessAdvanceMicroseconds(100'000);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_TRUE(Playing(buffer));
  HeadlessAdvanceMicroseconds(200'000);
  DWORD before = 0, after = 0;
  ASSERT_EQ(buffer->GetCurrentPosition(&before, nullptr), DS_OK);
  EXPECT_EQ(before, 2205u);  // 0.2 s of 11025 Hz
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  // This reads the write cursor, which stands where the play cursor stood. The second Play did not
  // move it back to 0.
  ASSERT_EQ(buffer->GetCurrentPosition(nullptr, &after), DS_OK);
  EXPECT_EQ(after, before);
  // 400 ms have now passed since the start, more than the 362.8 ms that the buffer lasts.
  HeadlessAdvanceMicroseconds(200'000);
  EXPECT_FALSE(Playing(buffer));  // ended, and the play cursor is back at its start
  ASSERT_EQ(buffer->GetCurrentPosition(&after, nullptr), DS_OK);
  EXPECT_EQ(after, 0u);

  // Play was called twice, but a single start is recorded.
  ASSERT_EQ(HeadlessAudioStarts().size(), 1u);
  EXPECT_EQ(HeadlessAudioStarts()[0].buffer, buffer);
  EXPECT_EQ(HeadlessAudioStarts()[0].at, 100 * kMillisecond);

  // Once, at full level, from 0.1 s for exactly its 4000 samples at 44100 Hz.
  const std::vector<float>& out = HeadlessCapturedAudio();
  const Sounding s = Measure(out, 2);
  // 0.1 s at 44100 Hz is 4410 frames. The buffer's 4000 samples at 11025 Hz become four times as
  // many output frames, 16000.
  EXPECT_EQ(s.first, 4410u);
  EXPECT_EQ(s.frames, 16000u);
  float loudest = 0;
  for (float v : out) loudest = std::max(loudest, v);
  // 0xC0 is 64 above the midpoint, and 64 / 128 is 0.5. A sound that had been doubled would reach
  // 1.0.
  EXPECT_FLOAT_EQ(loudest, 0.5f);

  // After the end it plays again from its start.
  HeadlessAdvanceMicroseconds(100'000);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_TRUE(Playing(buffer));
  HeadlessAdvanceMicroseconds(400'000);
  EXPECT_FALSE(Playing(buffer));
  ASSERT_EQ(HeadlessAudioStarts().size(), 2u);
  // The clock stood at 100 + 200 + 200 + 100 ms when Play was called again.
  EXPECT_EQ(HeadlessAudioStarts()[1].at, 600 * kMillisecond);
  // out refers to the capture itself, so it has grown since it was first measured. The copy begins
  // at frame 26460, times 2 for the two channels.
  const std::vector<float> again(out.begin() + 600 * 44100 / 1000 * 2, out.end());
  EXPECT_EQ(Measure(again, 2).first, 0u);
  EXPECT_EQ(Measure(again, 2).frames, 16000u);
  buffer->Release();
}

TEST_F(SoundTest, AnEffectLastsItsLengthAtEveryOutputRate) {
  struct Case {
    int rate;
    int channels;
    size_t frames;  // 4000 samples of 11025 Hz
  };
  // The length is 4000 * rate / 11025 rounded up: 17414.97 becomes 17415 at 48000 Hz, and 2902.49
  // becomes 2903 at 8000 Hz.
  const std::vector<Case> cases = {
      {11025, 1, 4000}, {22050, 2, 8000}, {44100, 2, 16000}, {48000, 2, 17415}, {8000, 1, 2903},
  };
  for (const Case& c : cases) {
    // Each round resets the audio and sets the format before OpenSound, so the device is opened at
    // the rate under test.
    HeadlessResetAudio();
    HeadlessSetAudioFormat(c.rate, c.channels);
    OpenSound();
    HeadlessCaptureAudio(true);
    LPDIRECTSOUNDBUFFER buffer = Filled(4000, 0x20);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    HeadlessAdvanceMicroseconds(500'000);
    const std::vector<float>& out = HeadlessCapturedAudio();
    // The source is mono, so each output channel must carry it for the full length.
    for (int channel = 0; channel < c.channels; ++channel) {
      const Sounding s = Measure(out, c.channels, channel);
      EXPECT_EQ(s.first, 0u) << c.rate;
      EXPECT_EQ(s.frames, c.frames) << c.rate << " Hz, channel " << channel;
    }
    // 0x20 is 96 below the midpoint: -96 / 128 = -0.75.
    EXPECT_FLOAT_EQ(out[0], -0.75f);
    buffer->Release();
    sound->Release();
    // The next round opens a new object into this member.
    sound = nullptr;
  }
}

TEST_F(SoundTest, SamplesAreInterpolatedBetweenTheirFrames) {
  HeadlessSetAudioFormat(44100, 1);
  OpenSound();
  HeadlessCaptureAudio(true);
  LPDIRECTSOUNDBUFFER buffer = Filled(4, 0x80);
  ASSERT_NE(buffer, nullptr);
  Write(buffer, {0x80, 0xC0, 0x40, 0x80});
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  HeadlessAdvanceMicroseconds(1'000);
  const std::vector<float>& out = HeadlessCapturedAudio();
  const std::vector<float> expected = {0,       0.125f, 0.25f,   0.375f, 0.5f, 0.25f, 0, -0.25f, -0.5f,
                                       -0.375f, -0.25f, -0.125f, 0,      0,    0,     0, 0};
  ASSERT_GE(out.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << "frame " << i;
  buffer->Release();
}

TEST_F(SoundTest, SeveralBuffersSoundTogether) {
  OpenSound();
  HeadlessCaptureAudio(true);
  LPDIRECTSOUNDBUFFER low = Filled(1103, 0x90);   // 0.125, 0.1 s
  LPDIRECTSOUNDBUFFER high = Filled(1103, 0xA0);  // 0.25
  ASSERT_TRUE(low && high);
  ASSERT_EQ(low->Play(0, 0, 0), DS_OK);
  HeadlessAdvanceMicroseconds(50'000);
  ASSERT_EQ(high->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(low->Play(0, 0, 0), DS_OK);  // still sounding: nothing more
  HeadlessAdvanceMicroseconds(200'000);
  const std::vector<float>& out = HeadlessCapturedAudio();
  EXPECT_FLOAT_EQ(out[(2205 - 1) * 2], 0.125f);          // the first alone
  EXPECT_FLOAT_EQ(out[(2205 + 100) * 2], 0.375f);        // both
  EXPECT_FLOAT_EQ(out[(4410 + 2205 - 100) * 2], 0.25f);  // the second alone
  EXPECT_FLOAT_EQ(out[(4410 + 4410 + 100) * 2], 0.0f);   // both ended
  low->Release();
  high->Release();
}

TEST_F(SoundTest, LoudSoundsTogetherAreClipped) {
  OpenSound();
  HeadlessCaptureAudio(true);
  // 0xFF is 127 / 128, about 0.99. Two of them add up to about 1.98, which must come out as 1.0.
  LPDIRECTSOUNDBUFFER a = Filled(100, 0xFF), b = Filled(100, 0xFF);
  ASSERT_TRUE(a && b);
  a->Play(0, 0, 0);
  b->Play(0, 0, 0);
  HeadlessAdvanceMicroseconds(1'000);
  EXPECT_FLOAT_EQ(HeadlessCapturedAudio()[0], 1.0f);
  a->Release();
  b->Release();
}

// Stop keeps the play cursor where it was; the game never loops a buffer, and asking
// for it is refused with one line.
TEST_F(SoundTest, StopKeepsItsPlaceAndALoopIsUnsupported) {
  OpenSound();
  LPDIRECTSOUNDBUFFER buffer = Filled(22050, 0xC0);  // two seconds
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  DWORD status = 0;
  HeadlessAdvanceMicroseconds(1'000'000);
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, static_cast<DWORD>(DSBSTATUS_PLAYING));
  ASSERT_EQ(buffer->Stop(), DS_OK);
  DWORD position = 0;
  ASSERT_EQ(buffer->GetCurrentPosition(&position, nullptr), DS_OK);
  EXPECT_EQ(position, 11025u);
  HeadlessAdvanceMicroseconds(1'000'000);
  ASSERT_EQ(buffer->GetCurrentPosition(&position, nullptr), DS_OK);
  EXPECT_EQ(position, 11025u);
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, 0u);
  testing::internal::CaptureStderr();
  EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DSERR_UNSUPPORTED);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "unsupported: a looping sound buffer\n");
  EXPECT_FALSE(Playing(buffer));
  EXPECT_EQ(buffer->Play(1, 0, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Play(0, 1, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Play(0, 0, 2), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->GetStatus(nullptr), DSERR_INVALIDPARAM);
  buffer->Release();
}

// A stereo effect (a WAV file of two channels) keeps its sides on a stereo output and
// is heard as their mean on a mono one.
TEST_F(SoundTest, SixteenBitStereoKeepsItsSidesOrMeetsInTheMiddle) {
  struct Case {
    int channels;  // of the output
    std::vector<float> frame;
  };
  const std::vector<Case> cases = {{2, {0.5f, -0.25f}}, {1, {0.125f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    HeadlessResetAudio();
    HeadlessSetAudioFormat(44100, c.channels);
    OpenSound();
    HeadlessCaptureAudio(true);
    WAVEFORMATEX format = EffectBufferFormat();
    format.nChannels = 2;
    format.wBitsPerSample = 16;
    format.nSamplesPerSec = 44100;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 176400;
    LPDIRECTSOUNDBUFFER buffer = Created(8, format);
    ASSERT_NE(buffer, nullptr);
    Write(buffer, {0x00, 0x40, 0x00, 0xE0, 0x00, 0x40, 0x00, 0xE0});  // left +0.5, right -0.25
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    HeadlessAdvanceMicroseconds(1'000);
    const std::vector<float>& out = HeadlessCapturedAudio();
    const size_t n = c.frame.size();
    for (size_t i = 0; i < n; ++i) {
      EXPECT_FLOAT_EQ(out[i], c.frame[i]);
      EXPECT_FLOAT_EQ(out[n + i], c.frame[i]);
      EXPECT_FLOAT_EQ(out[2 * n + i], 0.0f);  // two frames, then silence
    }
    buffer->Release();
    sound->Release();
    sound = nullptr;
  }
}

TEST_F(SoundTest, BuffersOutlivingTheirDirectSoundObjectAreSilencedNotBroken) {
  OpenSound();
  LPDIRECTSOUNDBUFFER buffer = Filled(4000, 0xC0);
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  // The count reaches 0 although a buffer is still playing, so the buffer holds no counted
  // reference to its parent.
  EXPECT_EQ(sound->Release(), 0u);
  sound = nullptr;
  EXPECT_FALSE(HeadlessAudioOpen());
  EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_INVALIDCALL);
  // Starting at 1 shows that the failing GetStatus still clears the value.
  DWORD status = 1;
  EXPECT_EQ(buffer->GetStatus(&status), DSERR_INVALIDCALL);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(buffer->Release(), 0u);
}

// Buffers are heard only while the window has the focus, unless made to be heard always;
// a silenced buffer plays on, so it is further on when the window comes back.
TEST_F(SoundTest, BuffersGoSilentWhileTheWindowIsInTheBackground) {
  struct Case {
    const char* name;
    DWORD flags;
    bool heardAway;
  };
  const std::vector<Case> cases = {
      {"normal", 0, false},
      {"global focus", DSBCAPS_GLOBALFOCUS, true},
      {"sticky focus", DSBCAPS_STICKYFOCUS, true},
  };
  OpenSound();
  HeadlessCaptureAudio(true);
  const HostWindow host = WindowHost(window);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WAVEFORMATEX format = EffectBufferFormat();
    DSBUFFERDESC desc = Description(11025, &format);  // one second
    desc.dwFlags |= c.flags;
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    ASSERT_EQ(sound->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    Write(buffer, std::vector<BYTE>(11025, 0xA0));  // 0.25
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // 50 ms with the focus, 50 ms without, 50 ms with it again: the middle of each.
    std::vector<float> heard;
    for (bool focused : {true, false, true}) {
      HeadlessSetFocus(host, focused);
      HostPumpEvents();
      const size_t start = HeadlessCapturedAudio().size();
      HeadlessAdvanceMicroseconds(50'000);
      // An output at rest pulls nothing: nothing is heard.
      const std::vector<float>& captured = HeadlessCapturedAudio();
      heard.push_back(captured.size() > start + 2205 ? captured[start + 2205] : 0.0f);
    }
    EXPECT_FLOAT_EQ(heard[0], 0.25f);
    EXPECT_FLOAT_EQ(heard[1], c.heardAway ? 0.25f : 0.0f);
    EXPECT_FLOAT_EQ(heard[2], 0.25f);
    DWORD position = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(&position, nullptr), DS_OK);
    EXPECT_NEAR(position, 1654.0, 2.0);  // 150 ms of 11025 Hz
    buffer->Release();
  }
}

// While the window is away and nothing heard plays, the output rests (it pulls
// nothing); a buffer heard always playing, or the window coming back, wakes it.
TEST_F(SoundTest, TheOutputRestsWhileTheWindowIsAwayAndNothingHeardPlays) {
  OpenSound();
  HeadlessCaptureAudio(true);
  const HostWindow host = WindowHost(window);
  LPDIRECTSOUNDBUFFER normal = Filled(11025, 0xA0);  // one second, longer than the steps
  WAVEFORMATEX format = EffectBufferFormat();
  DSBUFFERDESC desc = Description(1103, &format);  // a tenth of a second, once
  desc.dwFlags |= DSBCAPS_GLOBALFOCUS;
  LPDIRECTSOUNDBUFFER always = nullptr;
  ASSERT_EQ(sound->CreateSoundBuffer(&desc, &always, nullptr), DS_OK);
  Write(always, std::vector<BYTE>(1103, 0xC0));  // 0.5
  ASSERT_NE(normal, nullptr);
  auto focus = [&](bool focused) {
    HeadlessSetFocus(host, focused);
    HostPumpEvents();
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    bool rests;
    float heard;  // the sample 25 ms into the following 50 ms
  };
  const std::vector<Step> steps = {
      {"with the focus, playing nothing", [] {}, false, 0.0f},
      {"a normal buffer plays", [&] { normal->Play(0, 0, 0); }, false, 0.25f},
      {"the window goes away", [&] { focus(false); }, true, 0.0f},
      {"a buffer heard always plays", [&] { always->Play(0, 0, 0); }, false, 0.5f},
      {"it has ended",
       [&] {
         HeadlessAdvanceMicroseconds(100'000);
         EXPECT_FALSE(Playing(always));
       },
       true, 0.0f},
      {"the window comes back", [&] { focus(true); }, false, 0.25f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(HeadlessAudioResting(), step.rests);
    const size_t start = HeadlessCapturedAudio().size();
    HeadlessAdvanceMicroseconds(50'000);
    const std::vector<float>& captured = HeadlessCapturedAudio();
    ASSERT_EQ(captured.size() - start, step.rests ? 0u : 2 * 2205u);
    if (!step.rests) {
      EXPECT_FLOAT_EQ(captured[start + 2 * 1102], step.heard);
    }
  }
  always->Release();
  normal->Release();
}

// A buffer not heard moves on while the output rests as on a sound card: an effect
// started before the window went away is over when it comes back, and a longer one
// has moved on to where it would be.
TEST_F(SoundTest, BuffersMoveOnWhileTheOutputRests) {
  struct Case {
    const char* name;
    DWORD bytes;
    bool playing;    // when the window comes back, 1.7 s after the start
    DWORD position;  // then
  };
  const std::vector<Case> cases = {
      {"one second", 11025, false, 0},
      {"two seconds", 22050, true, 18742},
  };
  OpenSound();
  HeadlessCaptureAudio(true);
  const HostWindow host = WindowHost(window);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LPDIRECTSOUNDBUFFER buffer = Filled(c.bytes, 0xA0);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    HeadlessAdvanceMicroseconds(200'000);
    HeadlessSetFocus(host, false);
    HostPumpEvents();
    EXPECT_TRUE(HeadlessAudioResting());
    HeadlessAdvanceMicroseconds(300'000);
    DWORD position = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(&position, nullptr), DS_OK);
    EXPECT_NEAR(position, 5512.0, 2.0);  // half a second in
    HeadlessAdvanceMicroseconds(1'200'000);
    HeadlessSetFocus(host, true);
    HostPumpEvents();
    EXPECT_FALSE(HeadlessAudioResting());
    EXPECT_EQ(Playing(buffer), c.playing);
    ASSERT_EQ(buffer->GetCurrentPosition(&position, nullptr), DS_OK);
    EXPECT_NEAR(position, c.position, 2.0);
    // What is heard from then on goes on from there: nothing of a finished effect.
    const size_t start = HeadlessCapturedAudio().size();
    HeadlessAdvanceMicroseconds(50'000);
    EXPECT_EQ(
        Measure(std::vector<float>(HeadlessCapturedAudio().begin() + start, HeadlessCapturedAudio().end()), 2).frames,
        c.playing ? 2205u : 0u);
    buffer->Release();
  }
}

// The game sets up its sound before its window is shown: from then on it is heard.
TEST_F(SoundTest, SoundSetUpBeforeTheWindowIsShownIsHeardOnceItIs) {
  ShowWindow(window, SW_HIDE);
  HeadlessSetFocus(WindowHost(window), false);
  HostPumpEvents();
  OpenSound();
  HeadlessCaptureAudio(true);
  LPDIRECTSOUNDBUFFER buffer = Filled(11025, 0xA0);
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  HeadlessAdvanceMicroseconds(50'000);
  EXPECT_EQ(Measure(HeadlessCapturedAudio(), 2).frames, 0u);
  ShowWindow(window, SW_SHOW);
  HostPumpEvents();
  const size_t start = HeadlessCapturedAudio().size();
  HeadlessAdvanceMicroseconds(50'000);
  EXPECT_FLOAT_EQ(HeadlessCapturedAudio()[start + 2205], 0.25f);
  buffer->Release();
}

// The headless output, reset while it is open, plays on from the clock's present: a
// test that starts afresh hears its sound at once.
TEST_F(SoundTest, AnOpenOutputResetPlaysOnFromThePresent) {
  OpenSound();
  LPDIRECTSOUNDBUFFER buffer = Filled(11025, 0xC0);
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  HeadlessAdvanceMicroseconds(100'000);
  HeadlessResetAudio();
  HeadlessCaptureAudio(true);
  HeadlessAdvanceMicroseconds(10'000);
  const std::vector<float>& out = HeadlessCapturedAudio();
  ASSERT_EQ(out.size(), 2 * 441u);  // 10 ms of 44100 Hz stereo
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  buffer->Release();
}

// The sound server killed mid-play and started again, twice, the second time coming back
// only for a moment: the loss is said once, the game plays on silently with its sounds
// moving on by the clock, and the output comes back by itself, the window's focus never
// changing, soon after the server does; once it has played a moment, that is said too.
TEST_F(SoundTest, AnOutputLostMidPlayComesBackByItselfWhenItsServerDoes) {
  OpenSound();
  HeadlessCaptureAudio(true);
  LPDIRECTSOUNDBUFFER longer = Filled(4 * 11025, 0xA0);  // four seconds at 0.25
  LPDIRECTSOUNDBUFFER effect = Filled(1103, 0xC0);       // a tenth of a second at 0.5
  ASSERT_NE(longer, nullptr);
  ASSERT_NE(effect, nullptr);
  uint64_t elapsed = 0;  // in milliseconds since the longer sound started
  // The game's loop reads the host's events a hundred times a second.
  const auto play = [&](uint64_t milliseconds) {
    for (uint64_t i = 0; i < milliseconds / 10; ++i) {
      HeadlessAdvanceMicroseconds(10'000);
      HostPumpEvents();
    }
    elapsed += milliseconds;
  };
  const auto heardFrom = [](size_t start) {
    return std::vector<float>(HeadlessCapturedAudio().begin() + static_cast<long>(start),
                              HeadlessCapturedAudio().end());
  };
  // Until the output is back, two seconds at most; how long it took.
  const auto comeBack = [&] {
    uint64_t waited = 0;
    while (HeadlessAudioLost() && waited < 2000) {
      play(10);
      waited += 10;
    }
    EXPECT_FALSE(HeadlessAudioLost()) << "not back two seconds after its server";
    return waited;
  };
  testing::internal::CaptureStderr();
  ASSERT_EQ(longer->Play(0, 0, 0), DS_OK);
  play(300);
  HeadlessSetAudioServerRunning(false);
  EXPECT_TRUE(HeadlessAudioLost());
  const size_t lostAt = HeadlessCapturedAudio().size();
  ASSERT_EQ(effect->Play(0, 0, 0), DS_OK);
  play(1000);
  EXPECT_TRUE(HeadlessAudioLost()) << "opened again without its server";
  EXPECT_EQ(HeadlessCapturedAudio().size(), lostAt) << "heard while the output was lost";
  EXPECT_FALSE(Playing(effect)) << "a sound asked for while the output was lost did not end in its time";

  HeadlessSetAudioServerRunning(true);
  comeBack();
  // Gone again at once: the same loss.
  play(100);
  HeadlessSetAudioServerRunning(false);
  play(500);
  HeadlessSetAudioServerRunning(true);
  comeBack();
  DWORD position = 0;
  ASSERT_EQ(longer->GetCurrentPosition(&position, nullptr), DS_OK);
  EXPECT_NEAR(position, elapsed * 11025.0 / 1000.0, 2.0) << "the sound did not move on while it was not heard";
  const size_t back = HeadlessCapturedAudio().size();
  ASSERT_EQ(effect->Play(0, 0, 0), DS_OK);
  play(50);
  const std::vector<float> heard = heardFrom(back);
  ASSERT_EQ(heard.size(), 2 * 2205u);
  EXPECT_FLOAT_EQ(heard[2 * 1102], 0.75f) << "the longer sound and the effect together";
  play(500);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "gorvix: the sound output was lost (the default device); the game goes on without sound\n"
            "gorvix: the sound output is back (the default device)\n");
  effect->Release();
  longer->Release();
}
