// MessageBoxA: the host's own box where it has one; where it has none (a Wayland
// desktop without a box helper), a box the dialog manager makes and runs itself, as it
// does the launcher: the caption, the text wrapped to the box, and an OK button that
// Enter, Space, Escape or the desktop's close presses.
#include <algorithm>

#include <windows.h>

#include "platform/gdi/font.h"
#include "platform/user/control_draw.h"
#include "platform/user/dialog_box.h"
#include "platform/user/window_host.h"

namespace {
// In dialog units: the margin all round, the OK button's size, the widest text.
constexpr int kMargin = 10;
constexpr int kButtonWidth = 50, kButtonHeight = 14;
constexpr int kWidestTextPixels = 400;

INT_PTR CALLBACK MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

DialogTemplateName Named(const char* text) {
  DialogTemplateName name;
  name.text = text;
  return name;
}

DialogTemplateName Ordinal(WORD ordinal) {
  DialogTemplateName name;
  name.isOrdinal = true;
  name.ordinal = ordinal;
  return name;
}

DialogTemplate MessageBoxTemplate(const char* caption, const char* text) {
  const DialogBaseUnits units = DialogFontBaseUnits();
  const auto across = [&](int pixels) { return static_cast<short>((pixels * 4 + units.x - 1) / units.x); };
  const auto down = [&](int pixels) { return static_cast<short>((pixels * 8 + units.y - 1) / units.y); };
  const int textWidth = std::min(CaptionWidth(text), kWidestTextPixels);
  const int lines = std::max<int>(1, static_cast<int>(WrapCaption(text, std::max(textWidth, 1)).size()));

  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  t.title = caption;
  t.hasFont = true;
  t.pointSize = 8;
  t.typeface = "MS Sans Serif";
  DialogItemTemplate label;
  label.style = WS_CHILD | WS_VISIBLE | SS_LEFT;
  label.x = kMargin;
  label.y = kMargin;
  label.cx = across(textWidth);
  label.cy = down(lines * kFontLineHeight);
  label.id = -1;
  label.windowClass = Ordinal(0x82);  // Static
  label.text = Named(text);
  t.cx = static_cast<short>(std::max<int>(label.cx, kButtonWidth) + 2 * kMargin);
  DialogItemTemplate ok;
  ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
  ok.x = static_cast<short>((t.cx - kButtonWidth) / 2);
  ok.y = static_cast<short>(label.y + label.cy + kMargin);
  ok.cx = kButtonWidth;
  ok.cy = kButtonHeight;
  ok.id = IDOK;
  ok.windowClass = Ordinal(0x80);  // Button
  ok.text = Named("OK");
  t.cy = static_cast<short>(ok.y + ok.cy + kMargin);
  t.items = {label, ok};
  return t;
}
}  // namespace

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT) {
  const char* caption = lpCaption ? lpCaption : "Error";
  const char* text = lpText ? lpText : "";
  const HWND owner = WindowTopLevel(hWnd);
  if (HostShowMessageBox(WindowHost(owner), caption, text)) return IDOK;
  // A box that cannot be shown at all answers nothing, as the system's does.
  return RunModalDialog(nullptr, MessageBoxTemplate(caption, text), owner, MessageBoxProc, 0) == -1 ? 0 : IDOK;
}
