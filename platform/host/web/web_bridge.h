// The page's side of the web host: functions of web_host.js that the host's C++ calls.
// Those marked "waits" hand the browser its turn and return when the page wakes the
// program again.
#pragma once
#include <cstdint>

#include "platform/host/host.h"

// One event as the page queues it: a host event, or one of the page's own below.
struct WebEvent {
  int32_t type;
  int32_t window;
  int32_t dik;
  int32_t repeat;
  int32_t mods;
  int32_t x, y;
  int32_t button;
  char text[16];
  int32_t pad;    // the gamepad's number
  int32_t value;  // the gamepad's control (GamepadControl), or its left stick's x or y
};

// The page's own events: a gamepad's control went down or up, its left stick moved
// across, it went away, its left stick moved up or down.
enum WebEventType : int32_t {
  WEB_GAMEPAD_DOWN = 100,
  WEB_GAMEPAD_UP,
  WEB_GAMEPAD_STICK,
  WEB_GAMEPAD_REMOVED,
  WEB_GAMEPAD_STICK_Y,
};

extern "C" {
// Waits: on a timer of at least this many milliseconds (browsers make short ones set
// from timers nested five deep 4 ms); with forEvent, only until the page queues an event
// for the program, if that comes first (at once when one is queued already). True when an
// event ended it.
bool WebSleep(int milliseconds, bool forEvent);
// Waits: only for the browser to handle what is pending, with no timer.
void WebYield();
// Waits: while the page still fetches the runtime file at path; at once for any other.
void WebAwaitFile(const char* path);
// The page's clock in milliseconds, microsecond-fine where the browser allows.
double WebClockMilliseconds();

void WebRegisterKey(const char* code, int dik);
int WebTakeEvent(WebEvent* event);

void WebCreateWindow(int window, const char* title, int width, int height, int scale, bool fullscreen, bool visible,
                     bool borderless);
void WebDestroyWindow(int window);
void WebShowWindow(int window, bool visible);
void WebSetWindowTitle(int window, const char* title);
// rgba: width * height pixels, bytes R, G, B, A; rows top to top + rows - 1 changed.
void WebSetWindowIcon(const uint8_t* rgba, int width, int height);
void WebPresent(int window, const uint8_t* rgba, int width, int height, int top, int rows);
bool WebWindowHasFocus(int window);
void WebSetWindowFullscreen(int window, bool fullscreen);
bool WebWindowIsFullscreen(int window);
void WebSetCursorVisible(bool visible);
// present: the field that takes typed text lies at that place of the window's pixels; otherwise gone.
void WebSetTextField(int window, int field, bool present, int x, int y, int width, int height);
int WebPreferredScale(int width, int height);
// The display's refresh in microseconds, as the page measured it.
int WebRefreshMicroseconds();

// Waits: until the player closes the box.
void WebMessageBox(const char* caption, const char* text);
// Waits: the clipboard's text in memory from malloc (the caller frees it), or null.
char* WebReadClipboard();
void WebWriteClipboard(const char* text);

// Waits: starts the page's sound output and returns its rate in frames per second, or
// 0 when the page has no sound. The page then asks for samples through WebAudioRender.
int WebOpenAudio();
void WebCloseAudio();
// rest: the page's sound output stops (its context suspended, asking for nothing);
// otherwise it plays again.
void WebRestAudio(bool rest);
// A sound started: an output that stopped asking for samples while none played asks again.
void WebWakeAudio();
}

// The logical size a window was made with; false for no such window.
bool WebWindowSize(HostWindow window, int* width, int* height);

// How a wait of the web host ends.
enum WebWaitFlags : unsigned {
  WEB_WAIT_FOR_EVENT = 1,  // also at the page's first event for the program
  WEB_WAIT_PUNCTUAL = 2,   // as close to its time as can be, not up to a millisecond late
};

// Waits until the host clock reaches the count, on the browser's timers; a punctual wait
// runs out the last fraction of a millisecond on the clock without one.
void WebWaitUntil(uint64_t count, unsigned flags);
