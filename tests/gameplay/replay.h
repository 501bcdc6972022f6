// Whole games replayed on the headless host. A script is a small text file of key
// presses and releases, the F1 and F7 commands and frame snapshots at given times of
// the virtual clock; the replay sets up the display, the sprites, the keyboard and the
// sound as start-up does, then runs the main loop's frame steps and records every tick.
//
// Script lines, '#' starting a comment:
//   name <text>                 the player's name (default "Tester")
//   pass <milliseconds>         virtual time one loop pass takes besides the flip (default
//                               4.5, so that with the flip's half millisecond a pass takes 5)
//   <seconds> press|release <RIGHT|LEFT|UP|DOWN>
//   <seconds> F1|F7             the window's new game and next level
//   <seconds> away|back         the window loses the focus to another one, or gets it back
//   <seconds> snapshot          keeps the frame presented by the next frame step
//   <seconds> end               the replay stops
// Times count from the start of the replay and must not go backwards.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ReplayAction {
  enum Kind { Press, Release, NewGame, NextLevel, Away, Back, Snapshot, End };
  double seconds = 0;
  Kind kind = End;
  int key = 0;  // DIK code for Press and Release
};

struct ReplayScript {
  std::string name = "Tester";
  double passMilliseconds = 4.5;
  std::vector<ReplayAction> actions;  // in time order, ending with End
};

// Parses a script; on a fault returns false with the line and what is wrong in error.
bool ParseReplayScript(const std::string& text, ReplayScript& script, std::string& error);
// Reads tests/gameplay/scripts/<name>.txt; a fault fails the calling test.
ReplayScript LoadReplayScript(const std::string& name);

// The state after one game tick.
struct TickRecord {
  uint64_t count = 0;  // the virtual clock when the tick's frame step began
  int level = 0;
  int hitsLeft = 0;
  float points = 0;
  int dead = 0;
  int playerX = 0, playerFacing = 0, playerFrame = 0, flameFrame = 0;
  int bossX = 0, bossDirection = 0;
  int bombActive = 0, bombX = 0, bombY = 0;
  struct Walker {
    int alive, x, direction;
    bool operator==(const Walker&) const = default;
  };
  std::array<Walker, 10> walkers{};
  struct Missile {
    int active, x, y, direction;
    bool operator==(const Missile&) const = default;
  };
  std::array<Missile, 3> missiles{};
  struct Blast {
    int active, frame, x, y;
    bool operator==(const Blast&) const = default;
  };
  std::array<Blast, 10> explosions{};
  uint64_t frameHash = 0;  // of the picture the tick's frame step presented
  bool operator==(const TickRecord&) const = default;
};

// What the window's F1 or F7 did, seen right after it.
struct CommandRecord {
  uint64_t count = 0;  // before the command
  uint64_t doneCount = 0;  // after it (the time-bonus count blocks)
  bool newGame = false;
  int levelBefore = 0, levelAfter = 0;
  float pointsBefore = 0, pointsAfter = 0;
  int deadAfter = 0;
  uint64_t bonusSteps = 0;  // point sounds of its time-bonus count
  bool operator==(const CommandRecord&) const = default;
};

// A level that ended in a frame step because the boss had no hits left.
struct LevelEndRecord {
  uint64_t count = 0;
  uint64_t doneCount = 0;
  int levelBefore = 0, levelAfter = 0;
  float pointsAfter = 0;
  uint64_t levelStartCount = 0;  // when the ended level began
  uint64_t bonusSteps = 0;       // point sounds of its time-bonus count: one a step
  bool operator==(const LevelEndRecord&) const = default;
};

struct FrameSnapshot {
  double seconds = 0;
  std::vector<uint8_t> pixels;   // 800 x 600 palette indices
  std::vector<uint8_t> palette;  // 256 x (r, g, b)
  bool operator==(const FrameSnapshot&) const = default;
};

struct ReplayRecord {
  bool setUp = false;  // start-up succeeded
  std::string error;   // what failed when it did not
  std::vector<TickRecord> ticks;
  std::vector<CommandRecord> commands;
  std::vector<LevelEndRecord> levelEnds;
  std::vector<FrameSnapshot> snapshots;
  uint64_t frameSteps = 0;
  // The state when the replay ended.
  int level = 0;
  int hitsLeft = 0;
  float points = 0;
  int dead = 0;
  bool gameStarted = false;
};

// Runs the script in a child process, a new run of the test program, so that every
// replay starts from a fresh program (its game objects made before its entry, its
// unseeded random sides and the tick's own clocks made on first use), with the virtual
// counter starting at the origin (a count of the 10 MHz clock: 0, or a machine's uptime).
ReplayRecord RunReplay(const ReplayScript& script, uint64_t counterOrigin = 0);

// The test program run again by RunReplay: its only argument, and what it does then
// (reads the script, replays it and answers with the record).
constexpr char kReplayChildArgument[] = "--replay-child";
[[noreturn]] void RunReplayChild();

// Seconds of the virtual clock.
double CountSeconds(uint64_t count);
