// Every replay script played twice: by the headless host over our layer, and by the
// Windows build's replay driver under Wine's own DirectX, GDI and DirectInput. Their
// records must agree tick for tick and frame for frame, the GDI text areas aside, where
// each system draws its own letters.
//
// Run by tests/windows/replay_test.py, which makes the Wine prefix and the desktop:
//   GORVIX_WINE=wine64 GORVIX_REPLAY_DRIVER=build-windows/replay_driver.exe
//   GORVIX_REPLAY_WORK=<folder for the records> wine_replay_check
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/gameplay/replay.h"

namespace {
namespace fs = std::filesystem;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Scripts that move the focus away are left out: what a window that loses the
// desktop's focus does to full-screen surfaces is each system's own.
bool MovesTheFocus(const ReplayScript& script) {
  for (const ReplayAction& a : script.actions)
    if (a.kind == ReplayAction::Away || a.kind == ReplayAction::Back) return true;
  return false;
}

std::vector<std::string> ComparedScripts() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(GORVIX_REPLAY_SCRIPTS)) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    ReplayScript script;
    std::string error;
    // A script that does not parse stays in, so that its test fails and says why.
    if (ParseReplayScript(text.str(), script, error) && MovesTheFocus(script)) continue;
    names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A path as the Windows program sees it: Wine shows the Unix root as drive Z.
std::string WindowsPath(const fs::path& path) { return "Z:" + fs::absolute(path).string(); }

// Runs the driver under Wine in the source folder (the game reads resource/ there);
// the exit status, or -1 when it did not end within the time.
int RunDriver(const std::string& script, const std::string& record) {
  const std::string wine = Env("GORVIX_WINE"), driver = Env("GORVIX_REPLAY_DRIVER");
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (chdir(fs::path(GORVIX_REPLAY_SCRIPTS).parent_path().parent_path().parent_path().c_str()) != 0) _exit(126);
    execlp(wine.c_str(), wine.c_str(), driver.c_str(), script.c_str(), record.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Describe(const TickRecord& t) {
  std::ostringstream s;
  s << "count " << t.count << " level " << t.level << " hits " << t.hitsLeft << " points " << t.points << " dead "
    << t.dead << " player " << t.playerX << "/" << t.playerFacing << "/" << t.playerFrame << "/" << t.flameFrame
    << " boss " << t.bossX << "/" << t.bossDirection << " bomb " << t.bombActive << "@" << t.bombX << "," << t.bombY;
  for (const auto& w : t.walkers)
    if (w.alive) s << " walker " << w.x << "/" << w.direction;
  for (const auto& m : t.missiles)
    if (m.active) s << " missile " << m.x << "," << m.y;
  for (const auto& e : t.explosions)
    if (e.active) s << " blast " << e.frame << "@" << e.x << "," << e.y;
  return s.str();
}

// The same tick with the text areas' pixels left out of the picture's hash.
bool SameTick(TickRecord a, TickRecord b) {
  a.frameHash = b.frameHash = 0;
  return a == b;
}

class WineReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(WineReplay, TicksAndFramesMatchTheHeadlessHost) {
  ASSERT_FALSE(Env("GORVIX_WINE").empty() || Env("GORVIX_REPLAY_DRIVER").empty() || Env("GORVIX_REPLAY_WORK").empty())
      << "run by tests/windows/replay_test.py";
  const std::string name = GetParam();
  const ReplayScript script = LoadReplayScript(name);
  const ReplayRecord ours = RunReplay(script);
  ASSERT_TRUE(ours.setUp) << ours.error;

  const fs::path recordFile = fs::path(Env("GORVIX_REPLAY_WORK")) / (name + ".record");
  fs::remove(recordFile);
  const fs::path scriptFile = fs::path(GORVIX_REPLAY_SCRIPTS) / (name + ".txt");
  ASSERT_EQ(RunDriver(WindowsPath(scriptFile), WindowsPath(recordFile)), 0) << "the replay driver failed under Wine";
  std::ifstream file(recordFile, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  ReplayRecord theirs;
  ASSERT_TRUE(DeserialiseReplay(bytes.str(), theirs)) << "the driver's record does not read";
  ASSERT_TRUE(theirs.setUp) << theirs.error;

  for (size_t i = 0; i < std::min(ours.ticks.size(), theirs.ticks.size()); ++i)
    ASSERT_TRUE(SameTick(ours.ticks[i], theirs.ticks[i]))
        << "tick " << i << "\n  headless: " << Describe(ours.ticks[i]) << "\n  Wine:     " << Describe(theirs.ticks[i])
        << "\n  pictures "
        << (ours.ticks[i].textlessFrameHash == theirs.ticks[i].textlessFrameHash ? "alike" : "differ");
  ASSERT_EQ(ours.ticks.size(), theirs.ticks.size()) << "ticks";
  EXPECT_TRUE(ours.commands == theirs.commands) << "F1 and F7";
  EXPECT_TRUE(ours.levelEnds == theirs.levelEnds) << "level ends";
  EXPECT_EQ(ours.frameSteps, theirs.frameSteps);
  EXPECT_EQ(ours.level, theirs.level);
  EXPECT_EQ(ours.hitsLeft, theirs.hitsLeft);
  EXPECT_EQ(ours.points, theirs.points);
  EXPECT_EQ(ours.dead, theirs.dead);
  EXPECT_EQ(ours.gameStarted, theirs.gameStarted);

  ASSERT_EQ(ours.snapshots.size(), theirs.snapshots.size()) << "snapshots";
  for (size_t s = 0; s < ours.snapshots.size(); ++s) {
    const FrameSnapshot &a = ours.snapshots[s], &b = theirs.snapshots[s];
    EXPECT_EQ(a.palette, b.palette) << "the palette of snapshot " << s;
    ASSERT_EQ(a.pixels.size(), b.pixels.size()) << "snapshot " << s;
    size_t differing = 0, first = a.pixels.size();
    for (size_t i = 0; i < a.pixels.size(); ++i) {
      if (InTextArea(static_cast<int>(i % 800), static_cast<int>(i / 800)) || a.pixels[i] == b.pixels[i]) continue;
      if (!differing++) first = i;
    }
    EXPECT_EQ(differing, 0u) << "snapshot " << s << " at " << a.seconds << " s: first at (" << first % 800 << ","
                             << first / 800 << ")";
  }
  std::string areas;
  for (const TextArea& a : kTextAreas)
    areas += " (" + std::to_string(a.left) + "," + std::to_string(a.top) + ")-(" + std::to_string(a.right) + "," +
             std::to_string(a.bottom) + ")";
  std::printf("%s: %zu ticks and %zu snapshots alike, text areas left out:%s\n", name.c_str(), ours.ticks.size(),
              ours.snapshots.size(), areas.c_str());
}

INSTANTIATE_TEST_SUITE_P(Scripts, WineReplay, ::testing::ValuesIn(ComparedScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
}  // namespace
