// What tests can do with the headless host: drive its virtual clock, script events,
// and read back what the program showed.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host/host.h"

// The virtual clock, in counts of HeadlessClockFrequency (10 MHz). It starts at its
// origin: 0, or the count that the environment names in GORVIX_HEADLESS_CLOCK_ORIGIN,
// so a test can stand for a counter that counts from a machine's boot, days before.
constexpr uint64_t kHeadlessClockFrequency = 10'000'000;
uint64_t HeadlessClockOrigin();
void HeadlessAdvanceMicroseconds(uint64_t microseconds);
void HeadlessSetClock(uint64_t count);

// Events wait in a queue and reach the sinks at the first pump at or after their time
// (a count of the virtual clock; 0: the next pump).
void HeadlessQueueEvent(const HostEvent& event, uint64_t atCount = 0);
void HeadlessClearEvents();
size_t HeadlessPendingEvents();
// Called at the start of every HostPumpEvents, before queued events are delivered;
// lets a test act on what it sees (for example while a modal loop runs).
void HeadlessSetPumpHook(std::function<void()> hook);

struct HeadlessMessageBox {
  HostWindow owner;
  std::string caption;
  std::string text;
  bool overFullScreen;  // a window was full screen when it came, and would hide it
};
const std::vector<HeadlessMessageBox>& HeadlessMessageBoxes();
// Without boxes of its own (a desktop with no box helper) the host records none and
// leaves each to the layer.
void HeadlessSetOwnMessageBoxes(bool own);

struct HeadlessWindowState {
  HostWindowDesc desc;
  std::string title;
  bool exists = false;
  bool visible = false;
  bool focused = false;
  bool fullscreen = false;
  int iconWidth = 0, iconHeight = 0;
  std::vector<uint32_t> picture;  // last HostPresentARGB, width * height
  uint64_t presents = 0;
  struct TextField {
    int x = 0, y = 0, width = 0, height = 0;
  };
  std::map<const void*, TextField> textFields;  // as HostSetTextField left them
};
const HeadlessWindowState* HeadlessWindow(HostWindow window);
// Gives the window focus or takes it away, queueing the events the desktop would send.
void HeadlessSetFocus(HostWindow window, bool focused);

bool HeadlessCursorVisible();

void HeadlessSetDisplays(std::vector<std::string> names);
// Without a desktop no window can be made: HostCreateWindow gives 0.
void HeadlessSetWindowsAvailable(bool available);

// Back to a fresh host: clock at its origin, no events, windows, boxes or hook, sound as at first.
void HeadlessReset();
