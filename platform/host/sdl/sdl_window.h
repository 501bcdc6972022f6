// The SDL side of a host window, for the parts of the SDL host that draw into it.
#pragma once
#include <SDL.h>

#include "platform/host/host.h"

struct SdlWindowRecord {
  HostWindow id = 0;
  SDL_Window* window = nullptr;
  HostWindowDesc desc;
  bool fullscreen = false;
  bool canToggle = false;  // Alt+Enter switches it between full screen and a window
  bool remembers = false;  // the game's display: its mode and size are kept between runs
  bool repaint = false;    // the desktop needs the whole window again
};

// Starts SDL's video and event subsystems once; false when no display can be opened.
bool SdlEnsureVideo();
// From then on, a display that goes away ends the program with one line and exit
// status 1, its sound output stopped first.
void SdlWatchForLostDisplay();
SdlWindowRecord* SdlFindWindow(HostWindow id);
SdlWindowRecord* SdlFindWindowBySdlId(Uint32 sdlWindowId);
// One of the program's windows, null when it has none.
SdlWindowRecord* SdlAnyWindow();
// Takes every event the desktop has for the program and hands it to the sinks; how many
// there were.
int SdlReadDesktop();
// The DirectInput key code of an SDL scancode, 0 when the key has none.
uint8_t SdlScancodeToDik(SDL_Scancode scancode);
