// A small window of the SDL host, for the tests that push SDL's events at the host or
// wait on its desktop: on the video driver named, or on SDL's dummy desktop.
#pragma once
#include <cstdlib>

#include "platform/host/host.h"

inline HostWindow SdlTestWindow(const char* videoDriver, const char* title) {
  setenv("SDL_VIDEODRIVER", videoDriver, 1);
  HostWindowDesc desc;
  desc.title = title;
  desc.width = 80;
  desc.height = 60;
  return HostCreateWindow(desc);
}

inline HostWindow DummySdlWindow(const char* title) { return SdlTestWindow("dummy", title); }
