// A start-up step that fails says so on standard error before the program ends, and on
// Windows in a message box too.
#pragma once
#include <windows.h>

// Writes one line naming the step (UTF-8) and its result, and returns the result.
HRESULT ReportStartupFailure(const char* step, HRESULT result);
// Writes a line of its own (UTF-8, without its line end).
void ReportStartupLine(const char* line);
