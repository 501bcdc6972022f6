// What stands behind an HWND: the window system's record of a window, shared by the
// window core, the dialogs and their controls.
#pragma once
#include <string>
#include <vector>

#include <windows.h>

#include "platform/host/host.h"

struct HWND__ {
  std::string className;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect = {};          // in the parent's client pixels, or the screen's for a top-level window
  int id = 0;              // a control's id
  HWND parent = nullptr;
  std::vector<HWND> children;  // in creation order, which is the dialog's tab order
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HostWindow host = 0;     // top-level windows only
  bool invalid = false;    // needs painting: WM_PAINT comes while the queue is empty
  bool destroyed = false;
  void* extra = nullptr;   // the dialog's or a control's own state, owned by its window procedure
};

// The host window behind a top-level window (0 for none, a child or a destroyed window).
HostWindow WindowHost(HWND hwnd);
// The live window record for a handle, or null when the handle names no live window.
HWND__* WindowFromHandle(HWND hwnd);
// The top-level window a host window belongs to, or null.
HWND WindowOfHost(HostWindow host);
