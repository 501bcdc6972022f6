// Whole games replayed from scripts, and what a replay records. A script is a small
// text file of key presses and releases, the F1 and F7 commands and frame snapshots at
// given times of a virtual clock; the replay sets up the display, the sprites, the
// keyboard and the sound as start-up does, then runs the main loop's frame steps and
// records every tick. The headless host replays them (replay.h), and so does a driver
// of the Windows build under the system's own DirectX.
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
  bool operator==(const ReplayAction&) const = default;
};

struct ReplayScript {
  std::string name = "Tester";
  double passMilliseconds = 4.5;
  std::vector<ReplayAction> actions;  // in time order, ending with End
  bool operator==(const ReplayScript&) const = default;
};

// Parses a script; on a fault returns false with the line and what is wrong in error.
bool ParseReplayScript(const std::string& text, ReplayScript& script, std::string& error);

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
  uint64_t frameHash = 0;          // of the picture the tick's frame step presented
  uint64_t textlessFrameHash = 0;  // of the same picture with its text areas blanked
  bool operator==(const TickRecord&) const = default;
};

// What the window's F1 or F7 did, seen right after it.
struct CommandRecord {
  uint64_t count = 0;      // before the command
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
  bool operator==(const ReplayRecord&) const = default;
};

// The record as plain bytes, to cross from a child process or another program; the
// layout is the same for 64-bit Linux and Windows.
std::string SerialiseReplay(const ReplayRecord& record);
bool DeserialiseReplay(const std::string& bytes, ReplayRecord& record);
// The script crosses to a child process the same way.
std::string SerialiseReplayScript(const ReplayScript& script);
bool DeserialiseReplayScript(const std::string& bytes, ReplayScript& script);

// Where the game writes GDI text, whose letters differ between one system's fonts and
// another's: each pair of status panel lines from the first one's top to 16 pixels
// below the second's (the taller line of our font and the system's), across the whole
// width so that wider letters stay inside, and the time-bonus line across the width of
// the next-level screen.
struct TextArea {
  int left, top, right, bottom;
};
inline constexpr TextArea kTextAreas[] = {{0, 505, 800, 534}, {0, 545, 800, 574}, {270, 374, 550, 394}};
// Whether the screen point lies in one of them.
bool InTextArea(int x, int y);
// The hash of an 800 x 600 picture, with its text areas left out when textless.
uint64_t FrameHash(const std::vector<uint8_t>& pixels, bool textless);
