// The window system's internals shared by its parts (windows, the message queue, dialogs).
#pragma once
#include <vector>

#include <windows.h>

#include "platform/host/host.h"

// Starts turning host events into window messages (once).
void WindowSystemStart();
// The top-level window a window belongs to.
HWND WindowTopLevel(HWND hwnd);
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
// Removes every queued message and any posted quit (for tests that start afresh).
void WindowSystemClearQueue();
