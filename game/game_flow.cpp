#include "game/game_flow.h"

#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "game/direction.h"
#include "game/game_objects.h"
#include "game/game_tick.h"
#include "game/playfield.h"
#include "game/status_panel.h"
#include "input/keyboard.h"

int gLevel = 0;
int gBossHitsLeft = 0;
bool gGameStarted = false;
RECT gPlayfieldRect = {0, 0, 0, 0};
RECT gHudRect = {0, 0, 0, 0};
DDBLTFX gBlackFill;

namespace {
// 0.05 is the single-precision constant widened, not the double 0.05: ticks are more than
// 0.04000000074505806, 0.03000000074505806 and 0.02000000074505806 s apart in levels 1 to 3.
constexpr double kTickIntervalBase = 0.05000000074505806;
constexpr double kTickIntervalPerLevel = 0.01;
constexpr int kLastLevel = 3;
constexpr int kBossHitsPerLevel = 5;
constexpr int kBossStartX = 300;
// The status panel, the band under the playfield across the screen; the strip below it
// is never drawn in play.
constexpr int kHudBottom = 580;
constexpr float kFullBonus = 200.0f;
constexpr int kBonusLostPerSecond = 2;
constexpr int kOverlayX = 250;
constexpr int kOverlayY = 200;
// The bonus box lies in the lower margin of the next-level screen; its text starts at
// the box's top-left corner.
constexpr RECT kBonusBox = {270, 374, 500, 394};
constexpr DWORD kBonusStepMilliseconds = 20;
constexpr DWORD kFinalPointsMilliseconds = 2000;

void DrawOverlay(IDirectDrawSurface7* screen) {
  gBackBuffer->BltFast(kOverlayX, kOverlayY, screen, nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
}

void FillWith(DDBLTFX& fill, DWORD colour) {
  std::memset(&fill, 0, sizeof(fill));
  fill.dwSize = sizeof(fill);
  fill.dwFillColor = colour;
}
}  // namespace

void FrameStep() {
  static Stopwatch gFrameClock;

  const int wasDead = gPlayer->IsDead();
  if (!gPlayer->IsDead() && gFrameClock.Elapsed() > kTickIntervalBase - kTickIntervalPerLevel * gLevel &&
      gLevel <= kLastLevel && gGameStarted) {
    PollKeyboard();
    GameTick(gKeyState[DIK_RIGHT], gKeyState[DIK_UP], gKeyState[DIK_LEFT], gKeyState[DIK_DOWN]);
    DrawStatusPanel(static_cast<float>(gLevelClock->Elapsed()));
    gFrameClock.Reset();
  }
  if (gBossHitsLeft <= 0 && !gPlayer->IsDead()) AdvanceLevel();
  if (gPlayer->IsDead() && gGameStarted) DrawOverlay(gGameOverScreen);
  if (gPlayer->IsDead() && !gGameStarted) DrawOverlay(gIntroScreen);
  if (gLevel > kLastLevel) {
    DrawStatusPanel(0.0f);
    DrawOverlay(gVictoryScreen);
  }
  PresentFrame();
  // The dragon died in this step: the game-over screen stands still from now on.
  if (!wasDead && gPlayer->IsDead()) HoldShownFrame();
}

void StartNewGame() {
  gGameStarted = true;
  gPlayer->ClearPoints();
  gLevel = 1;
  ResetLevel();
}

void AdvanceLevel() {
  gLevel = gLevel + 1;
  // The level clock still runs from the level's start: 200 less 2 points a second.
  const float bonus = static_cast<float>(kFullBonus - kBonusLostPerSecond * gLevelClock->Elapsed());
  CountTimeBonus(bonus);
  ResetLevel();
}

void ResetLevel() {
  gPlayer->Reset();
  for (int i = 0; i < kExplosionCount; ++i) gExplosions[i].Reset();
  gBoss->Reset();
  for (int i = 0; i < kEnemyCount; ++i) gEnemies[i].Reset();
  gBomb->Reset();
  for (int i = 0; i < kMissileCount; ++i) gMissiles[i].Reset();
  gBoss->Spawn(kBossStartX, kPlayfieldTop, Direction::Right);
  gBossHitsLeft = gLevel * kBossHitsPerLevel;
  gPlayfieldRect = {kPlayfieldLeft, kPlayfieldTop, kPlayfieldRight, kPlayfieldBottom};
  gHudRect = {0, kPlayfieldBottom, kScreenWidth, kHudBottom};
  FillWith(gBlackFill, 0);
  gLevelClock->Reset();
}

void CountTimeBonus(float bonus) {
  if (bonus < 0) bonus = 0;
  DrawOverlay(gNextLevelScreen);
  PresentFrame();
  // The flip gave back the buffer of the tick before: it takes the picture just shown, so
  // that the count's flips change nothing but the box (and the victory that may follow
  // stands still).
  HoldShownFrame();

  RECT box = kBonusBox;  // Blt takes its rectangle by a non-const pointer
  DDBLTFX whiteFill;
  FillWith(whiteFill, 0xFFFFFF);
  char text[200];
  MSG quit;
  // A program asked to close or to end stops counting (WM_CLOSE to WM_QUIT, the
  // session's end between them): the main loop then takes the message.
  while (bonus > 0 && !PeekMessageA(&quit, NULL, WM_CLOSE, WM_QUIT, PM_NOREMOVE)) {
    gBackBuffer->Blt(&box, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &whiteFill);
    HDC dc = nullptr;
    const HRESULT hr = gBackBuffer->GetDC(&dc);
    if (SUCCEEDED(hr)) {
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkMode(dc, TRANSPARENT);
      std::snprintf(text, sizeof(text), "Points: %4.1f + Time Bonus: %2.0f", static_cast<double>(gPlayer->Points()),
                    static_cast<double>(bonus));
      ExtTextOutA(dc, kBonusBox.left, kBonusBox.top, 0, nullptr, text, lstrlenA(text), nullptr);
    }
    // Each step shows the points before its own point is added.
    bonus = bonus - 1;
    gPlayer->AddPoints(1.0f);
    gPointSound->Play();
    Sleep(kBonusStepMilliseconds);
    if (SUCCEEDED(hr)) gBackBuffer->ReleaseDC(dc);
    PresentFrame();
  }

  // The final points keep the context's own colours: black on opaque white.
  gBackBuffer->Blt(&box, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &whiteFill);
  HDC dc = nullptr;
  if (SUCCEEDED(gBackBuffer->GetDC(&dc))) {
    std::snprintf(text, sizeof(text), "Points: %4.1f", static_cast<double>(gPlayer->Points()));
    ExtTextOutA(dc, kBonusBox.left, kBonusBox.top, 0, nullptr, text, lstrlenA(text), nullptr);
    gBackBuffer->ReleaseDC(dc);
  }
  PresentFrame();
  Sleep(kFinalPointsMilliseconds);
}
