// The ComboBox class as a drop-down list (CBS_DROPDOWNLIST): a field showing the
// chosen item with an arrow button, and a list that opens below it (or above it, when
// the dialog has no room below) by a click, Alt+Down or F4. Items keep their order, or
// with CBS_SORT are sorted by text without regard to case; each carries a data value.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/user/control_classes.h"
#include "platform/user/control_paint.h"
#include "platform/user/control_state.h"
#include "platform/gdi/font.h"

namespace {
// Runs a drop-down list from window messages, keeping each control's items, choice and open-list
// position in a ComboState. The window procedure passes five handler groups to AnswerInGroups, and
// a group returns nullopt for a message that isn't its own. Keys, clicks and the wheel lead to
// Open, Close, Step or ScrollTo, and a change of choice by the user goes through Select, which
// updates the field's text and notifies the parent. Hit testing and drawing both take the list's
// place from ListRect, so what is clicked is what was painted.
constexpr int kItemHeight = kFontLineHeight + 1;
// The 8 extra pixels hold the two-pixel sunken edge above and below the text, and a little space
// around it.
constexpr int kFieldHeight = kItemHeight + 8;
constexpr int kArrowWidth = 16;  // the drop-down button and the list's scroll bar
constexpr int kWheelLines = 3;

struct Item {
  std::string text;
  LPARAM data = 0;
};

// The selected index is either CB_ERR or a valid index into items, so code that adds or removes
// items has to adjust it. Open resets top and, when there are items, hot, so neither carries over
// from one opening to the next.
struct ComboState {
  std::vector<Item> items;
  int selected = CB_ERR;
  int droppedHeight = 0;  // the template's height: the field and its open list
  bool dropped = false;
  int hot = 0;                // the highlighted item of the open list
  int top = 0;                // the first item the open list shows
  bool openingClick = false;  // the button that opened the list is still held
};

int Width(HWND hwnd) { return hwnd->rect.right - hwnd->rect.left; }
// Signed, so that counts compare correctly with CB_ERR and other negative indexes.
int Count(const ComboState& s) { return static_cast<int>(s.items.size()); }

// Returns -1, 0 or 1. When one text is the beginning of the other the shorter sorts first: "ab"
// comes before "ABC", while "ab" and "AB" are equal.
int CompareCaseless(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // above 0x7F can have.
    const int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The length test comes first, so a text shorter than the prefix never matches by its common part.
// An empty prefix matches every text.
bool StartsWithCaseless(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return text.size() >= n && CompareCaseless(text.substr(0, n), prefix) == 0;
}

// ---- The open list's geometry, in the combo box's client coordinates.
int VisibleItems(const ComboState& s) {
  // Takes the field and the list's two border lines off the template's height, then counts whole
  // rows. Room for five and a half rows gives 5; a template no taller than the field still gives
  // 1.
  const int room = std::max(1, (s.droppedHeight - kFieldHeight - 2) / kItemHeight);
  // A list with fewer items than room shrinks to fit them, and an empty one keeps a single blank
  // row.
  return std::max(1, std::min(room, Count(s)));
}
bool HasScrollBar(const ComboState& s) { return Count(s) > VisibleItems(s); }

// Gives the list's rectangle relative to the field, borders included. A list placed above has a
// negative top: one 50 pixels high spans -50 to 0. It goes above only if it would pass the
// dialog's bottom and fits whole above the field; when neither side has room it stays below.
RECT ListRect(HWND hwnd, const ComboState& s) {
  const int height = VisibleItems(s) * kItemHeight + 2;
  const POINT origin = WindowOriginInTopLevel(hwnd);
  HWND top = WindowFromHandle(hwnd);
  while (top->parent) top = top->parent;
  const int room = top->rect.bottom - top->rect.top;
  // Below the field when it fits inside the dialog, else above it.
  if (origin.y + kFieldHeight + height > room && origin.y - height >= 0) return {0, -height, Width(hwnd), 0};
  return {0, kFieldHeight, Width(hwnd), kFieldHeight + height};
}

// The bar lies inside the list's one-pixel border, which is why each edge moves in by 1.
RECT ScrollBarRect(HWND hwnd, const ComboState& s) {
  const RECT list = ListRect(hwnd, s);
  return {list.right - 1 - kArrowWidth, list.top + 1, list.right - 1, list.bottom - 1};
}

bool In(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// ---- Changing the items and the choice.
void ShowSelected(HWND hwnd, const ComboState& s) {
  hwnd->text = s.selected >= 0 ? s.items[s.selected].text : "";
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Out-of-range indexes and the current choice are ignored, so the parent hears only of real
// changes. Callers pass notify for what the user does and leave it off for choices the program
// makes by message.
void Select(HWND hwnd, ComboState& s, int index, bool notify) {
  if (index < 0 || index >= Count(s) || index == s.selected) return;
  s.selected = index;
  ShowSelected(hwnd, s);
  if (notify) NotifyParent(hwnd, CBN_SELCHANGE);
}

// Returns the new item's index, or CB_ERR for a null text. A position outside the list, such as
// the -1 of CB_ADDSTRING, appends.
int Insert(HWND hwnd, ComboState& s, int at, const char* text) {
  if (!text) return CB_ERR;
  Item item{text, 0};
  // Sorting overrides the position asked for. The scan passes equal texts too, so "pear" added to
  // "Apple", "Pear" lands at 2, after the one already there.
  if (hwnd->style & CBS_SORT) {
    at = 0;
    while (at < Count(s) && CompareCaseless(s.items[at].text, item.text) <= 0) ++at;
  } else if (at < 0 || at > Count(s)) {
    at = Count(s);
  }
  s.items.insert(s.items.begin() + at, std::move(item));
  // Keeps the same item chosen after the shift: with item 2 chosen, an insertion at 1 makes it
  // item 3. With no choice the index is -1, below any position, and stays as it is.
  if (s.selected >= at) ++s.selected;
  InvalidateRect(hwnd, nullptr, FALSE);
  return at;
}

// Searches from the item after `after` to the end, then from the start: a start of -1,
// or one past the end, searches the whole list from its first item.
int Find(const ComboState& s, WPARAM after, const char* text, bool exact) {
  if (!text || s.items.empty()) return CB_ERR;
  const int n = Count(s);
  // The cast through INT_PTR turns the unsigned WPARAM back into a signed number, so a caller's -1
  // is seen as -1.
  int start = static_cast<int>(static_cast<INT_PTR>(after));
  if (start < -1 || start >= n) start = -1;
  for (int tried = 0, i = start; tried < n; ++tried) {
    // Stepping before the test leaves the starting item until last. With 5 items and a start of 3
    // the order is 4, 0, 1, 2, 3; with a start of -1 it is 0 to 4.
    i = (i + 1) % n;
    const std::string& candidate = s.items[i].text;
    if (exact ? CompareCaseless(candidate, text) == 0 : StartsWithCaseless(candidate, text)) return i;
  }
  return CB_ERR;
}

// ---- Opening and closing the list.
void ScrollTo(ComboState& s, int top) { s.top = std::clamp(top, 0, std::max(0, Count(s) - VisibleItems(s))); }

// Moves the highlight and scrolls just far enough to show it. With 10 items, 4 rows and top at 0,
// highlighting item 5 sets top to 5 - 4 + 1 = 2, so rows 2 to 5 show.
void SetHot(ComboState& s, int index) {
  if (s.items.empty()) return;
  s.hot = std::clamp(index, 0, Count(s) - 1);
  if (s.hot < s.top) ScrollTo(s, s.hot);
  if (s.hot >= s.top + VisibleItems(s)) ScrollTo(s, s.hot - VisibleItems(s) + 1);
}

// Does nothing when the list is already open or the control is disabled.
void Open(HWND hwnd, ComboState& s) {
  if (s.dropped || !IsWindowEnabled(hwnd)) return;
  // Sent before the highlight is worked out, so items the parent adds in answer to it are counted
  // in what follows.
  NotifyParent(hwnd, CBN_DROPDOWN);
  s.dropped = true;
  s.top = 0;
  SetHot(s, s.selected >= 0 ? s.selected : 0);
  // The list lies outside the window's own rectangle. Capture brings its clicks here, and also the
  // clicks elsewhere that should close it.
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// With choose set the highlighted item becomes the choice; otherwise the old choice stays. Calling
// it on a closed list is harmless, which lets the key and focus handlers call it without checking.
void Close(HWND hwnd, ComboState& s, bool choose) {
  if (!s.dropped) return;
  // Cleared before capture is released and the parent is told, so a nested Close triggered by
  // either returns at once.
  s.dropped = false;
  s.openingClick = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, FALSE);
  NotifyParent(hwnd, CBN_CLOSEUP);
  // Comes last, so the parent gets CBN_CLOSEUP before CBN_SELCHANGE. If the list is empty,
  // Select's range check turns the highlight away.
  if (choose) Select(hwnd, s, s.hot, true);
}

// Moves the choice (or, with the list open, the highlight) by a step, or to an end.
void Step(HWND hwnd, ComboState& s, int to) {
  if (s.items.empty()) return;
  // Callers may pass a target beyond either end; it stops at the first or last item and doesn't
  // wrap.
  to = std::clamp(to, 0, Count(s) - 1);
  if (s.dropped) {
    SetHot(s, to);
    InvalidateRect(hwnd, nullptr, FALSE);
  } else {
    Select(hwnd, s, to, true);
  }
}

void KeyDown(HWND hwnd, ComboState& s, WPARAM key) {
  // With nothing chosen and the list closed this is -1, so Down goes to item 0. Up has its own
  // case for it, and Page Up gets there through Step's clamp.
  const int current = s.dropped ? s.hot : s.selected;
  // Page keys move by the rows the list would show, even while it is closed.
  const int page = VisibleItems(s);
  switch (key) {
    case VK_UP:
    case VK_LEFT: Step(hwnd, s, current < 0 ? 0 : current - 1); break;
    case VK_DOWN:
    case VK_RIGHT: Step(hwnd, s, current + 1); break;
    case VK_PRIOR: Step(hwnd, s, current - page); break;
    case VK_NEXT: Step(hwnd, s, current + page); break;
    case VK_HOME: Step(hwnd, s, 0); break;
    case VK_END: Step(hwnd, s, Count(s) - 1); break;
    case VK_F4:
      if (s.dropped) Close(hwnd, s, true);
      else Open(hwnd, s);
      break;
    // Enter and Escape act only on an open list; on a closed one Close returns without doing
    // anything.
    case VK_RETURN: Close(hwnd, s, true); break;
    case VK_ESCAPE: Close(hwnd, s, false); break;
    default: break;
  }
}

// A typed character moves to the next item that starts with it.
void TypeAhead(HWND hwnd, ComboState& s, char c) {
  const char prefix[2] = {c, 0};
  const int current = s.dropped ? s.hot : s.selected;
  // Because the search starts after the current item and wraps, typing the same letter again walks
  // through all the items that begin with it.
  const int found = Find(s, static_cast<WPARAM>(static_cast<INT_PTR>(current)), prefix, false);
  if (found != CB_ERR) Step(hwnd, s, found);
}

void ScrollBarClick(HWND hwnd, ComboState& s, int y) {
  const RECT bar = ScrollBarRect(hwnd, s);
  // Scrolls one row on an end button and a page elsewhere, the direction set by the half of the
  // bar that was hit, not by the thumb. On a bar from 0 to 100, y = 10 goes up a row, 40 up a
  // page, 60 down a page and 90 down a row. The highlight stays on its item.
  if (y < bar.top + kArrowWidth) ScrollTo(s, s.top - 1);
  else if (y >= bar.bottom - kArrowWidth) ScrollTo(s, s.top + 1);
  else if (y < (bar.top + bar.bottom) / 2) ScrollTo(s, s.top - VisibleItems(s));
  else ScrollTo(s, s.top + VisibleItems(s));
  InvalidateRect(hwnd, nullptr, FALSE);
}

int ItemAt(HWND hwnd, const ComboState& s, int y) {
  const RECT list = ListRect(hwnd, s);
  // The 1 is the top border. A point on a border can give a row just past the last one shown, so
  // MouseMove clamps the result.
  return s.top + (y - list.top - 1) / kItemHeight;
}

void MouseDown(HWND hwnd, ComboState& s, int x, int y) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!s.dropped) {
    Open(hwnd, s);
    // Marks the press as the one that opened the list, so that letting the button go over the
    // field doesn't close it again.
    s.openingClick = true;
    return;
  }
  if (HasScrollBar(s) && In(ScrollBarRect(hwnd, s), x, y)) {
    ScrollBarClick(hwnd, s, y);
    return;
  }
  // A click on the list chooses when the button comes up; anywhere else closes it.
  if (!In(ListRect(hwnd, s), x, y)) Close(hwnd, s, false);
}

// Highlights the item under the pointer while the list is open. Over the scroll bar or outside the
// list the last highlight remains.
void MouseMove(HWND hwnd, ComboState& s, int x, int y) {
  if (!s.dropped) return;
  RECT items = ListRect(hwnd, s);
  if (HasScrollBar(s)) items.right -= kArrowWidth + 1;
  if (!In(items, x, y)) return;
  const int hot = std::clamp(ItemAt(hwnd, s, y), s.top, std::min(Count(s), s.top + VisibleItems(s)) - 1);
  if (hot != s.hot) {
    // Set directly rather than through SetHot: the index is already limited to the visible rows,
    // so no scrolling is needed.
    s.hot = hot;
    InvalidateRect(hwnd, nullptr, FALSE);
  }
}

// A release over an item chooses it, whether it ends a separate click or a drag that began with
// the opening press. Elsewhere it closes the list without choosing, except on the scroll bar or
// when it ends the opening press.
void MouseUp(HWND hwnd, ComboState& s, int x, int y) {
  if (!s.dropped) return;
  const bool opening = s.openingClick;
  s.openingClick = false;
  RECT items = ListRect(hwnd, s);
  if (HasScrollBar(s)) items.right -= kArrowWidth + 1;
  if (In(items, x, y)) {
    // Close takes the highlighted item, so the highlight is first brought to the point of release.
    MouseMove(hwnd, s, x, y);
    Close(hwnd, s, true);
  } else if (!opening && !(HasScrollBar(s) && In(ScrollBarRect(hwnd, s), x, y))) {
    Close(hwnd, s, false);
  }
}

// ---- Drawing.
void DrawArrowButton(const Canvas& c, RECT r, bool down, bool pressed, bool enabled) {
  c.Fill(r, classic::kFace);
  if (pressed) {
    c.HLine(r.left, r.right, r.top, classic::kShadow);
    c.HLine(r.left, r.right, r.bottom - 1, classic::kShadow);
    c.VLine(r.left, r.top, r.bottom, classic::kShadow);
    c.VLine(r.right - 1, r.top, r.bottom, classic::kShadow);
  } else {
    DrawRaisedEdge(c, r);
  }
  const int shift = pressed ? 1 : 0;
  const int cx = (r.left + r.right) / 2 - 1 + shift, cy = (r.top + r.bottom) / 2 + shift;
  auto arrow = [&](int dx, int dy, uint32_t colour) {
    if (down) DrawDownArrow(c, cx + dx, cy + dy, colour);
    else DrawUpArrow(c, cx + dx, cy + dy, colour);
  };
  if (enabled) {
    arrow(0, 0, classic::kText);
  } else {
    // The light copy goes down first, one pixel right and below, and the dark one over it, which
    // gives the engraved look of a disabled arrow.
    arrow(1, 1, classic::kHighlight);
    arrow(0, 0, classic::kShadow);
  }
}

void DrawField(HWND hwnd, const ComboState& s, const Canvas& c) {
  const int w = Width(hwnd), h = kFieldHeight;
  const bool enabled = IsWindowEnabled(hwnd);
  c.Fill({0, 0, w, h}, enabled ? classic::kWindow : classic::kFace);
  DrawSunkenEdge(c, {0, 0, w, h});
  const RECT button = {w - 2 - kArrowWidth, 2, w - 2, h - 2};
  DrawArrowButton(c, button, true, s.dropped, enabled);
  const RECT text = {3, 3, button.left - 1, h - 3};
  // A child canvas clips long text, so it can't run into the arrow button.
  const Canvas inside = c.Child(text.left, text.top, text.right - text.left, text.bottom - text.top);
  const int ty = (text.bottom - text.top - kFontLineHeight) / 2;
  // While the list is open the highlight shows there, so the field drops its own.
  const bool focused = GetFocus() == hwnd && !s.dropped && enabled;
  uint32_t colour = enabled ? classic::kText : classic::kGrayText;
  if (focused) {
    inside.Fill({0, 0, text.right - text.left, text.bottom - text.top}, classic::kSelection);
    colour = classic::kSelectionText;
  }
  inside.Text(2, ty, hwnd->text, colour);
  if (focused) DrawFocusRect(c, text);
}

void DrawScrollBar(const Canvas& c, RECT bar, const ComboState& s) {
  // The track is the classic fine checker of face and highlight.
  for (int y = bar.top; y < bar.bottom; ++y)
    for (int x = bar.left; x < bar.right; ++x) c.Pixel(x, y, ((x + y) & 1) ? classic::kHighlight : classic::kFace);
  DrawArrowButton(c, {bar.left, bar.top, bar.right, bar.top + kArrowWidth}, false, false, true);
  DrawArrowButton(c, {bar.left, bar.bottom - kArrowWidth, bar.right, bar.bottom}, true, false, true);
  const int track = bar.bottom - bar.top - 2 * kArrowWidth;
  const int visible = VisibleItems(s), count = Count(s);
  // The thumb's share of the track is the share of items in view: a track of 100 with 5 of 20
  // items visible gives 25. It is never under 8 pixels, and on a track too short for it no thumb
  // is drawn.
  const int thumb = std::max(8, track * visible / count);
  if (thumb > track) return;
  // Spreads the scroll positions over the space the thumb leaves. In the same example top runs
  // from 0 to 15 and the thumb from 0 to 75, so it touches the lower button exactly at the last
  // position.
  const int y = bar.top + kArrowWidth + (track - thumb) * s.top / std::max(1, count - visible);
  const RECT box = {bar.left, y, bar.right, y + thumb};
  c.Fill(box, classic::kFace);
  DrawRaisedEdge(c, box);
}

void DrawList(HWND hwnd, const ComboState& s, const Canvas& c) {
  const RECT list = ListRect(hwnd, s);
  c.Fill(list, classic::kWindow);
  c.HLine(list.left, list.right, list.top, classic::kDarkShadow);
  c.HLine(list.left, list.right, list.bottom - 1, classic::kDarkShadow);
  c.VLine(list.left, list.top, list.bottom, classic::kDarkShadow);
  c.VLine(list.right - 1, list.top, list.bottom, classic::kDarkShadow);
  int right = list.right - 1;
  if (HasScrollBar(s)) {
    DrawScrollBar(c, ScrollBarRect(hwnd, s), s);
    right -= kArrowWidth;
  }
  // Clipped to the area inside the border and left of the scroll bar, so long item texts are cut
  // there.
  const Canvas items = c.Child(list.left + 1, list.top + 1, right - list.left - 1, list.bottom - list.top - 2);
  for (int i = 0; i < VisibleItems(s) && s.top + i < Count(s); ++i) {
    const int index = s.top + i;
    const int y = i * kItemHeight;
    uint32_t colour = classic::kText;
    if (index == s.hot) {
      items.Fill({0, y, right - list.left - 1, y + kItemHeight}, classic::kSelection);
      colour = classic::kSelectionText;
    }
    items.Text(2, y, s.items[index].text, colour);
  }
}

// ---- The messages, by group: each answers those of its group and leaves the rest.

// The item an index message names, or -1 for none of the list's.
int ItemIndex(const ComboState& s, WPARAM wParam) {
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  return index >= 0 && index < Count(s) ? index : -1;
}

// Adding, removing, finding and reading the items.
MessageAnswer ItemMessage(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  const char* text = reinterpret_cast<const char*>(lParam);
  switch (message) {
    case CB_ADDSTRING: return Insert(hwnd, s, -1, text);
    case CB_INSERTSTRING: return Insert(hwnd, s, static_cast<int>(static_cast<INT_PTR>(wParam)), text);
    case CB_DELETESTRING: {
      // An index outside the list gives CB_ERR and changes nothing.
      const int index = ItemIndex(s, wParam);
      if (index < 0) return CB_ERR;
      s.items.erase(s.items.begin() + index);
      // Deleting the chosen item leaves no choice. Deleting one before it moves the index down:
      // with item 3 chosen, removing item 1 makes it 2.
      if (s.selected == index) s.selected = CB_ERR;
      else if (s.selected > index) --s.selected;
      ShowSelected(hwnd, s);
      return Count(s);
    }
    case CB_GETCOUNT: return Count(s);
    case CB_RESETCONTENT:
      // The list is closed while its items still exist, so the parent gets CBN_CLOSEUP before they
      // go.
      Close(hwnd, s, false);
      s.items.clear();
      s.selected = CB_ERR;
      ShowSelected(hwnd, s);
      return CB_OKAY;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: return Find(s, wParam, text, message == CB_FINDSTRINGEXACT);
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
      const int index = ItemIndex(s, wParam);
      if (index < 0) return CB_ERR;
      const std::string& item = s.items[index].text;
      if (message == CB_GETLBTEXT) {
        if (!lParam) return CB_ERR;
        // Copies the terminating zero too, so the caller's buffer needs one byte more than the
        // length CB_GETLBTEXTLEN reports.
        std::memcpy(reinterpret_cast<char*>(lParam), item.c_str(), item.size() + 1);
      }
      return static_cast<LRESULT>(item.size());
    }
    case CB_SETITEMDATA:
    case CB_GETITEMDATA: {
      const int index = ItemIndex(s, wParam);
      if (index < 0) return CB_ERR;
      if (message == CB_GETITEMDATA) return s.items[index].data;
      s.items[index].data = lParam;
      return CB_OKAY;
    }
    default: return std::nullopt;
  }
}

// The chosen item, and whether the list is open, as the program sets and reads them.
MessageAnswer ChoiceMessage(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_SELECTSTRING: {
      const int found = Find(s, wParam, reinterpret_cast<const char*>(lParam), false);
      if (found != CB_ERR) Select(hwnd, s, found, false);
      return found;
    }
    case CB_SETCURSEL: {
      const int index = ItemIndex(s, wParam);
      if (index < 0) {
        s.selected = CB_ERR;
        ShowSelected(hwnd, s);
        return CB_ERR;
      }
      Select(hwnd, s, index, false);
      return index;
    }
    case CB_GETCURSEL: return s.selected;
    case CB_SHOWDROPDOWN:
      if (wParam) Open(hwnd, s);
      else Close(hwnd, s, false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped ? TRUE : FALSE;
    case WM_SETTEXT: {
      // A drop-down list shows only its items: the text chooses the item that has it.
      const int found = Find(s, static_cast<WPARAM>(-1), reinterpret_cast<const char*>(lParam), true);
      if (found == CB_ERR) return CB_ERR;
      Select(hwnd, s, found, false);
      return TRUE;
    }
    default: return std::nullopt;
  }
}

MessageAnswer KeyMessage(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      const MSG* msg = reinterpret_cast<const MSG*>(lParam);
      // While the list is open, Enter and Escape close it instead of acting on the dialog.
      if (s.dropped && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN: KeyDown(hwnd, s, wParam); return 0;
    case WM_SYSKEYDOWN:
      // Alt with either arrow toggles the list, and closing it this way takes the highlighted
      // item. Other Alt keys go on to the default handling, so Alt+F4 isn't taken for F4.
      if (wParam == VK_DOWN || wParam == VK_UP) {
        if (s.dropped) Close(hwnd, s, true);
        else Open(hwnd, s);
        return 0;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CHAR:
      // Control characters such as Enter (0x0D) and Escape (0x1B) are dropped here; their work was
      // done at WM_KEYDOWN.
      if (wParam >= 0x20 && wParam < 0x100) TypeAhead(hwnd, s, static_cast<char>(wParam));
      return 0;
    default: return std::nullopt;
  }
}

MessageAnswer MouseMessage(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  // The coordinates are signed: a list above the field has negative y, and 0xFFEC must be read as
  // -20, not 65516.
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  switch (message) {
    case WM_LBUTTONDOWN: MouseDown(hwnd, s, x, y); return 0;
    case WM_MOUSEMOVE: MouseMove(hwnd, s, x, y); return 0;
    case WM_LBUTTONUP: MouseUp(hwnd, s, x, y); return 0;
    case WM_MOUSEWHEEL: {
      // Turning the wheel away from the user gives a positive delta and moves towards the first
      // item. An open list scrolls by kWheelLines and keeps its highlight; a closed one changes
      // the choice by one item and notifies the parent.
      const int lines = static_cast<short>(HIWORD(wParam)) > 0 ? -1 : 1;
      if (s.dropped) {
        ScrollTo(s, s.top + lines * kWheelLines);
        InvalidateRect(hwnd, nullptr, FALSE);
      } else {
        Step(hwnd, s, s.selected + lines);
      }
      return 0;
    }
    default: return std::nullopt;
  }
}

// The window's making, its focus and its enabled state.
MessageAnswer WindowMessage(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_CREATE:
      // The window is the field; the height it was made with is the open list's.
      s.droppedHeight = hwnd->rect.bottom - hwnd->rect.top;
      hwnd->rect.bottom = hwnd->rect.top + kFieldHeight;
      hwnd->text.clear();
      return 0;
    case WM_KILLFOCUS:
      // Losing the focus gives up the highlighted item and keeps the earlier choice.
      Close(hwnd, s, false);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_ENABLE:
      if (!wParam) Close(hwnd, s, false);
      return 0;
    default: return std::nullopt;
  }
}
}  // namespace

// The field is drawn in the body pass and the open list in the other, as the list reaches beyond
// the control's own rectangle.
LRESULT CALLBACK ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return AnswerInGroups<ComboState>(hwnd, message, wParam, lParam,
                                    {ItemMessage, ChoiceMessage, KeyMessage, MouseMessage, WindowMessage},
                                    [&](ComboState& s, const Canvas& c, DrawPass pass) {
                                      if (pass == kDrawBody) DrawField(hwnd, s, c);
                                      else if (s.dropped) DrawList(hwnd, s, c);
                                    });
}
