// The SDL side of a host window, for the parts of the SDL host that draw into it.
#pragma once
#include <SDL.h>

#include "platform/host/host.h"
#include "platform/host/sdl/sdl_canvas.h"
#include "platform/host/sdl/sdl_settings.h"

struct SdlWindowRecord {
  HostWindow id = 0;
  SDL_Window* window = nullptr;
  SdlCanvas canvas;  // what its pictures are drawn into
  HostWindowDesc desc;
  bool fullscreen = false;
  bool canToggle = false;        // Alt+Enter switches it between full screen and a window
  bool remembers = false;        // the game's display: its mode and size are kept between runs
  bool repaint = false;          // the desktop needs the whole window again
  bool focusComingBack = false;  // its focus left, and the desktop has already given it back
};

// Starts SDL's video and event subsystems once; false when no display can be opened.
bool SdlEnsureVideo();
// The usable part of the desktop the window is on (null: the first display); false when
// it cannot be known.
bool SdlUsableDesktop(SDL_Window* window, SDL_Rect& usable);
// From then on, a display that goes away ends the program with one line and exit
// status 1, its sound output stopped first.
void SdlWatchForLostDisplay();
// Ends the program so when its display connection has failed (SDL reports a Wayland
// compositor gone as a quit request).
void SdlEndIfDisplayLost();
SdlWindowRecord* SdlFindWindow(HostWindow id);
SdlWindowRecord* SdlFindWindowBySdlId(Uint32 sdlWindowId);
// One of the program's windows, null when it has none.
SdlWindowRecord* SdlAnyWindow();
// Tells the window manager to give the window no close, minimise or maximise box.
void SdlLeaveOutWindowMenu(SDL_Window* window);
// The X display connection the window is on, -1 when the desktop is not X.
int SdlDesktopConnection(SDL_Window* window);
// Sets the window's full screen state with the window manager without waiting for its
// answer; false when the desktop is not X (SDL's own full screen serves there).
bool SdlSetFullscreenState(SDL_Window* window, bool fullscreen);
// Moves and sizes the window at once (on X without waiting for the window manager).
void SdlPlaceWindow(SDL_Window* window, const SDL_Rect& place);
// Alt+Enter on a window that can switch: full screen or back, and remembered.
void SdlToggleFullscreen(SdlWindowRecord& record);
// Takes every event the desktop has for the program and hands it to the sinks; how many
// there were.
int SdlReadDesktop();
// The desktop sent nothing up to that moment (a wait on its connection ran to its
// deadline): the pumps that look for messages need not read it again until a little
// after it.
void SdlDesktopQuietUntil(uint64_t count);
// The game window as the player last left it (the settings file, read at the first need).
const WindowSettings& SdlRememberedWindow();
// The game window's mode, or its size as a window, is remembered (other windows' are not).
void SdlRememberFullscreen(const SdlWindowRecord& record);
void SdlRememberSize(const SdlWindowRecord& record);
// Saves what was remembered once it has stood a moment.
void SdlSaveRememberedWindowWhenDue();
// Saves what was remembered and not yet saved, at once: for an end of the program that
// runs no exit handlers.
void SdlSaveRememberedWindowNow();
// The DirectInput key code of an SDL scancode, 0 when the key has none.
uint8_t SdlScancodeToDik(SDL_Scancode scancode);
