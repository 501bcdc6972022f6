// The replays of the headless tests, played by the Windows build under the system's own
// DirectX: the game's start-up steps and frame step as on the headless host, with a
// virtual clock, the headless host's flip cost and the script's keys handed straight
// to the keyboard read.
//   replay_driver <script.txt> <record-file>
// writes the record for the headless side to compare (tests/windows/wine_replay_check).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <windows.h>

#include "display/display.h"
#include "game/game_objects.h"
#include "input/keyboard.h"
#include "sound/sound_effect.h"
#include "tests/gameplay/replay_play.h"
#include "tests/windows/method_stand_ins.h"
#include "tests/windows/virtual_clock.h"

namespace {
// What a flip that waits costs on the headless host: half a millisecond.
constexpr unsigned long long kFlipCounts = kVirtualClockFrequency / 2000;

uint8_t gKeys[256] = {};
bool gFocused = true;
uint64_t gPointSounds = 0;

class DriverReplayHost : public ReplayHost {
 public:
  void Begin() override {}
  void Started() override {
    MethodStandIns standIns;
    standIns.flipWaits = [] { AdvanceVirtualClock(kFlipCounts); };
    standIns.readKeys = [](uint8_t* states) {
      if (!gFocused) return false;
      std::memcpy(states, gKeys, sizeof gKeys);
      return true;
    };
    standIns.played = [] { ++gPointSounds; };
    InstallMethodStandIns(gPrimarySurface, gKeyboard, gPointSound->buffer, standIns);
  }
  void Key(int dik, bool down) override { gKeys[dik & 0xFF] = down ? 0x80 : 0; }
  // Without the desktop's focus the keyboard cannot be read; the system's own surface
  // loss is not played, so scripts that change the focus are not compared.
  void Focus(bool focused) override { gFocused = focused; }
  void Advance(uint64_t counts) override { AdvanceVirtualClock(counts); }
  uint64_t PointSounds() override { return gPointSounds; }
};
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: replay_driver <script.txt> <record-file>\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  ReplayScript script;
  std::string error;
  if (!in || !ParseReplayScript(text.str(), script, error)) {
    std::fprintf(stderr, "replay_driver: %s: %s\n", argv[1], in ? error.c_str() : "cannot read it");
    return 2;
  }
  DriverReplayHost host;
  const ReplayRecord record = PlayReplay(script, host);
  std::ofstream out(argv[2], std::ios::binary);
  out << SerialiseReplay(record);
  out.close();
  if (!out) {
    std::fprintf(stderr, "replay_driver: cannot write %s\n", argv[2]);
    return 2;
  }
  if (!record.setUp) std::fprintf(stderr, "replay_driver: %s\n", record.error.c_str());
  return record.setUp ? 0 : 1;
}
