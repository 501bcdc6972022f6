// The headless host's sound output for tests: it plays on the virtual clock, records
// which buffer started when, can stand for a machine without sound or a sound server
// that goes away and comes back, and can keep what it played.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host_audio.h"

// false: no output can be opened (as on a machine without sound).
void HeadlessSetAudioAvailable(bool available);
void HeadlessSetAudioDevices(std::vector<std::string> names);
// The format of outputs opened from now on (44100 Hz stereo at first).
void HeadlessSetAudioFormat(int rate, int channels);
bool HeadlessAudioOpen();
// The open output is at rest: it pulls nothing.
bool HeadlessAudioResting();

struct HeadlessAudioStart {
  const void* buffer;  // the IDirectSoundBuffer that started
  uint64_t at;         // the virtual clock's count when it started
};
const std::vector<HeadlessAudioStart>& HeadlessAudioStarts();

// Keeps every sample played from now on (off at first): interleaved, in the open format.
void HeadlessCaptureAudio(bool capture);
// What was played up to the virtual clock's present.
const std::vector<float>& HeadlessCapturedAudio();
// Whether the mixer said at the latest pull that a sound still plays.
bool HeadlessAudioStillPlaying();

// The sound server goes away (false: the open output is lost, and no output can be
// opened) or comes back (true: the host opens a lost output again by itself when its
// events are next read, twice a second at most).
void HeadlessSetAudioServerRunning(bool running);
// The open output was lost and is not open again yet.
bool HeadlessAudioLost();
// What the host does for its sound output each time its events are read.
void HeadlessWatchAudio();

// Sound back to its first state: available, its server running, one device, 44100 Hz
// stereo, nothing recorded or captured. An open output stays open, playing on from the present.
void HeadlessResetAudio();
