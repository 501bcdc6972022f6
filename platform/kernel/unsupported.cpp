/*
 * Joins the whole line first, so OutputDebugStringA gets it in one call.
 */
#include "platform/kernel/unsupported.h"

#include <string>

#include <windows.h>

void TraceUnsupported(const char* what) { OutputDebugStringA(("unsupported: " + std::string(what) + "\n").c_str()); }
