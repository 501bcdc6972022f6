#include "tests/gameplay/replay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <windows.h>
#include <ddraw.h>

#include "app/game_objects.h"
#include "display/display.h"
#include "game/game_flow.h"
#include "input/keyboard.h"
#include "platform/host/headless/headless.h"
#include "platform/host/headless/headless_audio.h"
#include "platform/user/window_object.h"
#include "sound/sound_effect.h"
#include "tests/gameplay/program.h"
#include "tests/support/child_process.h"

#ifndef GORVIX_REPLAY_SCRIPTS
#error "the build names the folder of the replay scripts"
#endif

namespace {
constexpr uint64_t kCountsPerSecond = kHeadlessClockFrequency;

uint64_t SecondsToCount(double seconds) { return static_cast<uint64_t>(std::llround(seconds * kCountsPerSecond)); }

bool KeyCode(const std::string& name, int& key) {
  struct Named {
    const char* name;
    int key;
  } keys[] = {{"RIGHT", DIK_RIGHT}, {"LEFT", DIK_LEFT}, {"UP", DIK_UP}, {"DOWN", DIK_DOWN}};
  for (const Named& k : keys)
    if (name == k.name) {
      key = k.key;
      return true;
    }
  return false;
}

// ---- The record crosses from the child to the parent as plain bytes.
struct Writer {
  std::string bytes;
  template <typename T>
  void Pod(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
  }
  template <typename T>
  void Vector(const std::vector<T>& values) {
    Pod(static_cast<uint64_t>(values.size()));
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
  }
  void String(const std::string& s) {
    Pod(static_cast<uint64_t>(s.size()));
    bytes.append(s);
  }
};

struct Reader {
  const std::string& bytes;
  size_t at = 0;
  bool ok = true;
  template <typename T>
  void Pod(T& value) {
    if (!ok || at + sizeof(T) > bytes.size()) {
      ok = false;
      return;
    }
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
  }
  uint64_t Count(size_t each) {
    uint64_t n = 0;
    Pod(n);
    if (ok && (each == 0 ? n > bytes.size() - at : n > (bytes.size() - at) / each)) ok = false;
    return ok ? n : 0;
  }
  template <typename T>
  void Vector(std::vector<T>& values) {
    values.resize(Count(sizeof(T)));
    if (!ok || values.empty()) return;  // an empty vector's data may be null
    std::memcpy(values.data(), bytes.data() + at, values.size() * sizeof(T));
    at += values.size() * sizeof(T);
  }
  void String(std::string& s) {
    s.resize(Count(1));
    if (!ok) return;
    std::memcpy(s.data(), bytes.data() + at, s.size());
    at += s.size();
  }
};

std::string Serialise(const ReplayRecord& r) {
  Writer w;
  w.Pod(r.setUp);
  w.String(r.error);
  w.Vector(r.ticks);
  w.Vector(r.commands);
  w.Vector(r.levelEnds);
  w.Pod(static_cast<uint64_t>(r.snapshots.size()));
  for (const FrameSnapshot& s : r.snapshots) {
    w.Pod(s.seconds);
    w.Vector(s.pixels);
    w.Vector(s.palette);
  }
  w.Pod(r.frameSteps);
  w.Pod(r.level);
  w.Pod(r.hitsLeft);
  w.Pod(r.points);
  w.Pod(r.dead);
  w.Pod(r.gameStarted);
  return w.bytes;
}

// The script crosses from the parent to the child the same way.
std::string SerialiseScript(const ReplayScript& script) {
  Writer w;
  w.String(script.name);
  w.Pod(script.passMilliseconds);
  w.Vector(script.actions);
  return w.bytes;
}

bool DeserialiseScript(const std::string& bytes, ReplayScript& script) {
  Reader in{bytes};
  in.String(script.name);
  in.Pod(script.passMilliseconds);
  in.Vector(script.actions);
  return in.ok && in.at == bytes.size();
}

bool Deserialise(const std::string& bytes, ReplayRecord& r) {
  Reader in{bytes};
  in.Pod(r.setUp);
  in.String(r.error);
  in.Vector(r.ticks);
  in.Vector(r.commands);
  in.Vector(r.levelEnds);
  r.snapshots.resize(in.Count(sizeof(double)));
  for (FrameSnapshot& s : r.snapshots) {
    in.Pod(s.seconds);
    in.Vector(s.pixels);
    in.Vector(s.palette);
  }
  in.Pod(r.frameSteps);
  in.Pod(r.level);
  in.Pod(r.hitsLeft);
  in.Pod(r.points);
  in.Pod(r.dead);
  in.Pod(r.gameStarted);
  return in.ok && in.at == bytes.size();
}

// ---- The child's side: the program set up as start-up does, then the main loop.
uint64_t Now() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<uint64_t>(count.QuadPart);
}

TickRecord Observe(uint64_t count) {
  TickRecord t;
  t.count = count;
  t.level = gLevel;
  t.hitsLeft = gBossHitsLeft;
  t.points = gPlayer->Points();
  t.dead = gPlayer->IsDead();
  t.playerX = gPlayer->X();
  t.playerFacing = gPlayer->Facing();
  t.playerFrame = gPlayer->bodyFrame;
  t.flameFrame = gPlayer->flameFrame;
  t.bossX = gBoss->X();
  t.bossDirection = gBoss->direction;
  t.bombActive = gBomb->IsActive();
  t.bombX = gBomb->X();
  t.bombY = gBomb->Y();
  for (int i = 0; i < kEnemyCount; ++i) t.walkers[i] = {gEnemies[i].alive, gEnemies[i].x, gEnemies[i].direction};
  for (int i = 0; i < kMissileCount; ++i)
    t.missiles[i] = {gMissiles[i].active, gMissiles[i].x, gMissiles[i].y, gMissiles[i].direction};
  for (int i = 0; i < kExplosionCount; ++i)
    t.explosions[i] = {gExplosions[i].active, gExplosions[i].frame, gExplosions[i].x, gExplosions[i].y};
  return t;
}

// The picture on the screen: the front buffer and the palette.
FrameSnapshot Screen(double seconds) {
  FrameSnapshot s;
  s.seconds = seconds;
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  if (SUCCEEDED(gPrimarySurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) {
    const auto* bytes = static_cast<const uint8_t*>(desc.lpSurface);
    for (DWORD y = 0; y < desc.dwHeight; ++y)
      s.pixels.insert(s.pixels.end(), bytes + y * desc.lPitch, bytes + y * desc.lPitch + desc.dwWidth);
    gPrimarySurface->Unlock(nullptr);
  }
  PALETTEENTRY entries[256] = {};
  if (gPalette) gPalette->GetEntries(0, 0, 256, entries);
  for (const PALETTEENTRY& e : entries) s.palette.insert(s.palette.end(), {e.peRed, e.peGreen, e.peBlue});
  return s;
}

uint64_t Hash(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

size_t PointSoundsSince(size_t& seen) {
  const auto& starts = HeadlessAudioStarts();
  size_t n = 0;
  for (; seen < starts.size(); ++seen)
    if (gPointSound->buffer && starts[seen].buffer == gPointSound->buffer) ++n;
  return n;
}

ReplayRecord Play(const ReplayScript& script) {
  ReplayRecord record;
  HeadlessReset();
  HeadlessResetAudio();
  if (!SetUpProgram(script.name, record.error)) return record;
  record.setUp = true;

  const uint64_t start = Now();
  const uint64_t pass = SecondsToCount(script.passMilliseconds / 1000.0);
  uint64_t levelStart = start;
  size_t soundsSeen = 0;
  PointSoundsSince(soundsSeen);
  bool snapshotDue = false;
  double snapshotSeconds = 0;
  size_t next = 0;
  for (;;) {
    // The window's commands and the keys come between two frame steps, as messages do.
    bool ended = false;
    while (next < script.actions.size() && start + SecondsToCount(script.actions[next].seconds) <= Now()) {
      const ReplayAction& a = script.actions[next++];
      if (a.kind == ReplayAction::End) {
        ended = true;
        break;
      }
      if (a.kind == ReplayAction::Press || a.kind == ReplayAction::Release) {
        HostEvent e;
        e.type = a.kind == ReplayAction::Press ? HOST_EVENT_KEY_DOWN : HOST_EVENT_KEY_UP;
        e.dik = static_cast<uint8_t>(a.key);
        e.window = WindowHost(ProgramWindow());
        HeadlessQueueEvent(e);
      } else if (a.kind == ReplayAction::Away || a.kind == ReplayAction::Back) {
        HeadlessSetFocus(WindowHost(ProgramWindow()), a.kind == ReplayAction::Back);
      } else if (a.kind == ReplayAction::Snapshot) {
        snapshotDue = true;
        snapshotSeconds = a.seconds;
      } else {
        CommandRecord c;
        c.count = Now() - start;
        c.newGame = a.kind == ReplayAction::NewGame;
        c.levelBefore = gLevel;
        c.pointsBefore = gPlayer->Points();
        if (c.newGame)
          StartNewGame();
        else
          AdvanceLevel();
        c.doneCount = Now() - start;
        c.levelAfter = gLevel;
        c.pointsAfter = gPlayer->Points();
        c.deadAfter = gPlayer->IsDead();
        c.bonusSteps = PointSoundsSince(soundsSeen);
        record.commands.push_back(c);
        levelStart = Now();
      }
    }
    if (ended) break;

    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // A tick polls the keyboard first, and the poll rewrites the whole table (or clears
    // it when the read fails); byte 0 is no key, so its mark tells whether this frame
    // step ticked.
    gKeyState[0] = 0xA5;
    const uint64_t before = Now();
    const int levelBefore = gLevel;
    FrameStep();
    ++record.frameSteps;
    const bool ticked = gKeyState[0] != 0xA5;
    gKeyState[0] = 0;
    if (ticked) {
      TickRecord t = Observe(before - start);
      t.frameHash = Hash(Screen(0).pixels);
      record.ticks.push_back(t);
    }
    if (gLevel != levelBefore) {
      LevelEndRecord end;
      end.count = before - start;
      end.doneCount = Now() - start;
      end.levelBefore = levelBefore;
      end.levelAfter = gLevel;
      end.levelStartCount = levelStart - start;
      end.pointsAfter = gPlayer->Points();
      end.bonusSteps = PointSoundsSince(soundsSeen);
      record.levelEnds.push_back(end);
      levelStart = Now();
    }
    if (snapshotDue) {
      record.snapshots.push_back(Screen(snapshotSeconds));
      snapshotDue = false;
    }
    // The rest of the loop pass: taking the message and the pass itself.
    HeadlessSetClock(HostClockCount() + pass);
  }
  record.level = gLevel;
  record.hitsLeft = gBossHitsLeft;
  record.points = gPlayer->Points();
  record.dead = gPlayer->IsDead();
  record.gameStarted = gGameStarted;
  return record;
}
}  // namespace

bool ParseReplayScript(const std::string& text, ReplayScript& script, std::string& error) {
  script = ReplayScript{};
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  double last = 0;
  bool ended = false;
  while (std::getline(lines, line)) {
    ++number;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (ended) return error = where + "nothing may follow the end", false;
    if (first == "name") {
      std::getline(words >> std::ws, script.name);
      continue;
    }
    if (first == "pass") {
      if (!(words >> script.passMilliseconds) || script.passMilliseconds < 0)
        return error = where + "pass needs milliseconds", false;
      continue;
    }
    ReplayAction a;
    char* endOfNumber = nullptr;
    a.seconds = std::strtod(first.c_str(), &endOfNumber);
    if (*endOfNumber != '\0' || !(a.seconds >= 0)) return error = where + "expected a time, got '" + first + "'", false;
    if (a.seconds < last) return error = where + "times must not go backwards", false;
    last = a.seconds;
    std::string command, key;
    if (!(words >> command)) return error = where + "a time needs a command", false;
    if (command == "press" || command == "release") {
      a.kind = command == "press" ? ReplayAction::Press : ReplayAction::Release;
      if (!(words >> key) || !KeyCode(key, a.key)) return error = where + "unknown key '" + key + "'", false;
    } else if (command == "F1") {
      a.kind = ReplayAction::NewGame;
    } else if (command == "F7") {
      a.kind = ReplayAction::NextLevel;
    } else if (command == "away") {
      a.kind = ReplayAction::Away;
    } else if (command == "back") {
      a.kind = ReplayAction::Back;
    } else if (command == "snapshot") {
      a.kind = ReplayAction::Snapshot;
    } else if (command == "end") {
      a.kind = ReplayAction::End;
      ended = true;
    } else {
      return error = where + "unknown command '" + command + "'", false;
    }
    std::string extra;
    if (words >> extra) return error = where + "unexpected '" + extra + "'", false;
    script.actions.push_back(a);
  }
  if (!ended) return error = "the script has no end", false;
  return true;
}

ReplayScript LoadReplayScript(const std::string& name) {
  const std::string path = std::string(GORVIX_REPLAY_SCRIPTS) + "/" + name + ".txt";
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  ReplayScript script;
  std::string error;
  EXPECT_TRUE(file.good() || file.eof()) << "cannot read " << path;
  EXPECT_TRUE(ParseReplayScript(text.str(), script, error)) << path << ": " << error;
  return script;
}

ReplayRecord RunReplay(const ReplayScript& script, uint64_t counterOrigin) {
  ReplayRecord record;
  const ChildRun run = RunSelfInChild({kReplayChildArgument}, {{"GORVIX_HEADLESS_CLOCK_ORIGIN", std::to_string(counterOrigin)}},
                                      SerialiseScript(script));
  if (!run.started) {
    record.error = "no child process";
  } else if (!run.EndedNormally() || !Deserialise(run.bytes, record)) {
    record = ReplayRecord{};
    record.error = WIFSIGNALED(run.status) ? "the replay died of signal " + std::to_string(WTERMSIG(run.status))
                                           : "the replay broke off";
  }
  return record;
}

double CountSeconds(uint64_t count) { return static_cast<double>(count) / kCountsPerSecond; }

void RunReplayChild() {
  ReplayScript script;
  if (!DeserialiseScript(ReadChildInput(), script)) _exit(3);
  ExitChildWith(Serialise(Play(script)));
}
