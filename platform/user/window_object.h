// What stands behind an HWND: the window system's record of a window and the internals
// its parts share (the window core, the message queue, the dialogs and their controls).
#pragma once
#include <string>
#include <vector>

#include <windows.h>

#include "platform/user/window_host.h"

struct HWND__ {
  std::string className;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect = {};  // in the parent's client pixels, or the screen's for a top-level window
  int id = 0;      // a control's id
  HWND parent = nullptr;
  std::vector<HWND> children;  // in creation order, which is the dialog's tab order
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HostWindow host = 0;   // top-level windows only
  bool invalid = false;  // needs painting: WM_PAINT comes while the queue is empty
  bool destroyed = false;
  void* extra = nullptr;  // the dialog's or a control's own state, owned by its window procedure
};

// The live window record for a handle, or null when the handle names no live window.
HWND__* WindowFromHandle(HWND hwnd);

// Starts turning host events into window messages (once).
void WindowSystemStart();
// The desktop activated or deactivated a top-level window.
void WindowActivated(HWND hwnd, bool active);
// The deepest visible window under a point of a top-level window's client area that
// takes the mouse, and the point in its own client coordinates.
HWND WindowAtPoint(HWND topLevel, int x, int y, POINT* local);
// The window that receives the keys typed into a host window: its focus window.
HWND WindowKeyTarget(HostWindow host);
HWND WindowCapture();
// Every live top-level window, oldest first.
std::vector<HWND> WindowTopLevels();
// The first visible window that needs painting (filter itself, when not null), looking
// through the top-level windows oldest first, each before its children; null for none.
// It makes no list to look through: the message queue asks on every look for messages.
HWND WindowNeedingPaint(HWND filter);
// Removes every queued message and any posted quit (for tests that start afresh).
void WindowSystemClearQueue();
