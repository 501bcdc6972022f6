/*
 * Picks its output file on the first call and keeps that choice, so a failed open leaves tracing
 * off for the run.
 */
#include "platform/host/trace.h"

#include <cstdio>
#include <cstdlib>

#include "platform/host/host.h"

void TraceCall(const char* what) {
  static FILE* file = [] {
    const char* path = std::getenv("GORVIX_TRACE");
    return path && *path ? std::fopen(path, "w") : nullptr;
  }();
  if (!file) return;
  std::fprintf(file, "%s %.6f\n", what, static_cast<double>(HostClockCount()) / HostClockFrequency());
  // Flushed at once, so lines already written survive an abrupt exit.
  std::fflush(file);
}
