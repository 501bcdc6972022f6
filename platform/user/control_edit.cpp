// The Edit class, single line: a caret that blinks, typing over the selection,
// Backspace and Delete, Home, End and the arrows (Ctrl by words, Shift to select),
// Ctrl+A to select all, the clipboard (Ctrl+C, X, V and their Insert forms), a limit
// that refuses what would pass it, and horizontal scrolling to keep the caret in view.
#include <algorithm>
#include <cctype>

#include "platform/user/control_classes.h"
#include "platform/user/control_paint.h"
#include "platform/user/control_state.h"
#include "platform/user/window_host.h"
#include "platform/gdi/font.h"
#include "platform/kernel/code_page.h"

namespace {
// Runs a one-line text field whose content is the window's own text, with caret, selection and
// scroll kept in an EditState. The window procedure turns messages into calls: typing and pasting
// go to ReplaceSelection, deleting to DeleteRange, and plain caret movement to MoveCaret. These
// end in Changed, which restarts the blink, scrolls the caret into view, asks for a repaint and
// reports text changes to the parent. Offsets count bytes, one per character, and must stay within
// the text. Draw records whether it showed the caret, and idle messages ask for a repaint when the
// blink phase no longer matches.
constexpr uint64_t kBlinkMilliseconds = 530;
constexpr int kMargin = 1;
constexpr size_t kDefaultLimit = 30000;
constexpr size_t kLargestLimit = 0x7FFFFFFE;

struct EditState {
  size_t limit = kDefaultLimit;
  // The end that moves. It may lie on either side of anchor, and when the two are equal there is
  // no selection.
  size_t caret = 0;
  size_t anchor = 0;  // the other end of the selection
  int scroll = 0;     // pixels of text hidden at the left
  // True from the button press until its release, while mouse moves extend the selection.
  bool tracking = false;
  uint64_t blinkStart = 0;
  bool caretDrawn = false;
};

size_t SelStart(const EditState& s) { return std::min(s.caret, s.anchor); }
size_t SelEnd(const EditState& s) { return std::max(s.caret, s.anchor); }

int Border(HWND hwnd) {
  if (hwnd->exStyle & WS_EX_CLIENTEDGE) return 2;
  return (hwnd->style & WS_BORDER) ? 1 : 0;
}
// Painting, scrolling and hit testing share this rectangle, so they agree on where text starts. A
// 100 by 20 field with a client edge gives {3, 3, 97, 17}.
RECT TextArea(HWND hwnd) {
  const int inset = Border(hwnd) + kMargin;
  return {inset, inset, hwnd->rect.right - hwnd->rect.left - inset, hwnd->rect.bottom - hwnd->rect.top - inset};
}
int TextWidth(const std::string& text, size_t count) {
  return FontTextWidth(text.data(), static_cast<int>(std::min(count, text.size())));
}

uint64_t BlinkCounts() { return kBlinkMilliseconds * HostClockFrequency() / 1000; }

bool CaretPhaseOn(const EditState& s) { return (HostClockCount() - s.blinkStart) / BlinkCounts() % 2 == 0; }

// In how many milliseconds (at least 1) the caret next turns on or off.
uint64_t MillisecondsToBlink(const EditState& s) {
  const uint64_t counts = BlinkCounts() - (HostClockCount() - s.blinkStart) % BlinkCounts();
  return (counts * 1000 + HostClockFrequency() - 1) / HostClockFrequency();
}

// Scrolls so the caret stays inside the field, jumping a third of the field at a time.
void KeepCaretInView(HWND hwnd, EditState& s) {
  const RECT area = TextArea(hwnd);
  const int width = std::max<int>(1, area.right - area.left);
  const int caretX = TextWidth(hwnd->text, s.caret);
  // With width 90, scroll 0 and the caret at 100, scroll becomes 100 - 90 + 30 = 40, which puts
  // the caret at 60.
  if (caretX - s.scroll >= width) s.scroll = caretX - width + width / 3;
  if (caretX < s.scroll) s.scroll = std::max(0, caretX - width / 3);
  const int total = TextWidth(hwnd->text, hwnd->text.size());
  // After a deletion this pulls the text back so no needless gap stays at the right. The extra
  // pixel leaves a column for a caret at the end.
  if (total < width) s.scroll = 0;
  else s.scroll = std::min(s.scroll, total - width + 1);
}

void Changed(HWND hwnd, EditState& s, bool textChanged) {
  s.blinkStart = HostClockCount();
  KeepCaretInView(hwnd, s);
  InvalidateRect(hwnd, nullptr, FALSE);
  // Comes last, so that caret and scroll are already settled if the parent looks at the field in
  // response.
  if (textChanged) NotifyParent(hwnd, EN_CHANGE);
}

void MoveCaret(HWND hwnd, EditState& s, size_t to, bool extend) {
  // The clamp lets callers pass a position beyond the end, as the right arrow does with caret + 1.
  s.caret = std::min(to, hwnd->text.size());
  if (!extend) s.anchor = s.caret;
  Changed(hwnd, s, false);
}

// Replaces the selection with text, keeping to the limit (and, without ES_AUTOHSCROLL,
// to what the field shows); when nothing of it fits, nothing changes and it is false.
bool ReplaceSelection(HWND hwnd, EditState& s, std::string text) {
  std::string& content = hwnd->text;
  const size_t from = SelStart(s), to = SelEnd(s);
  const size_t kept = content.size() - (to - from);
  // The selected bytes make room: limit 10, 10 bytes of text and 3 selected leave room for 3. The
  // limit can be below the text already there, where an unsigned subtraction would wrap.
  const size_t room = s.limit > kept ? s.limit - kept : 0;
  bool cut = false;
  if (text.size() > room) {
    text.resize(room);
    cut = true;
  }
  if (!(hwnd->style & ES_AUTOHSCROLL)) {
    const RECT area = TextArea(hwnd);
    // Drops characters from the end of the insertion until the whole resulting line fits; the text
    // around it is kept.
    while (!text.empty()) {
      const std::string candidate = content.substr(0, from) + text + content.substr(to);
      if (TextWidth(candidate, candidate.size()) < area.right - area.left) break;
      text.pop_back();
      cut = true;
    }
  }
  if (cut) NotifyParent(hwnd, EN_MAXTEXT);
  // Returns before content is touched, so a refused character leaves the selection in place.
  if (text.empty()) return false;
  content.replace(from, to - from, text);
  s.caret = s.anchor = from + text.size();
  Changed(hwnd, s, true);
  return !text.empty();
}

void DeleteRange(HWND hwnd, EditState& s, size_t from, size_t to) {
  // Makes Delete at the end of the text, or clearing without a selection, a no-op that sends no
  // EN_CHANGE.
  if (from >= to) return;
  hwnd->text.erase(from, to - from);
  s.caret = s.anchor = from;
  Changed(hwnd, s, true);
}

void Copy(HWND hwnd, const EditState& s) {
  if (SelStart(s) < SelEnd(s))
    HostSetClipboardText(Utf8FromAnsi(hwnd->text.substr(SelStart(s), SelEnd(s) - SelStart(s))));
}

void Paste(HWND hwnd, EditState& s) {
  // One line takes the clipboard's first line, without its control characters.
  std::string text;
  // Tabs are dropped too: "ab", a tab, "c" and a line break followed by "d" paste as "abc".
  for (char c : AnsiFromUtf8(HostGetClipboardText())) {
    if (c == '\r' || c == '\n') break;
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) text += c;
  }
  if (!text.empty()) ReplaceSelection(hwnd, s, text);
}

// The casts matter: isalnum must not be given a negative value, which a char above 0x7F can be.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0; }

// Skips separators, then the word before them: in "foo bar", 7 goes to 4 and 4 to 0. WordRight
// goes over the word first, so 0 goes to 4.
size_t WordLeft(const std::string& text, size_t at) {
  while (at > 0 && !IsWordChar(text[at - 1])) --at;
  while (at > 0 && IsWordChar(text[at - 1])) --at;
  return at;
}
size_t WordRight(const std::string& text, size_t at) {
  while (at < text.size() && IsWordChar(text[at])) ++at;
  while (at < text.size() && !IsWordChar(text[at])) ++at;
  return at;
}

// The character boundary nearest to a point of the client area.
size_t IndexAt(HWND hwnd, const EditState& s, int x) {
  const int target = x - TextArea(hwnd).left + s.scroll;
  size_t best = 0;
  int bestDistance = 1 << 30;
  for (size_t i = 0; i <= hwnd->text.size(); ++i) {
    const int distance = std::abs(TextWidth(hwnd->text, i) - target);
    // The strict comparison gives a tie to the left boundary; points beyond either end of the text
    // land on its first or last boundary.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

void KeyDown(HWND hwnd, EditState& s, WPARAM key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const std::string& text = hwnd->text;
  const bool selection = SelStart(s) < SelEnd(s);
  switch (key) {
    case VK_LEFT:
      if (ctrl) MoveCaret(hwnd, s, WordLeft(text, s.caret), shift);
      else if (selection && !shift) MoveCaret(hwnd, s, SelStart(s), false);
      else MoveCaret(hwnd, s, s.caret > 0 ? s.caret - 1 : 0, shift);
      break;
    case VK_RIGHT:
      if (ctrl) MoveCaret(hwnd, s, WordRight(text, s.caret), shift);
      else if (selection && !shift) MoveCaret(hwnd, s, SelEnd(s), false);
      else MoveCaret(hwnd, s, s.caret + 1, shift);
      break;
    case VK_HOME: MoveCaret(hwnd, s, 0, shift); break;
    case VK_END: MoveCaret(hwnd, s, text.size(), shift); break;
    case VK_DELETE:
      if (shift) SendMessageA(hwnd, WM_CUT, 0, 0);
      else if (selection) DeleteRange(hwnd, s, SelStart(s), SelEnd(s));
      else DeleteRange(hwnd, s, s.caret, std::min(text.size(), s.caret + 1));
      break;
    case VK_BACK:
      if (selection) DeleteRange(hwnd, s, SelStart(s), SelEnd(s));
      else if (s.caret > 0) DeleteRange(hwnd, s, s.caret - 1, s.caret);
      break;
    case VK_INSERT:
      if (shift) SendMessageA(hwnd, WM_PASTE, 0, 0);
      else if (ctrl) SendMessageA(hwnd, WM_COPY, 0, 0);
      break;
    case 'A':
      if (ctrl) SendMessageA(hwnd, EM_SETSEL, 0, -1);
      break;
    case 'C':
      if (ctrl) SendMessageA(hwnd, WM_COPY, 0, 0);
      break;
    case 'X':
      if (ctrl) SendMessageA(hwnd, WM_CUT, 0, 0);
      break;
    case 'V':
      if (ctrl) SendMessageA(hwnd, WM_PASTE, 0, 0);
      break;
    default: break;
  }
}

void Draw(HWND hwnd, EditState& s, const Canvas& c) {
  const int w = hwnd->rect.right - hwnd->rect.left, h = hwnd->rect.bottom - hwnd->rect.top;
  const bool enabled = IsWindowEnabled(hwnd);
  const bool focused = GetFocus() == hwnd && enabled;
  c.Fill({0, 0, w, h}, enabled ? classic::kWindow : classic::kFace);
  if (hwnd->exStyle & WS_EX_CLIENTEDGE) {
    DrawSunkenEdge(c, {0, 0, w, h});
  } else if (hwnd->style & WS_BORDER) {
    c.HLine(0, w, 0, classic::kDarkShadow);
    c.HLine(0, w, h - 1, classic::kDarkShadow);
    c.VLine(0, 0, h, classic::kDarkShadow);
    c.VLine(w - 1, 0, h, classic::kDarkShadow);
  }
  const RECT area = TextArea(hwnd);
  const Canvas text = c.Child(area.left, area.top, area.right - area.left, area.bottom - area.top);
  const int y = (area.bottom - area.top - kFontLineHeight) / 2;
  const std::string& content = hwnd->text;
  text.Text(-s.scroll, y, content, enabled ? classic::kText : classic::kGrayText);
  // The selection shows only while the field has the focus.
  if (focused && SelStart(s) < SelEnd(s)) {
    const int x0 = TextWidth(content, SelStart(s)) - s.scroll;
    const int x1 = TextWidth(content, SelEnd(s)) - s.scroll;
    text.Fill({x0, y, x1, y + kFontLineHeight}, classic::kSelection);
    text.Text(x0, y, std::string_view(content).substr(SelStart(s), SelEnd(s) - SelStart(s)), classic::kSelectionText);
  }
  s.caretDrawn = focused && CaretPhaseOn(s);
  if (s.caretDrawn) {
    // The caret may stand just past the last pixel column of the field's text area.
    const Canvas caret = c.Child(area.left, area.top, area.right - area.left + 1, area.bottom - area.top);
    caret.VLine(TextWidth(content, s.caret) - s.scroll, y, y + kFontLineHeight, classic::kText);
  }
}

// ---- The messages, by group: each answers those of its group and leaves the rest.

// The text as the program sets it, the selection and the limit.
MessageAnswer TextMessage(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
      s.caret = s.anchor = 0;
      s.scroll = 0;
      Changed(hwnd, s, true);
      return result;
    }
    case EM_SETSEL: {
      const LONG size = static_cast<LONG>(hwnd->text.size());
      const LONG start = static_cast<LONG>(wParam), end = static_cast<LONG>(lParam);
      // A start of -1 only drops the selection.
      if (start == -1) {
        s.anchor = s.caret;
      } else {
        s.anchor = static_cast<size_t>(std::clamp<LONG>(start, 0, size));
        s.caret = static_cast<size_t>(end < 0 ? size : std::min(end, size));
      }
      Changed(hwnd, s, false);
      return 0;
    }
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelStart(s));
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelEnd(s));
      return MAKELONG(SelStart(s), SelEnd(s));
    case EM_LIMITTEXT: s.limit = wParam ? std::min<size_t>(wParam, kLargestLimit) : kLargestLimit; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(s.limit);
    default: return std::nullopt;
  }
}

MessageAnswer KeyMessage(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_CHAR:
      if (wParam >= 0x20 && wParam != 0x7F && wParam < 0x100)
        ReplaceSelection(hwnd, s, std::string(1, static_cast<char>(wParam)));
      return 0;
    case WM_KEYDOWN: KeyDown(hwnd, s, wParam); return 0;
    default: return std::nullopt;
  }
}

MessageAnswer ClipboardMessage(HWND hwnd, EditState& s, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_CUT:
      Copy(hwnd, s);
      DeleteRange(hwnd, s, SelStart(s), SelEnd(s));
      return 0;
    case WM_COPY: Copy(hwnd, s); return 0;
    case WM_PASTE: Paste(hwnd, s); return 0;
    case WM_CLEAR: DeleteRange(hwnd, s, SelStart(s), SelEnd(s)); return 0;
    default: return std::nullopt;
  }
}

MessageAnswer MouseMessage(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam));
  switch (message) {
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      MoveCaret(hwnd, s, IndexAt(hwnd, s, x), (wParam & MK_SHIFT) != 0);
      SetCapture(hwnd);
      s.tracking = true;
      return 0;
    case WM_MOUSEMOVE:
      if (s.tracking) MoveCaret(hwnd, s, IndexAt(hwnd, s, x), true);
      return 0;
    case WM_LBUTTONUP:
      if (s.tracking) {
        s.tracking = false;
        ReleaseCapture();
      }
      return 0;
    default: return std::nullopt;
  }
}

// Tells the host where its window takes typed text, so that a touch screen's keyboard
// comes up for a tap on the field and not elsewhere.
void TellTextField(HWND hwnd, bool present) {
  const POINT origin = WindowOriginInTopLevel(hwnd);
  HostSetTextField(WindowHost(WindowTopLevel(hwnd)), hwnd, present, origin.x, origin.y,
                   hwnd->rect.right - hwnd->rect.left, hwnd->rect.bottom - hwnd->rect.top);
}

// The field's life: the host knows of it from its making to its end.
MessageAnswer LifeMessage(HWND hwnd, EditState&, UINT message, WPARAM, LPARAM) {
  if (message == WM_CREATE || message == WM_DESTROY) TellTextField(hwnd, message == WM_CREATE);
  return std::nullopt;
}

// The focus, and the caret's blink while the field has it.
MessageAnswer CaretMessage(HWND hwnd, EditState& s, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s.blinkStart = HostClockCount();
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case kIdleMessage:
      if (GetFocus() != hwnd) return 0;
      if (CaretPhaseOn(s) != s.caretDrawn) InvalidateRect(hwnd, nullptr, FALSE);
      return static_cast<LRESULT>(MillisecondsToBlink(s));
    default: return std::nullopt;
  }
}
}  // namespace

LRESULT CALLBACK EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return AnswerInGroups<EditState>(hwnd, message, wParam, lParam,
                                   {LifeMessage, TextMessage, KeyMessage, ClipboardMessage, MouseMessage, CaretMessage},
                                   [&](EditState& s, const Canvas& c, DrawPass pass) {
                                     if (pass == kDrawBody) Draw(hwnd, s, c);
                                   });
}
