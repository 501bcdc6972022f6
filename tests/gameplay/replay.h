// Whole games replayed on the headless host, each in a fresh child process.
#pragma once
#include <cstdint>
#include <string>

#include "tests/gameplay/replay_record.h"

// Reads tests/gameplay/scripts/<name>.txt; a fault fails the calling test.
ReplayScript LoadReplayScript(const std::string& name);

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
