// The one DirectDraw object the picture fuzzers load into, made on first use; a fuzzer
// that cannot make it stops at once rather than report every input as a finding.
#pragma once
#include <windows.h>
#include <ddraw.h>

inline IDirectDraw7* FuzzDisplay() {
  static IDirectDraw7* display = [] {
    IDirectDraw7* made = nullptr;
    if (DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&made), IID_IDirectDraw7, nullptr) != DD_OK)
      __builtin_trap();
    return made;
  }();
  return display;
}
