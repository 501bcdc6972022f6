#include "game/status_panel.h"

#include <cstdio>

#include <ddraw.h>

#include "display/display.h"
#include "game/game_flow.h"
#include "game/game_objects.h"

namespace {
void PanelText(HDC dc, int x, int y, const char* text) { ExtTextOutA(dc, x, y, 0, nullptr, text, lstrlenA(text), nullptr); }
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
  PanelText(dc, 10, 505, gPlayer->name);
  std::snprintf(text, sizeof(text), "Level: %d  Time: %3.1f Points: %4.1f", gLevel, static_cast<double>(seconds),
                static_cast<double>(gPlayer->Points()));
  PanelText(dc, 20, 518, text);
  PanelText(dc, 10, 545, "BOSS");
  std::snprintf(text, sizeof(text), "Hits left: %d", gBossHitsLeft);
  PanelText(dc, 20, 558, text);
  gBackBuffer->ReleaseDC(dc);
  return S_OK;
}
