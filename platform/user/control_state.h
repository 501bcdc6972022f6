// Each control keeps its own state behind its window record: made when the window is
// created (WM_NCCREATE) and freed when it is destroyed (WM_NCDESTROY).
#pragma once
#include <initializer_list>
#include <optional>

#include "platform/user/control_paint.h"
#include "platform/user/window_object.h"

template <typename State>
State* ControlState(HWND hwnd, UINT message) {
  if (message == WM_NCCREATE && !hwnd->extra) hwnd->extra = new State();
  State* state = static_cast<State*>(hwnd->extra);
  if (message == WM_NCDESTROY) {
    delete state;
    hwnd->extra = nullptr;
    return nullptr;
  }
  return state;
}

// A greyed control that still has the focus (it was disabled while it had it) takes no
// keys: the dialog's own keys (Tab and the rest) still move on from it.
inline bool IgnoresKey(HWND hwnd, UINT message) {
  const bool key = message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN;
  return key && (hwnd->style & WS_DISABLED);
}

// What one group of a control's messages answers: the result, or nothing for a message
// of another group. A control's procedure asks its groups in turn.
using MessageAnswer = std::optional<LRESULT>;
template <typename State>
using MessageGroup = MessageAnswer (*)(HWND hwnd, State& state, UINT message, WPARAM wParam, LPARAM lParam);

// The procedure of every control, its messages in groups: its state, a greyed
// control's keys ignored, each group asked in turn, and what none answers left to the
// controls' common handling, drawn by draw(state, canvas, pass).
template <typename State, typename Draw>
LRESULT AnswerInGroups(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                       std::initializer_list<MessageGroup<State>> groups, Draw draw) {
  State* s = ControlState<State>(hwnd, message);
  if (!s) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (IgnoresKey(hwnd, message)) return 0;
  for (MessageGroup<State> group : groups)
    if (const MessageAnswer answer = group(hwnd, *s, message, wParam, lParam)) return *answer;
  return ControlDefaultProc(hwnd, message, wParam, lParam, [&](const Canvas& c, DrawPass pass) { draw(*s, c, pass); });
}
