// The headless host: a virtual clock that only Sleep and tests advance, scripted
// events, and windows that keep what was presented to them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/host/headless/headless.h"
#include "platform/host/headless/headless_audio.h"
#include "platform/host/host_gamepad.h"
#include "platform/host/host_quit.h"

namespace {
// Keeps a pretend desktop in one shared State: the Host calls act on it as the layer asks, while
// the Headless calls let a test arrange it and read it back. Time is a plain count there, so
// waiting means moving the count and costs no real time. Events are queued with the count at which
// they fall due, and HostPumpEvents hands those that the clock has reached to HostDeliverEvent.
// Focus changes use the same queue, so a window's flag changes at once but the sinks hear of it at
// a later pump.
struct QueuedEvent {
  HostEvent event;
  uint64_t at;
};

struct State {
  uint64_t clock = HeadlessClockOrigin();
  std::vector<QueuedEvent> events;
  std::function<void()> pumpHook;
  std::vector<HeadlessMessageBox> boxes;
  std::map<HostWindow, HeadlessWindowState> windows;
  // Starts at 1 because HostCreateWindow answers 0 for failure. A reset starts the numbers again,
  // so an id kept from before it may name a new window.
  HostWindow nextWindow = 1;
  std::string clipboard;
  std::vector<std::string> displays{"Headless display"};
  bool cursorVisible = true;
  bool windowsAvailable = true;
  bool ownMessageBoxes = true;
};

// Built on first use. HeadlessReset assigns over this same object, so the reference stays good
// across a reset.
State& TheHost() {
  static State state;
  return state;
}
}  // namespace

uint64_t HeadlessClockOrigin() {
  // The environment is read once, at the first call; changing the variable later has no effect.
  // Text that is no decimal number gives 0, and 36000000000 stands for one hour at 10 MHz.
  static const uint64_t origin = [] {
    const char* text = std::getenv("GORVIX_HEADLESS_CLOCK_ORIGIN");
    return text ? std::strtoull(text, nullptr, 10) : 0;
  }();
  return origin;
}

uint64_t HostClockFrequency() { return kHeadlessClockFrequency; }
uint64_t HostClockCount() { return TheHost().clock; }
void HostSleepMicroseconds(uint64_t microseconds) { HeadlessAdvanceMicroseconds(microseconds); }

// Jumps to the earlier of untilCount and the first queued event, and never moves the clock back.
// With the clock at 100, untilCount 500 and an event at 300, it stops at 300; an event queued for
// 0 leaves the clock where it is. Nothing is delivered until the next pump.
void HostWaitForEvent(uint64_t untilCount) {
  uint64_t wake = untilCount;
  for (const QueuedEvent& queued : TheHost().events) wake = std::min(wake, queued.at);
  if (wake > TheHost().clock) TheHost().clock = wake;
}

void HeadlessAdvanceMicroseconds(uint64_t microseconds) {
  // Ten counts make a microsecond, so 1000 microseconds move the clock by 10,000.
  TheHost().clock += microseconds * (kHeadlessClockFrequency / 1'000'000);
}
void HeadlessSetClock(uint64_t count) { TheHost().clock = count; }

void HeadlessQueueEvent(const HostEvent& event, uint64_t atCount) { TheHost().events.push_back({event, atCount}); }
void HeadlessClearEvents() { TheHost().events.clear(); }
size_t HeadlessPendingEvents() { return TheHost().events.size(); }
void HeadlessSetPumpHook(std::function<void()> hook) { TheHost().pumpHook = std::move(hook); }

void HostPumpEvents() {
  if (TheHost().pumpHook) {
    // Running a copy keeps the function and what it captured alive if the hook calls
    // HeadlessSetPumpHook or HeadlessReset.
    auto hook = TheHost().pumpHook;  // the hook may replace itself
    hook();
  }
  // Deliver the due events in queue order; a sink may queue more, which wait for the next pump.
  std::vector<HostEvent> due;
  auto& events = TheHost().events;
  // Due events leave the queue before a sink runs, since a sink that queues another would grow
  // this vector and invalidate the iterator. Order is that of queueing, not of due time: with the
  // clock at 60, an event for 50 queued before one for 20 is delivered first.
  for (auto it = events.begin(); it != events.end();) {
    if (it->at <= TheHost().clock) {
      due.push_back(it->event);
      it = events.erase(it);
    } else {
      ++it;
    }
  }
  for (const HostEvent& event : due) HostDeliverEvent(event);
  HostGamepadPump();
  // Comes after the events, so sound is brought up to whatever the clock says once the sinks have
  // run, or a lost output is tried again.
  HeadlessWatchAudio();
  HostDeliverQuitRequest();
}

// The scripted events are always read at once.
void HostPumpEventsNow() { HostPumpEvents(); }

HostWindow HostCreateWindow(const HostWindowDesc& desc) {
  if (!TheHost().windowsAvailable) return 0;
  HostWindow id = TheHost().nextWindow++;
  HeadlessWindowState& w = TheHost().windows[id];
  w.desc = desc;
  // The text is copied here, while desc keeps only the caller's pointer, so later readers should
  // use title.
  w.title = desc.title ? desc.title : "";
  w.exists = true;
  w.visible = desc.visible;
  w.fullscreen = desc.fullscreen;
  // Opaque black until the first present. The size is fixed here, and HostPresentARGB relies on
  // desc and picture agreeing.
  w.picture.assign(static_cast<size_t>(desc.width) * desc.height, 0xFF000000u);
  return id;
}

void HostDestroyWindow(HostWindow window) {
  auto it = TheHost().windows.find(window);
  // The entry stays, marked as gone, so a test can still read the window's last picture and state.
  if (it != TheHost().windows.end()) it->second.exists = false;
}

void HostShowWindow(HostWindow window, bool visible) {
  auto it = TheHost().windows.find(window);
  if (it == TheHost().windows.end()) return;
  it->second.visible = visible;
  // A window shown on the desktop takes the focus, as a newly shown top-level window does.
  if (visible && !it->second.focused) HeadlessSetFocus(window, true);
}

void HostSetWindowTitle(HostWindow window, const char* title) {
  auto it = TheHost().windows.find(window);
  if (it != TheHost().windows.end()) it->second.title = title ? title : "";
}

void HostSetWindowIcon(HostWindow window, const uint32_t*, int width, int height) {
  auto it = TheHost().windows.find(window);
  if (it == TheHost().windows.end()) return;
  it->second.iconWidth = width;
  it->second.iconHeight = height;
}

// The pitch counts pixels, not bytes. With a width of 320 and a pitch of 384, row 2 is read from
// element 768 and stored packed from element 640. The caller must supply as many rows as the
// window was created with.
void HostPresentARGB(HostWindow window, const uint32_t* argb, int pitch) {
  auto it = TheHost().windows.find(window);
  if (it == TheHost().windows.end() || !argb) return;
  HeadlessWindowState& w = it->second;
  for (int y = 0; y < w.desc.height; ++y)
    std::copy(argb + static_cast<size_t>(y) * pitch, argb + static_cast<size_t>(y) * pitch + w.desc.width,
              w.picture.begin() + static_cast<size_t>(y) * w.desc.width);
  ++w.presents;
}

bool HostWindowHasFocus(HostWindow window) {
  auto it = TheHost().windows.find(window);
  return it != TheHost().windows.end() && it->second.focused;
}

int HostPreferredScale(int, int) { return 1; }

void HostSetWindowFullscreen(HostWindow window, bool fullscreen) {
  auto it = TheHost().windows.find(window);
  if (it != TheHost().windows.end()) it->second.fullscreen = fullscreen;
}

bool HostWindowIsFullscreen(HostWindow window) {
  auto it = TheHost().windows.find(window);
  return it != TheHost().windows.end() && it->second.fullscreen;
}

void HostSetCursorVisible(bool visible) { TheHost().cursorVisible = visible; }

void HostSetTextField(HostWindow window, const void* field, bool present, int x, int y, int width, int height) {
  auto it = TheHost().windows.find(window);
  if (it == TheHost().windows.end()) return;
  // The field's address serves only as a key; setting it again replaces its rectangle.
  if (present) it->second.textFields[field] = {x, y, width, height};
  else it->second.textFields.erase(field);
}
bool HeadlessCursorVisible() { return TheHost().cursorVisible; }

// Null for an id that was not created. The pointer stays good while other windows come and go, as
// map entries do not move, but not past HeadlessReset.
const HeadlessWindowState* HeadlessWindow(HostWindow window) {
  auto it = TheHost().windows.find(window);
  return it == TheHost().windows.end() ? nullptr : &it->second;
}

// Windows that lose the focus queue their event before the one that gains it, so sinks see the
// loss first. A window already in the wanted state queues nothing, which keeps repeated calls from
// sending duplicates.
void HeadlessSetFocus(HostWindow window, bool focused) {
  if (focused) {
    for (auto& [id, w] : TheHost().windows) {
      if (id != window && w.focused) {
        w.focused = false;
        HostEvent lost;
        lost.type = HOST_EVENT_FOCUS_LOST;
        lost.window = id;
        HeadlessQueueEvent(lost);
      }
    }
  }
  auto it = TheHost().windows.find(window);
  if (it == TheHost().windows.end() || it->second.focused == focused) return;
  it->second.focused = focused;
  HostEvent event;
  event.type = focused ? HOST_EVENT_FOCUS_GAINED : HOST_EVENT_FOCUS_LOST;
  event.window = window;
  HeadlessQueueEvent(event);
}

bool HostShowMessageBox(HostWindow owner, const char* caption, const char* text) {
  if (!TheHost().ownMessageBoxes) return false;
  // Destroyed windows remain in the map with their full-screen flag, so exists must be checked
  // too.
  const bool overFullScreen = std::any_of(TheHost().windows.begin(), TheHost().windows.end(),
                                          [](const auto& w) { return w.second.exists && w.second.fullscreen; });
  TheHost().boxes.push_back({owner, caption ? caption : "", text ? text : "", overFullScreen});
  return true;
}
const std::vector<HeadlessMessageBox>& HeadlessMessageBoxes() { return TheHost().boxes; }

std::string HostGetClipboardText() { return TheHost().clipboard; }
void HostSetClipboardText(const std::string& text) { TheHost().clipboard = text; }

void HostDebugOutput(const char* text) { std::fputs(text, stderr); }

// The tests' files are all there from the start.
void HostAwaitFile(const char*) {}

int HostDisplayCount() { return static_cast<int>(TheHost().displays.size()); }
std::string HostDisplayName(int index) {
  return index >= 0 && index < HostDisplayCount() ? TheHost().displays[index] : std::string();
}
void HeadlessSetDisplays(std::vector<std::string> names) { TheHost().displays = std::move(names); }
void HeadlessSetWindowsAvailable(bool available) { TheHost().windowsAvailable = available; }
void HeadlessSetOwnMessageBoxes(bool own) { TheHost().ownMessageBoxes = own; }

void HeadlessReset() {
  // The state goes first so that the clock is back at its origin when HeadlessResetAudio takes its
  // new starting point from it. Recorded frames are kept elsewhere, and HeadlessClearFrames drops
  // them.
  TheHost() = State();
  HeadlessResetAudio();
}
