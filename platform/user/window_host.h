// What the APIs above the window system may know of a window: the host window behind
// it. The window record itself stays the window system's own.
#pragma once
#include <windows.h>

#include "platform/host/host.h"

// The host window behind a top-level window (0 for none, a child or a destroyed window).
HostWindow WindowHost(HWND hwnd);
// The top-level window a window belongs to (null for a handle that names no live window).
HWND WindowTopLevel(HWND hwnd);
// The top-level window a host window belongs to, or null.
HWND WindowOfHost(HostWindow host);
