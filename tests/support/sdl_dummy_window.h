// A small window of the SDL host on SDL's dummy desktop, for the tests that push SDL's
// events at the host.
#pragma once
#include <cstdlib>

#include "platform/host/host.h"

inline HostWindow DummySdlWindow(const char* title) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  HostWindowDesc desc;
  desc.title = title;
  desc.width = 80;
  desc.height = 60;
  return HostCreateWindow(desc);
}
