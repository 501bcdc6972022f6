// The small interface the platform layer asks of a host: a clock, events, windows
// with a presented picture, message boxes, the clipboard and debugger output. Three hosts implement it:
// sdl/ for players, headless/ for tests and web/ for the page. Nothing above the layer
// includes this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// ---- Clock: one counter for QueryPerformanceCounter and Sleep, zero at process start.
uint64_t HostClockFrequency();
uint64_t HostClockCount();
// Sleeps (or, headless, advances the virtual clock) by the given microseconds.
void HostSleepMicroseconds(uint64_t microseconds);
// Sleeps until the clock reaches untilCount or an event for the program arrives,
// whichever is first; at once when an event is already waiting. (Headless: the virtual
// clock moves on to untilCount or to the first scripted event, if that is sooner.)
void HostWaitForEvent(uint64_t untilCount);

// ---- Files a host brings in while the program starts (the page fetches its runtime
// files beside the program): returns once the file at path is there, or will not come;
// at once for any other, and on hosts whose files are all there from the start.
void HostAwaitFile(const char* path);

// ---- Windows. Id 0 is "no window".
typedef uint32_t HostWindow;

struct HostWindowDesc {
  const char* title = "";
  int width = 0;  // the picture's logical size in pixels
  int height = 0;
  int scale = 1;            // whole-number scale of a windowed picture
  bool fullscreen = false;  // desktop full screen, picture letterboxed
  bool resizable = false;
  bool visible = true;
  bool topmost = false;
  bool borderless = false;  // no caption or frame (a popup window)
  bool windowMenu = true;   // a captioned window's close box and window menu
};

HostWindow HostCreateWindow(const HostWindowDesc& desc);
void HostDestroyWindow(HostWindow window);
void HostShowWindow(HostWindow window, bool visible);
void HostSetWindowTitle(HostWindow window, const char* title);
// argb: width * height pixels, 0xAARRGGBB.
void HostSetWindowIcon(HostWindow window, const uint32_t* argb, int width, int height);
// Shows a picture of the window's logical size, 0xAARRGGBB pixels, pitch in pixels.
void HostPresentARGB(HostWindow window, const uint32_t* argb, int pitch);
bool HostWindowHasFocus(HostWindow window);
// Desktop full screen with the picture letterboxed, or back to a window.
void HostSetWindowFullscreen(HostWindow window, bool fullscreen);
bool HostWindowIsFullscreen(HostWindow window);
// The mouse pointer over the program's windows.
void HostSetCursorVisible(bool visible);
// A field that takes typed text (field names it) lies at this place of the window's
// pixels; present false: it is gone. A host with an on-screen keyboard brings it up
// for a touch on a field, and sends it away for a touch elsewhere. A window the host
// does not know (0, or one gone) is passed over.
void HostSetTextField(HostWindow window, const void* field, bool present, int x, int y, int width, int height);
// Largest whole scale at which a picture of this size fits the desktop with room to spare.
int HostPreferredScale(int width, int height);
// A dialog's window: a gamepad moves through its controls there (HOST_EVENT_GAMEPAD_*)
// instead of playing as the keys it stands for in the game. Set false before it goes.
void HostSetWindowIsDialog(HostWindow window, bool dialog);

// ---- Gamepads: the controls the program knows, of a pad in its standard layout.
enum class GamepadControl : uint8_t {
  DPadLeft,
  DPadRight,
  DPadUp,
  DPadDown,
  StickLeft,  // the left stick pushed left past its dead zone
  StickRight,
  StickUp,
  StickDown,
  A,
  B,
  X,
  Start,
  Back,
  Count,
};

// ---- Events, delivered to every registered sink by HostPumpEvents.
enum HostEventType : uint8_t {
  HOST_EVENT_KEY_DOWN,
  HOST_EVENT_KEY_UP,
  HOST_EVENT_TEXT,  // typed text, UTF-8 in text
  HOST_EVENT_MOUSE_DOWN,
  HOST_EVENT_MOUSE_UP,
  HOST_EVENT_MOUSE_MOVE,
  HOST_EVENT_MOUSE_WHEEL,  // y: +1 up, -1 down
  HOST_EVENT_FOCUS_GAINED,
  HOST_EVENT_FOCUS_LOST,
  HOST_EVENT_MINIMIZED,
  HOST_EVENT_RESTORED,
  HOST_EVENT_CLOSE,         // the desktop asks to close the window
  HOST_EVENT_QUIT,          // the program is asked to end, with exitCode (host_quit.h)
  HOST_EVENT_GAMEPAD_DOWN,  // a dialog's gamepad control (pad) went down
  HOST_EVENT_GAMEPAD_UP,
};

enum : uint16_t {
  HOST_MOD_SHIFT = 1,
  HOST_MOD_CTRL = 2,
  HOST_MOD_ALT = 4,
};

struct HostEvent {
  HostEventType type = HOST_EVENT_KEY_DOWN;
  HostWindow window = 0;
  uint8_t dik = 0;                             // keys: the DirectInput key code (scan code, +0x80 for extended keys)
  bool repeat = false;                         // keys: an auto-repeat
  uint16_t mods = 0;                           // HOST_MOD_* held with a key or a click
  int x = 0, y = 0;                            // mouse: position in the window's logical pixels; wheel: y
  int button = 0;                              // mouse: 1 left, 2 middle, 3 right
  char text[16] = {};                          // text: UTF-8, NUL-terminated
  int exitCode = 0;                            // quit: the exit status the program ends with
  GamepadControl pad = GamepadControl::Count;  // gamepad: the control
};

typedef void (*HostEventSink)(const HostEvent& event, void* context);
void HostAddEventSink(HostEventSink sink, void* context);
void HostRemoveEventSink(HostEventSink sink, void* context);
// How many sinks listen: what a test reads to see that every object it made let go.
size_t HostEventSinkCount();
// Takes every pending event from the host and hands each to every sink, in order. A
// host may leave its desktop unread for a moment between two pumps close together.
void HostPumpEvents();
// The same, reading the desktop now whenever the last pump was: for a read of the
// keyboard's state, which holds every key that reached the program before it.
void HostPumpEventsNow();
// Delivers one event to the sinks, as HostPumpEvents does (the hosts use it).
void HostDeliverEvent(const HostEvent& event);

// ---- Message boxes and the clipboard.
// Shows a modal box with one OK button, over the owner when there is one, and waits for
// its answer; false when the host has no box of its own to show it in (the layer then
// shows one of its own).
bool HostShowMessageBox(HostWindow owner, const char* caption, const char* text);
std::string HostGetClipboardText();
void HostSetClipboardText(const std::string& text);

// ---- Debugger output (OutputDebugStringA's text): where a developer of the program
// would look for it, never in the way of a player. The SDL host writes it on standard
// error only when GORVIX_DEBUG_OUTPUT is set, the headless host always (its tests are
// the debugger), the page on the browser's console.
void HostDebugOutput(const char* text);

// ---- Displays, for the driver list: at least one.
int HostDisplayCount();
std::string HostDisplayName(int index);
