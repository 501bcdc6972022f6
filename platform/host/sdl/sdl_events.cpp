// The SDL host's events: what the desktop sends the program, as the host's events.
#include "platform/host/host_gamepad.h"
#include "platform/host/host_quit.h"
#include "platform/host/picture_scale.h"
#include "platform/host/sdl/sdl_audio.h"
#include "platform/host/sdl/sdl_gamepad.h"
#include "platform/host/sdl/sdl_window.h"
#include "platform/host/trace.h"

namespace {
// The desktop is asked for new events at most this often by the pumps that look for
// messages: a game loop that looks thousands of times a second would otherwise spend
// most of its time reading the display's connection. A read of the keyboard's state
// reads it whenever it comes, once a tick.
constexpr uint64_t kPumpsPerSecond = 1000;
uint64_t gLastRead = 0;  // when the desktop's events were last read

uint16_t ModsOf(SDL_Keymod mod) {
  uint16_t mods = 0;
  if (mod & KMOD_SHIFT) mods |= HOST_MOD_SHIFT;
  if (mod & KMOD_CTRL) mods |= HOST_MOD_CTRL;
  if (mod & KMOD_ALT) mods |= HOST_MOD_ALT;
  return mods;
}

// A point of the window in the logical pixels of its picture, placed as the presents place it.
void ToLogical(const SdlWindowRecord& record, int& x, int& y) {
  int w = 0, h = 0;
  SDL_GetWindowSize(record.window, &w, &h);
  const PictureRect place = PlacePicture(w, h, record.desc.width, record.desc.height);
  if (place.w <= 0 || place.h <= 0) return;
  const auto along = [](int at, int start, int placed, int logical) {
    const int64_t scaled = static_cast<int64_t>(at - start) * logical;
    return static_cast<int>(scaled >= 0 ? scaled / placed : (scaled - placed + 1) / placed);
  };
  x = along(x, place.x, place.w, record.desc.width);
  y = along(y, place.y, place.h, record.desc.height);
}

// The SDL window an event is for, 0 for none.
Uint32 SdlWindowOf(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    case SDL_WINDOWEVENT: return e.window.windowID;
    default: return 0;
  }
}

// The window that has the keyboard's focus, 0 for none of ours.
HostWindow FocusedWindow() {
  SDL_Window* focus = SDL_GetKeyboardFocus();
  SdlWindowRecord* record = focus ? SdlFindWindowBySdlId(SDL_GetWindowID(focus)) : nullptr;
  return record ? record->id : 0;
}

// Whether the window's focus, just lost, comes back in the same read of the desktop: a
// Wayland compositor that announces another keyboard (one plugged in, an input method's,
// a remote desktop's) takes the focus and gives it back at once.
bool FocusComesBack(const SDL_WindowEvent& lost) {
  SDL_Event queued[16];
  const int count = SDL_PeepEvents(queued, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < count; ++i) {
    const SDL_WindowEvent& e = queued[i].window;
    if (e.windowID == lost.windowID && e.event == SDL_WINDOWEVENT_FOCUS_GAINED) return true;
  }
  return false;
}

// The host's events of one SDL window event, none for those the program has no use for.
void TakeWindowEvent(const SDL_WindowEvent& e, SdlWindowRecord& record, HostEvent& out) {
  // A focus gone and back at once is no change for the player: neither reaches the
  // program, and a window that fills the screen does not give way for it.
  if (e.event == SDL_WINDOWEVENT_FOCUS_LOST && FocusComesBack(e)) {
    record.focusComingBack = true;
    return;
  }
  if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED && record.focusComingBack) {
    record.focusComingBack = false;
    return;
  }
  // The desktop may have lost what the window showed: the next present sends all of it.
  if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) SdlRememberSize(record);
  if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_MOVED) TraceCall("window-placed");
  if (e.event == SDL_WINDOWEVENT_EXPOSED || e.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
      e.event == SDL_WINDOWEVENT_SHOWN || e.event == SDL_WINDOWEVENT_RESTORED)
    record.repaint = true;
  // A window that fills the screen gives way to the one the player turned to.
  if (e.event == SDL_WINDOWEVENT_FOCUS_LOST && record.fullscreen) SDL_MinimizeWindow(record.window);
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = HOST_EVENT_FOCUS_GAINED; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: out.type = HOST_EVENT_FOCUS_LOST; break;
    case SDL_WINDOWEVENT_MINIMIZED: out.type = HOST_EVENT_MINIMIZED; break;
    case SDL_WINDOWEVENT_RESTORED: out.type = HOST_EVENT_RESTORED; break;
    case SDL_WINDOWEVENT_CLOSE: out.type = HOST_EVENT_CLOSE; break;
    default: return;
  }
  HostDeliverEvent(out);
}

// One SDL event, handed to the sinks as the host's event.
void Take(const SDL_Event& e) {
  SdlWindowRecord* record = SdlFindWindowBySdlId(SdlWindowOf(e));
  HostEvent out;
  out.window = record ? record->id : 0;
  switch (e.type) {
    case SDL_QUIT:
      SdlEndIfDisplayLost();
      HostRequestQuit(0);
      HostDeliverQuitRequest();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.type == SDL_KEYDOWN && record && e.key.keysym.scancode == SDL_SCANCODE_RETURN &&
          (e.key.keysym.mod & KMOD_ALT) && record->canToggle) {
        if (!e.key.repeat) SdlToggleFullscreen(*record);
        break;
      }
      out.type = e.type == SDL_KEYDOWN ? HOST_EVENT_KEY_DOWN : HOST_EVENT_KEY_UP;
      out.dik = SdlScancodeToDik(e.key.keysym.scancode);
      out.repeat = e.key.repeat != 0;
      out.mods = ModsOf(static_cast<SDL_Keymod>(e.key.keysym.mod));
      if (out.dik) HostDeliverEvent(out);
      break;
    case SDL_TEXTINPUT:
      out.type = HOST_EVENT_TEXT;
      SDL_strlcpy(out.text, e.text.text, sizeof out.text);
      HostDeliverEvent(out);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? HOST_EVENT_MOUSE_DOWN : HOST_EVENT_MOUSE_UP;
      out.x = e.button.x;
      out.y = e.button.y;
      if (record) ToLogical(*record, out.x, out.y);
      out.button = e.button.button;
      out.mods = ModsOf(SDL_GetModState());
      HostDeliverEvent(out);
      break;
    case SDL_MOUSEMOTION:
      out.type = HOST_EVENT_MOUSE_MOVE;
      out.x = e.motion.x;
      out.y = e.motion.y;
      if (record) ToLogical(*record, out.x, out.y);
      out.button = (e.motion.state & SDL_BUTTON_LMASK) ? 1 : 0;
      HostDeliverEvent(out);
      break;
    case SDL_MOUSEWHEEL:
      out.type = HOST_EVENT_MOUSE_WHEEL;
      out.y = e.wheel.y;
      HostDeliverEvent(out);
      break;
    case SDL_WINDOWEVENT:
      if (record) TakeWindowEvent(e.window, *record, out);
      break;
    case SDL_AUDIODEVICEREMOVED:
      if (!e.adevice.iscapture) SdlAudioDeviceRemoved(e.adevice.which);
      break;
    default: SdlGamepadEvent(e, FocusedWindow()); break;
  }
}
}  // namespace

void HostPumpEvents() {
  // A quit request is taken at once, even between two readings of the desktop.
  HostDeliverQuitRequest();
  if (!SdlEnsureVideo()) return;
  if (gLastRead && HostClockCount() - gLastRead < HostClockFrequency() / kPumpsPerSecond) return;
  SdlSaveRememberedWindowWhenDue();
  SdlWatchAudio();
  SdlReadDesktop();
}

void HostPumpEventsNow() {
  HostDeliverQuitRequest();
  if (SdlEnsureVideo()) SdlReadDesktop();
}

void SdlDesktopQuietUntil(uint64_t count) {
  if (count > gLastRead) gLastRead = count;
}

int SdlReadDesktop() {
  gLastRead = HostClockCount();
  int count = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ++count;
    Take(e);
  }
  HostGamepadPump();
  return count;
}
