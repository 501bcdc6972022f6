// Kernel functions: the module handle, the performance counter and Sleep on the host's
// clock, and debugger output (to wherever the host shows it to a developer).
#include <string>

#include <windows.h>

#include "platform/host/host.h"
#include "platform/kernel/resource_file.h"
#include "platform/kernel/sleep_hook.h"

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

namespace {
SleepHook gSleepHook = nullptr;
SleepCutShort gSleepCutShort = nullptr;
}  // namespace

void SetSleepHook(SleepHook hook) { gSleepHook = hook; }
void SetSleepCutShort(SleepCutShort cutShort) { gSleepCutShort = cutShort; }

void WINAPI Sleep(DWORD dwMilliseconds) {
  // A program that sleeps keeps its windows alive: the host's events are taken in
  // while it waits (they become queued messages; none is dispatched here).
  constexpr DWORD kSlice = 10;
  if (gSleepHook) gSleepHook();
  do {
    if (gSleepCutShort && gSleepCutShort()) return;
    const DWORD slice = dwMilliseconds < kSlice ? dwMilliseconds : kSlice;
    HostSleepMicroseconds(static_cast<uint64_t>(slice) * 1000);
    HostPumpEvents();
    dwMilliseconds -= slice;
  } while (dwMilliseconds > 0);
}

namespace {
// The program has one thread, and the page's build no thread-local storage.
DWORD gLastError = ERROR_SUCCESS;
}  // namespace

DWORD WINAPI GetLastError(void) { return gLastError; }
void WINAPI SetLastError(DWORD dwErrCode) { gLastError = dwErrCode; }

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
  if (repeats) HostDebugOutput(("(the line before repeated " + std::to_string(repeats) + " more times)\n").c_str());
  repeats = 0;
  last = lpOutputString;
  HostDebugOutput(lpOutputString);
}
