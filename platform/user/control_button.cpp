// The Button class: push buttons (the default one framed in black), auto radio buttons
// that check themselves and clear the others of their group, and group boxes.
#include "platform/user/control_classes.h"
#include "platform/user/control_paint.h"
#include "platform/user/control_state.h"
#include "platform/user/dialog_navigation.h"
#include "platform/gdi/font.h"

namespace {
// pushed is only the look; tracking and spaceDown remember a press under way. Dragging off the
// button clears pushed but keeps tracking, so dragging back presses it in again.
struct ButtonState {
  bool checked = false;
  bool pushed = false;    // drawn pressed in
  bool tracking = false;  // the left button went down on it and is still held
  bool spaceDown = false;
};

constexpr int kRadioSize = 12;
constexpr int kRadioTextX = kRadioSize + 4;
constexpr int kGroupTextX = 8;

DWORD TypeOf(HWND hwnd) { return hwnd->style & BS_TYPEMASK; }
bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// With the mouse captured, the point can lie left of or above the button, so the halves of lParam
// are read as signed: 0xFFFF is -1, not 65535. The right and bottom edges are outside: a width of
// 80 takes x from 0 to 79.
bool Inside(HWND hwnd, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  return x >= 0 && y >= 0 && x < hwnd->rect.right - hwnd->rect.left && y < hwnd->rect.bottom - hwnd->rect.top;
}

// Returning early when nothing changes spares a repaint on every mouse move during a press.
void SetPushed(HWND hwnd, ButtonState& s, bool pushed) {
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void SetChecked(HWND hwnd, ButtonState& s, bool checked) {
  // A checked radio button is where Tab enters its group.
  if (IsRadio(TypeOf(hwnd))) {
    if (checked) hwnd->style |= WS_TABSTOP;
    else hwnd->style &= ~static_cast<DWORD>(WS_TABSTOP);
  }
  // The tab stop is set before this test, so a BM_SETCHECK that repeats the present state still
  // puts the style right.
  if (s.checked == checked) return;
  s.checked = checked;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// The others are cleared and this one is checked before the parent hears of it, so its handler
// finds the group settled. A BS_RADIOBUTTON only notifies; checking it is left to the program.
void Click(HWND hwnd, ButtonState& s) {
  if (TypeOf(hwnd) == BS_AUTORADIOBUTTON) {
    // A group can hold controls of other classes, whose low style bits mean something else, so the
    // window procedure is compared before the type is read.
    for (HWND other : DialogGroupOf(hwnd))
      if (other != hwnd && other->proc == ButtonWindowProc && IsRadio(TypeOf(other)))
        SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
    SetChecked(hwnd, s, true);
  }
  // The parent may end the dialog or destroy this very button: nothing of it is used after.
  NotifyParent(hwnd, BN_CLICKED);
}

void DrawPushButton(HWND hwnd, const ButtonState& s, const Canvas& c, int w, int h) {
  const bool isDefault = TypeOf(hwnd) == BS_DEFPUSHBUTTON;
  const bool enabled = IsWindowEnabled(hwnd);
  RECT face = {0, 0, w, h};
  if (s.pushed) {
    DrawPressedEdge(c, face);
  } else if (isDefault) {
    // The black frame takes the outermost pixel on each side, so the raised edge starts one pixel
    // further in. A pressed default button has the pressed edge alone.
    c.HLine(0, w, 0, classic::kDarkShadow);
    c.HLine(0, w, h - 1, classic::kDarkShadow);
    c.VLine(0, 0, h, classic::kDarkShadow);
    c.VLine(w - 1, 0, h, classic::kDarkShadow);
    DrawRaisedEdge(c, {1, 1, w - 1, h - 1});
  } else {
    DrawRaisedEdge(c, face);
  }
  // The caption moves one pixel right and down with the press: 30 wide on a button of 75, it
  // starts at 22, or at 23 when pushed.
  const int shift = s.pushed ? 1 : 0;
  const int tx = (w - CaptionWidth(hwnd->text)) / 2 + shift;
  const int ty = (h - kFontLineHeight) / 2 + shift;
  DrawCaption(c, tx, ty, hwnd->text, enabled);
  if (GetFocus() == hwnd && enabled) {
    const int inset = isDefault || s.pushed ? 4 : 3;
    DrawFocusRect(c, {inset, inset, w - inset, h - inset});
  }
}

// The round radio glyph, lit from the top left: S shadow, K black, H highlight,
// L light, W the white well.
void DrawRadioGlyph(const Canvas& c, int x, int y, bool checked, bool enabled) {
  static const char* const rows[kRadioSize] = {
      "....SSSS....", "..SSKKKKSS..", ".SKKWWWWKLH.", ".SKWWWWWWLH.", "SKWWWWWWWWLH", "SKWWWWWWWWLH",
      "SKWWWWWWWWLH", "SKWWWWWWWWLH", ".SKWWWWWWLH.", ".SLLWWWWLLH.", "..HHLLLLHH..", "....HHHH....",
  };
  const uint32_t well = enabled ? classic::kWindow : classic::kFace;
  for (int row = 0; row < kRadioSize; ++row) {
    for (int col = 0; col < kRadioSize; ++col) {
      uint32_t colour;
      switch (rows[row][col]) {
        case 'S': colour = classic::kShadow; break;
        case 'K': colour = classic::kDarkShadow; break;
        case 'H': colour = classic::kHighlight; break;
        case 'L': colour = classic::kLight; break;
        case 'W': colour = well; break;
        // A dot in the rows is outside the circle: the pixel is skipped and keeps the background.
        default: continue;
      }
      c.Pixel(x + col, y + row, colour);
    }
  }
  if (!checked) return;
  const uint32_t dot = enabled ? classic::kText : classic::kShadow;
  // The dot fills rows 4 to 7, the middle of the glyph's 12; its first and last rows are two
  // pixels narrower, which rounds it.
  c.HLine(x + 5, x + 7, y + 4, dot);
  c.HLine(x + 4, x + 8, y + 5, dot);
  c.HLine(x + 4, x + 8, y + 6, dot);
  c.HLine(x + 5, x + 7, y + 7, dot);
}

void DrawRadioButton(HWND hwnd, const ButtonState& s, const Canvas& c, int, int h) {
  const bool enabled = IsWindowEnabled(hwnd);
  DrawRadioGlyph(c, 0, (h - kRadioSize) / 2, s.checked, enabled);
  const int ty = (h - kFontLineHeight) / 2;
  DrawCaption(c, kRadioTextX, ty, hwnd->text, enabled);
  // The focus frame goes round the caption only, from x = 14, two pixels before the text at 16.
  if (GetFocus() == hwnd && enabled)
    DrawFocusRect(c, {kRadioTextX - 2, ty, kRadioTextX + CaptionWidth(hwnd->text) + 2, ty + kFontLineHeight});
}

void DrawGroupBox(HWND hwnd, const Canvas& c, int w, int h) {
  // The frame starts half a text line down, so its top line runs level with the middle of the
  // caption.
  DrawEtchedFrame(c, {0, kFontLineHeight / 2, w, h});
  if (hwnd->text.empty()) return;
  // The caption interrupts the frame's top line.
  const int width = CaptionWidth(hwnd->text);
  // The fill must come before the caption, which it would otherwise cover. It clears two pixels
  // beyond the text on either side.
  c.Fill({kGroupTextX - 2, 0, kGroupTextX + width + 2, kFontLineHeight}, classic::kFace);
  DrawCaption(c, kGroupTextX, 0, hwnd->text, IsWindowEnabled(hwnd));
}

void Draw(HWND hwnd, const ButtonState& s, const Canvas& c) {
  const int w = hwnd->rect.right - hwnd->rect.left, h = hwnd->rect.bottom - hwnd->rect.top;
  const DWORD type = TypeOf(hwnd);
  if (type == BS_GROUPBOX) DrawGroupBox(hwnd, c, w, h);
  else if (IsRadio(type)) DrawRadioButton(hwnd, s, c, w, h);
  else DrawPushButton(hwnd, s, c, w, h);
}

// What kind of control it is to the dialog and to the mouse, and its check and state
// as the program asks for them.
MessageAnswer StateMessage(HWND hwnd, ButtonState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD type = TypeOf(hwnd);
  switch (message) {
    // A group box lies around other controls; being transparent to the hit test, it lets the mouse
    // reach what is beneath it.
    case WM_NCHITTEST: return type == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
    case WM_GETDLGCODE:
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_GETCHECK: return s.checked ? BST_CHECKED : BST_UNCHECKED;
    // Any value but BST_CHECKED, BST_INDETERMINATE included, unchecks.
    case BM_SETCHECK: SetChecked(hwnd, s, wParam == BST_CHECKED); return 0;
    case BM_GETSTATE:
      return (s.checked ? BST_CHECKED : 0) | (s.pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(hwnd, s, wParam != 0); return 0;
    case BM_SETSTYLE:
      // Only the type bits are replaced; the rest of the style, such as WS_TABSTOP, stays.
      hwnd->style = (hwnd->style & ~static_cast<DWORD>(BS_TYPEMASK)) | (wParam & BS_TYPEMASK);
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    default: return std::nullopt;
  }
}

// A click: asked for by the program, made with the mouse, or with Space.
MessageAnswer PressMessage(HWND hwnd, ButtonState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD type = TypeOf(hwnd);
  switch (message) {
    case BM_CLICK:
      if (type != BS_GROUPBOX && IsWindowEnabled(hwnd)) Click(hwnd, s);
      return 0;
    case WM_LBUTTONDOWN:
      if (type == BS_GROUPBOX) return 0;
      // The focus is taken before the capture: a button that loses the focus in mid-press releases
      // the capture in its WM_KILLFOCUS, and would drop one already taken here.
      SetFocus(hwnd);
      SetCapture(hwnd);
      s.tracking = true;
      SetPushed(hwnd, s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s.tracking) SetPushed(hwnd, s, Inside(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP:
      // A release whose press did not start here, or was ended by a loss of focus, clicks nothing.
      if (!s.tracking) return 0;
      s.tracking = false;
      ReleaseCapture();
      SetPushed(hwnd, s, false);
      // Letting go outside cancels the press. Click comes last because the button may be gone
      // after it.
      if (Inside(hwnd, lParam)) Click(hwnd, s);
      return 0;
    case WM_KEYDOWN:
      // Bit 30 is set when the key was already down, so auto-repeat does not start a press again.
      if (wParam == VK_SPACE && type != BS_GROUPBOX && !(lParam & (1 << 30))) {
        s.spaceDown = true;
        SetPushed(hwnd, s, true);
      }
      return 0;
    case WM_KEYUP:
      // Space clicks when it comes up, and only if it went down here: one held while the focus
      // arrived does nothing.
      if (wParam == VK_SPACE && s.spaceDown) {
        s.spaceDown = false;
        SetPushed(hwnd, s, false);
        Click(hwnd, s);
      }
      return 0;
    default: return std::nullopt;
  }
}

// The focus: its frame drawn, and a press under way ended when it goes.
MessageAnswer FocusMessage(HWND hwnd, ButtonState& s, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_SETFOCUS: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_KILLFOCUS:
      // With both flags cleared, the key or mouse release that follows finds no press and makes no
      // click.
      s.spaceDown = false;
      if (s.tracking) {
        s.tracking = false;
        ReleaseCapture();
      }
      SetPushed(hwnd, s, false);
      // SetPushed repaints only if the button was pushed in; the focus frame has to be removed
      // either way.
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    default: return std::nullopt;
  }
}
}  // namespace

// The three groups have no message in common, so each message has one place where it is answered.
// Only the body pass draws anything.
LRESULT CALLBACK ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return AnswerInGroups<ButtonState>(hwnd, message, wParam, lParam, {StateMessage, PressMessage, FocusMessage},
                                     [&](ButtonState& s, const Canvas& c, DrawPass pass) {
                                       if (pass == kDrawBody) Draw(hwnd, s, c);
                                     });
}
