// The SDL host's own words with X, for what SDL does not offer or does only with waits:
// the window manager's hints, full screen, a window's place, the display connection.
//
// Full screen without SDL's waits: asked to change a shown window's full screen state,
// SDL's X11 code waits up to a tenth of a second for the window to move twice and change
// size, which a window manager that had it at that size already never does; on a hidden
// one it writes the state SDL last knew over ours. So on X the program tells the manager
// itself, in the desktop's own protocol (_NET_WM_STATE), and SDL keeps the window as an
// ordinary one the manager sized.
#include <SDL_syswm.h>

#include <algorithm>
#include <vector>

#include "platform/host/sdl/sdl_window.h"

namespace {
bool X11Of(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}
}  // namespace

// A captioned window without a window menu: the window manager is told to offer a
// title and a border to move it by, and no close, minimise or maximise box (the Motif
// window manager hints, which X window managers read for this).
void SdlLeaveOutWindowMenu(SDL_Window* window) {
  Display* display;
  Window xwindow;
  if (!X11Of(window, display, xwindow)) return;
  enum : unsigned long {
    kHintFunctions = 1,
    kHintDecorations = 2,
    kFunctionMove = 4,
    kDecorBorder = 2,
    kDecorTitle = 8
  };
  const unsigned long hints[5] = {kHintFunctions | kHintDecorations, kFunctionMove, kDecorBorder | kDecorTitle, 0, 0};
  const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, xwindow, property, property, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
  XFlush(display);
}

int SdlDesktopConnection(SDL_Window* window) {
  Display* display;
  Window xwindow;
  return X11Of(window, display, xwindow) ? ConnectionNumber(display) : -1;
}

bool SdlSetFullscreenState(SDL_Window* window, bool fullscreen) {
  Display* display;
  Window xwindow;
  if (!X11Of(window, display, xwindow)) return false;
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN)) {
    // A managed window's state is the manager's to change: it is asked.
    XEvent ask = {};
    ask.xclient.type = ClientMessage;
    ask.xclient.window = xwindow;
    ask.xclient.message_type = state;
    ask.xclient.format = 32;
    ask.xclient.data.l[0] = fullscreen ? 1 : 0;  // add, remove
    ask.xclient.data.l[1] = static_cast<long>(full);
    ask.xclient.data.l[3] = 1;  // asked by an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &ask);
  } else {
    // A hidden window carries the state it is to be shown in.
    std::vector<Atom> atoms;
    Atom type;
    int format;
    unsigned long count, left;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, xwindow, state, 0, 64, False, XA_ATOM, &type, &format, &count, &left, &data) ==
            Success &&
        data) {
      if (type == XA_ATOM && format == 32)
        atoms.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
      XFree(data);
    }
    atoms.erase(std::remove(atoms.begin(), atoms.end(), full), atoms.end());
    if (fullscreen) atoms.push_back(full);
    XChangeProperty(display, xwindow, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
  }
  XFlush(display);
  return true;
}

void SdlPlaceWindow(SDL_Window* window, const SDL_Rect& place) {
  Display* display;
  Window xwindow;
  if (!X11Of(window, display, xwindow)) {
    SDL_SetWindowSize(window, place.w, place.h);
    SDL_SetWindowPosition(window, place.x, place.y);
    return;
  }
  // SDL learns the new place from the desktop's answer, as from a player's change.
  XMoveResizeWindow(display, xwindow, place.x, place.y, static_cast<unsigned>(place.w), static_cast<unsigned>(place.h));
  XFlush(display);
}
