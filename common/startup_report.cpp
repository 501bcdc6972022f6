#include "common/startup_report.h"

#include <cstdio>

HRESULT ReportStartupFailure(const char* step, HRESULT result) {
  std::fprintf(stderr, "gorvix: start-up failed: %s (HRESULT 0x%08X)\n", step, static_cast<unsigned>(result));
  return result;
}
