// Tab stops, groups and mnemonics of a dialog's controls.
#include "platform/user/dialog_navigation.h"

#include <algorithm>

#include "platform/user/control_draw.h"
#include "platform/user/window_object.h"

bool CanTakeFocus(HWND control) {
  // The control's own style counts: a dialog being made is not shown yet.
  HWND__* window = WindowFromHandle(control);
  return window && (window->style & WS_VISIBLE) && !(window->style & WS_DISABLED);
}

std::vector<HWND> DialogGroupOf(HWND control) {
  HWND__* window = WindowFromHandle(control);
  if (!window || !window->parent) return {};
  const std::vector<HWND>& all = window->parent->children;
  auto at = std::find(all.begin(), all.end(), window);
  if (at == all.end()) return {};
  auto start = at;
  while (start != all.begin() && !((*start)->style & WS_GROUP)) --start;
  auto end = at + 1;
  while (end != all.end() && !((*end)->style & WS_GROUP)) ++end;
  return std::vector<HWND>(start, end);
}

HWND NextTabStop(HWND dialog, HWND from, bool backwards) {
  HWND__* window = WindowFromHandle(dialog);
  if (!window) return nullptr;
  const std::vector<HWND>& all = window->children;
  const int n = static_cast<int>(all.size());
  const int at = static_cast<int>(std::find(all.begin(), all.end(), from) - all.begin());
  const int step = backwards ? n - 1 : 1;
  // Without a starting control the search begins just outside the list.
  int i = at < n ? at : (backwards ? 0 : n - 1);
  for (int tried = 0; tried < n; ++tried) {
    i = (i + step) % n;
    if ((all[i]->style & WS_TABSTOP) && CanTakeFocus(all[i])) return all[i];
  }
  return nullptr;
}

HWND FindMnemonic(HWND dialog, HWND from, char key) {
  HWND__* window = WindowFromHandle(dialog);
  if (!window || key == 0) return nullptr;
  const std::vector<HWND>& all = window->children;
  const int n = static_cast<int>(all.size());
  const int at = static_cast<int>(std::find(all.begin(), all.end(), from) - all.begin());
  int i = at < n ? at : n - 1;
  for (int tried = 0; tried < n; ++tried) {
    i = (i + 1) % n;
    if (!(all[i]->style & WS_VISIBLE)) continue;
    // Only captions carry mnemonics; the text in an edit field is the player's own.
    const LRESULT code = SendMessageA(all[i], WM_GETDLGCODE, 0, 0);
    if ((code & (DLGC_BUTTON | DLGC_STATIC)) && MnemonicKey(all[i]->text) == key) return all[i];
  }
  return nullptr;
}
