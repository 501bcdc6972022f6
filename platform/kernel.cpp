// Kernel functions: the module handle, the performance counter and Sleep on the host's
// clock, debugger output (to standard error), and the string helpers.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <windows.h>

#include "platform/ddraw_present.h"
#include "platform/host/host.h"
#include "platform/resource_file.h"

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  // Only the executable itself is loaded; no other module exists.
  return lpModuleName ? nullptr : ExecutableModule();
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  if (!lpFrequency) return FALSE;
  lpFrequency->QuadPart = static_cast<LONGLONG>(HostClockFrequency());
  return TRUE;
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  if (!lpPerformanceCount) return FALSE;
  lpPerformanceCount->QuadPart = static_cast<LONGLONG>(HostClockCount());
  return TRUE;
}

void WINAPI Sleep(DWORD dwMilliseconds) {
  // A program that sleeps keeps its windows alive: the host's events are taken in
  // while it waits (they become queued messages; none is dispatched here).
  constexpr DWORD kSlice = 10;
  DirectDrawPresentPending();
  do {
    const DWORD slice = dwMilliseconds < kSlice ? dwMilliseconds : kSlice;
    HostSleepMicroseconds(static_cast<uint64_t>(slice) * 1000);
    HostPumpEvents();
    dwMilliseconds -= slice;
  } while (dwMilliseconds > 0);
}

void WINAPI OutputDebugStringA(LPCSTR lpOutputString) {
  // A text sent again and again (a restore retried on every frame while the game is
  // minimised) is written once, then counted until another text comes.
  static std::string last;
  static unsigned long repeats = 0;
  if (!lpOutputString) return;
  if (last == lpOutputString) {
    ++repeats;
    return;
  }
  if (repeats) std::fprintf(stderr, "(the line before repeated %lu more times)\n", repeats);
  repeats = 0;
  last = lpOutputString;
  std::fputs(lpOutputString, stderr);
}

int WINAPI lstrlenA(LPCSTR lpString) { return lpString ? static_cast<int>(std::strlen(lpString)) : 0; }

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  // The documented limit: at most 1024 characters plus the terminating NUL.
  constexpr size_t kMax = 1024;
  if (!buffer || !format) return 0;
  std::string out;
  va_list args;
  va_start(args, format);
  for (const char* p = format; *p && out.size() < kMax; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    const char* start = p++;
    std::string spec = "%";
    while (*p == '-' || *p == '#' || *p == '0') spec += *p++;
    while (*p >= '0' && *p <= '9') spec += *p++;
    if (*p == '.') {
      spec += *p++;
      while (*p >= '0' && *p <= '9') spec += *p++;
    }
    bool isLong = false;
    if (*p == 'l' || *p == 'h') isLong = *p++ == 'l';
    char piece[kMax + 1];
    switch (*p) {
      case 'd':
      case 'i':
        spec += 'd';
        std::snprintf(piece, sizeof piece, spec.c_str(), isLong ? static_cast<int>(va_arg(args, long)) : va_arg(args, int));
        break;
      case 'u':
      case 'x':
      case 'X':
        spec += *p;
        std::snprintf(piece, sizeof piece, spec.c_str(),
                      isLong ? static_cast<unsigned>(va_arg(args, unsigned long)) : va_arg(args, unsigned));
        break;
      case 'c':
        spec += 'c';
        std::snprintf(piece, sizeof piece, spec.c_str(), va_arg(args, int));
        break;
      case 's': {
        spec += 's';
        const char* s = va_arg(args, const char*);
        std::snprintf(piece, sizeof piece, spec.c_str(), s ? s : "(null)");
        break;
      }
      case '\0':
        // A lone % at the end is dropped.
        p = start + std::strlen(start) - 1;
        piece[0] = '\0';
        break;
      default:
        // %% and unknown conversions print the character itself.
        piece[0] = *p;
        piece[1] = '\0';
        break;
    }
    out += piece;
  }
  va_end(args);
  if (out.size() > kMax) out.resize(kMax);
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return static_cast<int>(out.size());
}
