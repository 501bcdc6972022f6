/*
 * Drives the game through one script and collects what happened. Each pass of the loop applies the
 * actions that have come due, dispatches at most one window message, runs one frame step and moves
 * the host's clock on. What goes into the record is read from the game's globals and the screen
 * around those calls. Recorded clock counts are relative to a start taken after start-up, so the
 * counter's own origin drops out of them.
 */
#include "tests/gameplay/replay_play.h"

#include <cmath>
#include <cstring>

#include <windows.h>
#include <ddraw.h>

#include "display/display.h"
#include "game/game_flow.h"
#include "game/game_objects.h"
#include "input/keyboard.h"
#include "sound/sound_effect.h"
#include "tests/gameplay/program.h"

namespace {
uint64_t Now() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<uint64_t>(count.QuadPart);
}

// Rounds to the nearest count instead of cutting off: at 10 MHz a pass of 4.5 ms is 45000 counts.
uint64_t SecondsToCount(double seconds) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<uint64_t>(std::llround(seconds * static_cast<double>(frequency.QuadPart)));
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
  // The record has room for exactly 10 walkers, 3 missiles and 10 explosions, and nothing checks
  // the index, so the game's counts must not exceed these.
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
  // DirectDraw refuses a description whose size is not filled in.
  desc.dwSize = sizeof desc;
  // If the lock fails the picture stays empty, while the palette is still filled in.
  if (SUCCEEDED(gPrimarySurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) {
    const auto* bytes = static_cast<const uint8_t*>(desc.lpSurface);
    // Rows are copied one at a time because the pitch may be wider than the picture; FrameHash
    // relies on rows that follow each other without gaps.
    for (DWORD y = 0; y < desc.dwHeight; ++y)
      s.pixels.insert(s.pixels.end(), bytes + y * desc.lPitch, bytes + y * desc.lPitch + desc.dwWidth);
    gPrimarySurface->Unlock(nullptr);
  }
  PALETTEENTRY entries[256] = {};
  // Without a palette the entries stay zero, so a snapshot still gets its 768 palette bytes.
  if (gPalette) gPalette->GetEntries(0, 0, 256, entries);
  for (const PALETTEENTRY& e : entries) s.palette.insert(s.palette.end(), {e.peRed, e.peGreen, e.peBlue});
  return s;
}
}  // namespace

ReplayRecord PlayReplay(const ReplayScript& script, ReplayHost& host) {
  ReplayRecord record;
  host.Begin();
  if (!SetUpProgram(script.name, record.error)) return record;
  record.setUp = true;
  host.Started();

  const uint64_t start = Now();
  const uint64_t pass = SecondsToCount(script.passMilliseconds / 1000.0);
  uint64_t levelStart = start;
  // Taken after start-up, so that no earlier sound counts towards the first bonus.
  uint64_t soundsSeen = host.PointSounds();
  // The point sounds since the last look.
  auto pointSounds = [&] {
    const uint64_t now = host.PointSounds(), n = now - soundsSeen;
    soundsSeen = now;
    return n;
  };
  bool snapshotDue = false;
  double snapshotSeconds = 0;
  size_t next = 0;
  for (;;) {
    // The window's commands and the keys come between two frame steps, as messages do.
    bool ended = false;
    // The clock is read again for each action because a command may block while it counts the
    // bonus; actions that fell due meanwhile run in this same pass.
    while (next < script.actions.size() && start + SecondsToCount(script.actions[next].seconds) <= Now()) {
      const ReplayAction& a = script.actions[next++];
      // End is the only way out of the loop, so the script must hold one; ParseReplayScript
      // insists on it.
      if (a.kind == ReplayAction::End) {
        ended = true;
        break;
      }
      if (a.kind == ReplayAction::Press || a.kind == ReplayAction::Release) {
        host.Key(a.key, a.kind == ReplayAction::Press);
      } else if (a.kind == ReplayAction::Away || a.kind == ReplayAction::Back) {
        host.Focus(a.kind == ReplayAction::Back);
      } else if (a.kind == ReplayAction::Snapshot) {
        snapshotDue = true;
        snapshotSeconds = a.seconds;
      } else {
        CommandRecord c;
        c.count = Now() - start;
        c.newGame = a.kind == ReplayAction::NewGame;
        c.levelBefore = gLevel;
        c.pointsBefore = gPlayer->Points();
        if (c.newGame) StartNewGame();
        else AdvanceLevel();
        c.doneCount = Now() - start;
        c.levelAfter = gLevel;
        c.pointsAfter = gPlayer->Points();
        c.deadAfter = gPlayer->IsDead();
        c.bonusSteps = pointSounds();
        record.commands.push_back(c);
        // The next level's time starts after the command, so the bonus count does not eat into it.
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
      const FrameSnapshot shown = Screen(0);
      t.frameHash = FrameHash(shown.pixels, false);
      t.textlessFrameHash = FrameHash(shown.pixels, true);
      record.ticks.push_back(t);
    }
    // Commands ran before levelBefore was read, so a change seen here came from the frame step
    // itself.
    if (gLevel != levelBefore) {
      LevelEndRecord end;
      end.count = before - start;
      end.doneCount = Now() - start;
      end.levelBefore = levelBefore;
      end.levelAfter = gLevel;
      end.levelStartCount = levelStart - start;
      end.pointsAfter = gPlayer->Points();
      end.bonusSteps = pointSounds();
      record.levelEnds.push_back(end);
      levelStart = Now();
    }
    if (snapshotDue) {
      record.snapshots.push_back(Screen(snapshotSeconds));
      snapshotDue = false;
    }
    // The rest of the loop pass: taking the message and the pass itself.
    host.Advance(pass);
  }
  record.level = gLevel;
  record.hitsLeft = gBossHitsLeft;
  record.points = gPlayer->Points();
  record.dead = gPlayer->IsDead();
  record.gameStarted = gGameStarted;
  return record;
}
