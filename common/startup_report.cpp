#include "common/startup_report.h"

#include <cstdio>

HRESULT ReportStartupFailure(const char* step, HRESULT result) {
  char line[512];
  std::snprintf(line, sizeof line, "gorvix: start-up failed: %s (HRESULT 0x%08X)", step, static_cast<unsigned>(result));
  std::fprintf(stderr, "%s\n", line);
#ifdef _WIN32
  // The Windows program has no console its player sees: the line goes into a box too.
  MessageBoxA(nullptr, line, "Gorvix", MB_OK | MB_ICONERROR);
#endif
  return result;
}
