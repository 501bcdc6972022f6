#include "game/status_panel.h"

#include <cstdio>

#include <ddraw.h>

#include "display/display.h"
#include "game/game_flow.h"
#include "game/game_objects.h"

namespace {
// Where each of the panel's lines starts: the name with the level line under it, and the
// boss's label with its hits under it, each second line 13 pixels down and 10 in.
constexpr POINT kNameAt = {10, 505};
constexpr POINT kLevelLineAt = {20, 518};
constexpr POINT kBossLabelAt = {10, 545};
constexpr POINT kHitsLineAt = {20, 558};

void PanelText(HDC dc, POINT at, const char* text) {
  ExtTextOutA(dc, at.x, at.y, 0, nullptr, text, lstrlenA(text), nullptr);
}
}  // namespace

HRESULT DrawStatusPanel(float seconds) {
  HRESULT hr = gBackBuffer->Blt(&gHudRect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &gBlackFill);
  if (FAILED(hr)) return hr;
  HDC dc = nullptr;
  hr = gBackBuffer->GetDC(&dc);
  if (FAILED(hr)) return hr;
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  char text[200];
  PanelText(dc, kNameAt, gPlayer->name);
  std::snprintf(text, sizeof(text), "Level: %d  Time: %3.1f Points: %4.1f", gLevel, static_cast<double>(seconds),
                static_cast<double>(gPlayer->Points()));
  PanelText(dc, kLevelLineAt, text);
  PanelText(dc, kBossLabelAt, "BOSS");
  std::snprintf(text, sizeof(text), "Hits left: %d", gBossHitsLeft);
  PanelText(dc, kHitsLineAt, text);
  gBackBuffer->ReleaseDC(dc);
  return S_OK;
}
