/*
 * Plays a replay script in a child process and brings its record back, so a crash there becomes an
 * error in the record and leaves the test running. RunReplay serialises the script into the child;
 * RunReplayChild reads it there, plays it through HeadlessReplayHost and exits with the serialised
 * record, which RunReplay decodes.
 */
#include "tests/gameplay/replay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/host/headless/headless.h"
#include "platform/host/headless/headless_audio.h"
#include "platform/user/window_object.h"
#include "sound/sound_effect.h"
#include "tests/gameplay/program.h"
#include "tests/gameplay/replay_play.h"
#include "tests/support/child_process.h"

#ifndef GORVIX_REPLAY_SCRIPTS
#error "the build names the folder of the replay scripts"
#endif

namespace {
// Keys and focus reach the layer as the desktop's events; the virtual clock moves only
// when told, by Sleep and by the flip's half millisecond.
class HeadlessReplayHost : public ReplayHost {
 public:
  void Begin() override {
    HeadlessReset();
    HeadlessResetAudio();
  }
  void Key(int dik, bool down) override {
    HostEvent e;
    e.type = down ? HOST_EVENT_KEY_DOWN : HOST_EVENT_KEY_UP;
    e.dik = static_cast<uint8_t>(dik);
    e.window = WindowHost(ProgramWindow());
    HeadlessQueueEvent(e);
  }
  void Focus(bool focused) override { HeadlessSetFocus(WindowHost(ProgramWindow()), focused); }
  // The step is relative while the clock is set to an absolute count: 400000 counts move it on by
  // 0.04 s.
  void Advance(uint64_t counts) override { HeadlessSetClock(HostClockCount() + counts); }
  uint64_t PointSounds() override {
    uint64_t n = 0;
    for (const auto& start : HeadlessAudioStarts())
      if (gPointSound->buffer && start.buffer == gPointSound->buffer) ++n;
    return n;
  }
};
}  // namespace

ReplayScript LoadReplayScript(const std::string& name) {
  const std::string path = std::string(GORVIX_REPLAY_SCRIPTS) + "/" + name + ".txt";
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  ReplayScript script;
  std::string error;
  // A failed open sets only the fail bit, so both tests are false. These checks do not stop the
  // function: the caller still gets a script, perhaps an empty one.
  EXPECT_TRUE(file.good() || file.eof()) << "cannot read " << path;
  EXPECT_TRUE(ParseReplayScript(text.str(), script, error)) << path << ": " << error;
  return script;
}

ReplayRecord RunReplay(const ReplayScript& script, uint64_t counterOrigin) {
  ReplayRecord record;
  const ChildRun run =
      RunSelfInChild({kReplayChildArgument}, {{"GORVIX_HEADLESS_CLOCK_ORIGIN", std::to_string(counterOrigin)}},
                     SerialiseReplayScript(script));
  if (!run.started) {
    record.error = "no child process";
  } else if (!run.EndedNormally() || !DeserialiseReplay(run.bytes, record)) {
    // Decoding may have filled part of the record before it failed, so it starts afresh and
    // carries only the error.
    record = ReplayRecord{};
    record.error = WIFSIGNALED(run.status) ? "the replay died of signal " + std::to_string(WTERMSIG(run.status))
                                           : "the replay broke off";
  }
  return record;
}

double CountSeconds(uint64_t count) { return static_cast<double>(count) / kHeadlessClockFrequency; }

void RunReplayChild() {
  ReplayScript script;
  // _exit skips the exit handlers and stream flushing of the test program.
  if (!DeserialiseReplayScript(ReadChildInput(), script)) _exit(3);
  HeadlessReplayHost host;
  ExitChildWith(SerialiseReplay(PlayReplay(script, host)));
}
