// How dialogs and controls come to the screen: a top-level window's picture is its
// grey face with every visible child drawn over it, children created first on top,
// and it is presented whole whenever any window in it needs painting.
#pragma once
#include <windows.h>

#include "platform/user/control_draw.h"

// Private messages of the window system; the program never sends them.
// Draw yourself: wParam is a const Canvas* in your client coordinates, lParam a DrawPass.
constexpr UINT kDrawControlMessage = 0x03F0;
// Sent to the focus window before a dialog waits for input (the edit's caret blinks on
// it); the answer is in how many milliseconds it next changes by itself, 0 for never.
constexpr UINT kIdleMessage = 0x03F1;

enum DrawPass : LPARAM {
  kDrawBody = 0,   // the control inside its own rectangle
  kDrawPopup = 1,  // anything that lies over the other controls (an open drop-down list)
};

// Draws the top-level window of hwnd with all its children, presents it to the host
// and marks the whole tree painted. Every control answers WM_PAINT with this.
void PaintTopLevel(HWND hwnd);
// The messages every control leaves to the window system: WM_PAINT paints its
// top-level window, the draw message calls draw(canvas, pass), anything else goes to
// the default procedure. A control's procedure ends in this.
template <typename Draw>
LRESULT ControlDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Draw draw) {
  switch (message) {
    case WM_PAINT: PaintTopLevel(hwnd); return 0;
    case kDrawControlMessage: draw(*reinterpret_cast<const Canvas*>(wParam), static_cast<DrawPass>(lParam)); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}
// The top-left corner of a window's client area in its top-level window's client area.
POINT WindowOriginInTopLevel(HWND hwnd);
// Sends WM_COMMAND with the control's id and a notification code to its parent.
void NotifyParent(HWND control, WORD code);
