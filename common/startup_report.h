// A start-up step that fails says so on standard error and in the debugger's output
// before the program ends, and on Windows in a message box too, unless the player has
// been shown a box for that failure already. A box never hides behind a screen the game
// holds: the screen is given back first, and the box is drawn over the desktop.
#pragma once
#include <windows.h>

// Writes one line naming the step (UTF-8) and its result, and returns the result.
HRESULT ReportStartupFailure(const char* step, HRESULT result);
// The same line for a failure whose own box the player has seen: no second box.
HRESULT ReportShownStartupFailure(const char* step, HRESULT result);
// Writes a line of its own (UTF-8, without its line end).
void ReportStartupLine(const char* line);

// Shows a box of start-up (with MessageBoxA's arguments) over the desktop.
void ShowStartupBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// What gives the screen back (leaves exclusive mode, restores the desktop's mode), set
// by the display once it holds the screen; run before every box after that (a screen
// given back already stays so).
void SetScreenGiveBack(void (*giveBack)());
