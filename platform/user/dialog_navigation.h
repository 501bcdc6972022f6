// How the keyboard moves through a dialog's controls: tab stops in template order,
// groups that start at a WS_GROUP control, and mnemonics.
#pragma once
#include <vector>

#include <windows.h>

// Enabled controls with WS_VISIBLE only: the keyboard never lands on the others.
bool CanTakeFocus(HWND control);
// The controls of the group that holds control, in template order: from the control
// that starts the group (WS_GROUP, or the first control) up to the next start.
std::vector<HWND> DialogGroupOf(HWND control);
// The next (or, backwards, the previous) WS_TABSTOP control after from, wrapping
// around; from null starts at the ends. Null when no control can take the focus.
HWND NextTabStop(HWND dialog, HWND from, bool backwards);
// The control whose caption's mnemonic is key (upper case), looking from the one after
// from and wrapping around; null when none has it.
HWND FindMnemonic(HWND dialog, HWND from, char key);
