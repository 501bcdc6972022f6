#include "common/startup_report.h"

#include <cstdio>
#include <vector>

HRESULT ReportStartupFailure(const char* step, HRESULT result) {
  char line[512];
  std::snprintf(line, sizeof line, "gorvix: start-up failed: %s (HRESULT 0x%08X)", step, static_cast<unsigned>(result));
  ReportStartupLine(line);
  return result;
}

void ReportStartupLine(const char* line) {
  std::fprintf(stderr, "%s\n", line);
#ifdef _WIN32
  // The Windows program has no console its player sees: the line goes into a box too,
  // in the letters it was written in, whatever the system's code page.
  const int length = MultiByteToWideChar(CP_UTF8, 0, line, -1, nullptr, 0);
  std::vector<wchar_t> text(length > 0 ? length : 1, L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, line, -1, text.data(), length);
  MessageBoxW(nullptr, text.data(), L"Gorvix", MB_OK | MB_ICONERROR);
#endif
}
