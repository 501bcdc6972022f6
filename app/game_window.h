// The game's one window: a borderless, topmost 800 x 600 popup that turns four keys
// into commands and keeps the mouse cursor hidden.
#pragma once
#include <windows.h>

HWND CreateGameWindow(HINSTANCE hInstance);
LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
