// One replay through the game's own start-up steps and frame step, on whatever supplies
// the clock, the keys and the sounds: the headless host, or a driver of the Windows build.
#pragma once
#include <cstdint>

#include "tests/gameplay/replay_record.h"

class ReplayHost {
 public:
  virtual ~ReplayHost() = default;
  // Before start-up: a fresh clock at 0 and no keys down.
  virtual void Begin() = 0;
  // After start-up, with the display, the keyboard and the sound made.
  virtual void Started() {}
  // A key of the script goes down or up; the next keyboard read sees it.
  virtual void Key(int dik, bool down) = 0;
  // The game window loses the focus to another one, or gets it back.
  virtual void Focus(bool focused) = 0;
  // The clock moves on by the rest of a loop pass, in counts of the performance counter.
  virtual void Advance(uint64_t counts) = 0;
  // How often the point sound has started so far.
  virtual uint64_t PointSounds() = 0;
};

ReplayRecord PlayReplay(const ReplayScript& script, ReplayHost& host);
