// A start-up step that fails says so on standard error before the program ends, and on
// Windows in a message box too.
#pragma once
#include <windows.h>

// Writes one line naming the step and its result, and returns the result.
HRESULT ReportStartupFailure(const char* step, HRESULT result);
