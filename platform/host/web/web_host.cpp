// The web host: the page's clock, a canvas in the page for every window, the browser's
// key, mouse, gamepad, focus and visibility events, message boxes as an overlay in the
// page, and the clipboard through the page.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "platform/host/host_gamepad.h"
#include "platform/host/host_keymap.h"
#include "platform/host/host_quit.h"
#include "platform/host/wake_lateness.h"
#include "platform/host/web/web_bridge.h"
#include "platform/host/web/web_wait_plan.h"

namespace {
HostWindow gNextWindow = 1;
std::map<HostWindow, std::pair<int, int>>& Sizes() {
  static std::map<HostWindow, std::pair<int, int>> sizes;
  return sizes;
}
// The page's events and its drawing come in the browser's turns: a program that runs on
// without waiting (the loop of a flip about to be due) hands it one at least this often.
constexpr uint64_t kLongestRunMicroseconds = 4000;
uint64_t gLastTurn = 0;
// How late the page's timers have fired lately, learnt from the punctual waits' own as a
// desktop's flip learns its sleeps: a punctual wait sets its timer early by that much,
// by 2 ms at most, and runs out the rest on the clock.
WakeLatenesses gTimerLatenesses;
constexpr uint64_t kLongestEarlyTimerMicroseconds = 2000;

// True when an event ended the sleep.
bool Sleep(uint64_t milliseconds, unsigned flags) {
  const bool event = WebSleep(static_cast<int>(milliseconds), (flags & WEB_WAIT_FOR_EVENT) != 0);
  gLastTurn = HostClockCount();
  return event;
}

void RegisterKeysOnce() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  size_t count = 0;
  const HostKeyName* keys = HostKeyNames(&count);
  for (size_t i = 0; i < count; ++i) WebRegisterKey(keys[i].code, keys[i].dik);
}
}  // namespace

uint64_t HostClockFrequency() { return 1'000'000; }

uint64_t HostClockCount() {
  static const double start = WebClockMilliseconds();
  return static_cast<uint64_t>((WebClockMilliseconds() - start) * 1000.0);
}

void WebWaitUntil(uint64_t count, unsigned flags) {
  const uint64_t now = HostClockCount();
  const uint64_t left = count > now ? count - now : 0;
  if (left > 0 && !(flags & WEB_WAIT_PUNCTUAL)) {
    // One timer of the whole milliseconds up to the count: a little longer than asked, as
    // a sleep may be, and without keeping the processor busy.
    Sleep((left + kWebTimerMicroseconds - 1) / kWebTimerMicroseconds, flags);
    return;
  }
  const uint64_t early = std::min(gTimerLatenesses.Typical(), kLongestEarlyTimerMicroseconds);
  if (const uint64_t milliseconds = PunctualTimerMilliseconds(left, early)) {
    // An event that cuts the timer short leaves the rest to the program, which has
    // something to do, and says nothing of how late the timer would have fired.
    if (Sleep(milliseconds, flags)) return;
    const uint64_t due = now + milliseconds * kWebTimerMicroseconds;
    gTimerLatenesses.Note(gLastTurn > due ? gLastTurn - due : 0);
  } else if (now - gLastTurn >= kLongestRunMicroseconds) {
    WebYield();
    gLastTurn = HostClockCount();
  }
  while (HostClockCount() < count) {
  }
}

void HostSleepMicroseconds(uint64_t microseconds) { WebWaitUntil(HostClockCount() + microseconds, 0); }

void HostWaitForEvent(uint64_t untilCount) { WebWaitUntil(untilCount, WEB_WAIT_FOR_EVENT); }

HostWindow HostCreateWindow(const HostWindowDesc& desc) {
  RegisterKeysOnce();
  const HostWindow id = gNextWindow++;
  Sizes()[id] = {desc.width, desc.height};
  WebCreateWindow(static_cast<int>(id), desc.title ? desc.title : "", desc.width, desc.height,
                  desc.scale > 0 ? desc.scale : 1, desc.fullscreen, desc.visible, desc.borderless);
  return id;
}

void HostDestroyWindow(HostWindow window) {
  Sizes().erase(window);
  WebDestroyWindow(static_cast<int>(window));
}

bool WebWindowSize(HostWindow window, int* width, int* height) {
  auto it = Sizes().find(window);
  if (it == Sizes().end()) return false;
  *width = it->second.first;
  *height = it->second.second;
  return true;
}
void HostShowWindow(HostWindow window, bool visible) { WebShowWindow(static_cast<int>(window), visible); }

void HostSetWindowTitle(HostWindow window, const char* title) {
  WebSetWindowTitle(static_cast<int>(window), title ? title : "");
}

void HostSetWindowIcon(HostWindow, const uint32_t* argb, int width, int height) {
  if (!argb || width <= 0 || height <= 0) return;
  // The page's icon: the one program has one icon, whichever window sets it.
  uint8_t* rgba = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * height * 4));
  if (!rgba) return;
  for (int i = 0; i < width * height; ++i) {
    rgba[4 * i] = static_cast<uint8_t>(argb[i] >> 16);
    rgba[4 * i + 1] = static_cast<uint8_t>(argb[i] >> 8);
    rgba[4 * i + 2] = static_cast<uint8_t>(argb[i]);
    rgba[4 * i + 3] = static_cast<uint8_t>(argb[i] >> 24);
  }
  WebSetWindowIcon(rgba, width, height);
  std::free(rgba);
}

bool HostWindowHasFocus(HostWindow window) { return WebWindowHasFocus(static_cast<int>(window)); }

void HostSetWindowFullscreen(HostWindow window, bool fullscreen) {
  WebSetWindowFullscreen(static_cast<int>(window), fullscreen);
}

bool HostWindowIsFullscreen(HostWindow window) { return WebWindowIsFullscreen(static_cast<int>(window)); }

void HostSetCursorVisible(bool visible) { WebSetCursorVisible(visible); }

void HostSetTextField(HostWindow window, const void* field, bool present, int x, int y, int width, int height) {
  WebSetTextField(static_cast<int>(window), static_cast<int>(reinterpret_cast<uintptr_t>(field)), present, x, y, width,
                  height);
}

int HostPreferredScale(int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  return WebPreferredScale(width, height);
}

void HostPumpEvents() {
  HostDeliverQuitRequest();
  WebEvent in;
  while (WebTakeEvent(&in)) {
    const HostWindow window = static_cast<HostWindow>(in.window);
    switch (in.type) {
      case WEB_GAMEPAD_DOWN:
      case WEB_GAMEPAD_UP:
        HostGamepadControl(window, in.pad, static_cast<GamepadControl>(in.value), in.type == WEB_GAMEPAD_DOWN);
        continue;
      case WEB_GAMEPAD_STICK: HostGamepadStickX(window, in.pad, in.value); continue;
      case WEB_GAMEPAD_STICK_Y: HostGamepadStickY(window, in.pad, in.value); continue;
      case WEB_GAMEPAD_REMOVED: HostGamepadRemoved(window, in.pad); continue;
      default: break;
    }
    HostEvent out;
    out.type = static_cast<HostEventType>(in.type);
    out.window = window;
    out.dik = static_cast<uint8_t>(in.dik);
    out.repeat = in.repeat != 0;
    out.mods = static_cast<uint16_t>(in.mods);
    out.x = in.x;
    out.y = in.y;
    out.button = in.button;
    std::memcpy(out.text, in.text, sizeof out.text);
    out.text[sizeof out.text - 1] = '\0';
    HostDeliverEvent(out);
  }
  HostGamepadPump();
}

// The page's events are always read at once.
void HostPumpEventsNow() { HostPumpEvents(); }

bool HostShowMessageBox(HostWindow, const char* caption, const char* text) {
  WebMessageBox(caption ? caption : "", text ? text : "");
  return true;
}

std::string HostGetClipboardText() {
  char* text = WebReadClipboard();
  std::string result = text ? text : "";
  std::free(text);
  return result;
}

void HostSetClipboardText(const std::string& text) { WebWriteClipboard(text.c_str()); }

// Standard error is the browser's console.
void HostDebugOutput(const char* text) { std::fputs(text, stderr); }

void HostAwaitFile(const char* path) {
  if (path) WebAwaitFile(path);
}

int HostDisplayCount() { return 1; }
std::string HostDisplayName(int) { return "Browser display"; }
