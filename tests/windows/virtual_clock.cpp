// The replay driver's clock: the performance counter and Sleep of the game, made virtual
// as on the headless host. The game calls kernel32 through the pointers of the import
// table (__imp_ symbols); defining those pointers here makes the linker take ours, so
// the game's very first counter reading, during static initialisation, is already ours.
// This file includes no system header: they declare the same names as imports.
#include "tests/windows/virtual_clock.h"

#if !defined(_WIN64)
#error "the replay driver is a 64-bit program: 32-bit import names are decorated"
#endif

namespace {
unsigned long long gCount = 0;

int __stdcall VirtualQueryPerformanceCounter(long long* count) {
  if (!count) return 0;
  *count = static_cast<long long>(gCount);
  return 1;
}

int __stdcall VirtualQueryPerformanceFrequency(long long* frequency) {
  if (!frequency) return 0;
  *frequency = static_cast<long long>(kVirtualClockFrequency);
  return 1;
}

void __stdcall VirtualSleep(unsigned long milliseconds) { gCount += milliseconds * (kVirtualClockFrequency / 1000); }
}  // namespace

extern "C" {
int(__stdcall* __imp_QueryPerformanceCounter)(long long*) = VirtualQueryPerformanceCounter;
int(__stdcall* __imp_QueryPerformanceFrequency)(long long*) = VirtualQueryPerformanceFrequency;
void(__stdcall* __imp_Sleep)(unsigned long) = VirtualSleep;
}

void AdvanceVirtualClock(unsigned long long counts) { gCount += counts; }
