/*
 * Picks the trace file once, at the first traced call, and keeps it open until the program ends.
 */
#include "platform/host/trace.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "platform/host/host.h"

void TraceCall(const char* what) {
  static FILE* file = [] {
    const char* path = std::getenv("GORVIX_TRACE");
    return path && *path ? std::fopen(path, "w") : nullptr;
  }();
  if (!file) return;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(file, "%s %.6f %.6f\n", what, static_cast<double>(HostClockCount()) / HostClockFrequency(),
               static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9);
  // Flushed at each line, so a killed program still leaves its trace.
  std::fflush(file);
}
