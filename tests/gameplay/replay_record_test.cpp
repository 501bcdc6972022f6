// The record and the script cross between processes as bytes: every field comes back as
// it went, and bytes cut short, too long or with a count larger than they hold are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "tests/gameplay/replay_record.h"

namespace {
// Every field differs from its default, so that a field either direction left out
// comes back changed.
ReplayRecord FullRecord() {
  ReplayRecord r;
  r.setUp = true;
  r.error = "no error, just words";
  TickRecord tick;
  tick.count = 12345;
  tick.level = 2;
  tick.hitsLeft = 7;
  tick.points = 42.5f;
  tick.dead = 1;
  tick.playerX = 410;
  tick.playerFacing = 2;
  tick.playerFrame = 3;
  tick.flameFrame = 1;
  tick.bossX = 333;
  tick.bossDirection = 2;
  tick.bombActive = 1;
  tick.bombX = 389;
  tick.bombY = 211;
  tick.walkers[4] = {1, 250, 2};
  tick.missiles[1] = {1, 470, 380, 0};
  tick.explosions[9] = {1, 4, 300, 120};
  tick.frameHash = 0x0123456789ABCDEFull;
  tick.textlessFrameHash = 0xFEDCBA9876543210ull;
  r.ticks = {tick, tick};
  r.ticks[1].count = 23456;
  r.commands = {{100, 200, true, 1, 2, 3.5f, 140.0f, 1, 137}};
  r.levelEnds = {{300, 400, 2, 3, 512.25f, 250, 88}, {500, 600, 3, 4, 700.0f, 450, 12}};
  r.snapshots = {{1.5, {1, 2, 3}, {4, 5, 6, 7, 8, 9}}, {2.25, {}, {10}}};
  r.frameSteps = 9876;
  r.level = 4;
  r.hitsLeft = -1;
  r.points = -3.75f;
  r.dead = 1;
  r.gameStarted = true;
  return r;
}

ReplayScript FullScript() {
  ReplayScript s;
  s.name = "Zoë";
  s.passMilliseconds = 9.25;
  s.actions = {{0.5, ReplayAction::Press, 0xCD}, {1.0, ReplayAction::NewGame, 0}, {3.0, ReplayAction::End, 0}};
  return s;
}

TEST(ReplayRecordBytes, EveryFieldOfTheRecordComesBack) {
  const ReplayRecord sent = FullRecord();
  ReplayRecord received;
  ASSERT_TRUE(DeserialiseReplay(SerialiseReplay(sent), received));
  EXPECT_EQ(received, sent);
}

TEST(ReplayRecordBytes, EveryFieldOfTheScriptComesBack) {
  const ReplayScript sent = FullScript();
  ReplayScript received;
  received.actions.clear();
  ASSERT_TRUE(DeserialiseReplayScript(SerialiseReplayScript(sent), received));
  EXPECT_EQ(received, sent);
}

TEST(ReplayRecordBytes, BytesCutShortOrTooLongAreRefused) {
  const std::string record = SerialiseReplay(FullRecord());
  const std::string script = SerialiseReplayScript(FullScript());
  for (size_t size = 0; size < record.size(); ++size) {
    ReplayRecord r;
    EXPECT_FALSE(DeserialiseReplay(record.substr(0, size), r)) << "the record cut to " << size << " bytes";
  }
  for (size_t size = 0; size < script.size(); ++size) {
    ReplayScript s;
    EXPECT_FALSE(DeserialiseReplayScript(script.substr(0, size), s)) << "the script cut to " << size << " bytes";
  }
  ReplayRecord r;
  EXPECT_FALSE(DeserialiseReplay(record + '\0', r));
  ReplayScript s;
  EXPECT_FALSE(DeserialiseReplayScript(script + '\0', s));
}

TEST(ReplayRecordBytes, ACountLargerThanTheBytesLeftIsRefused) {
  // The record's error text is its second field: its length follows the one-byte flag.
  std::string bytes = SerialiseReplay(FullRecord());
  const uint64_t huge = uint64_t{1} << 40;
  std::memcpy(bytes.data() + sizeof(bool), &huge, sizeof(huge));
  ReplayRecord r;
  EXPECT_FALSE(DeserialiseReplay(bytes, r));
  // So is a list of snapshots longer than the bytes after its count could hold, before
  // any room is made for it.
  ReplayRecord few;
  few.snapshots = {{1.0, {}, {}}};
  std::string listed = SerialiseReplay(few);
  const size_t countAt = sizeof(bool) + 4 * sizeof(uint64_t);  // the flag, the error, three empty lists
  uint64_t count = 0;
  std::memcpy(&count, listed.data() + countAt, sizeof(count));
  ASSERT_EQ(count, 1u) << "the snapshots' count is not where the test looks";
  std::memcpy(listed.data() + countAt, &huge, sizeof(huge));
  EXPECT_FALSE(DeserialiseReplay(listed, r));
}
}  // namespace
