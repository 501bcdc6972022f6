// What the display layer asks of a host to show its 8-bit palettised picture: one
// present call, how often presenting makes sense, and the wait of a flip.
#pragma once
#include <cstdint>

#include "platform/host/host.h"

struct HostIndexedPicture {
  const uint8_t* pixels = nullptr;  // palette indices, top row first
  int width = 0;
  int height = 0;
  int pitch = 0;                      // bytes from one row to the next
  const uint32_t* palette = nullptr;  // 256 entries, 0x00RRGGBB
  uint64_t serial = 0;                // the same serial means the same picture as the last one
};

// Shows the picture in the window, scaled to fit it with its aspect kept; the window's
// logical size need not match the picture's.
void HostPresentIndexed(HostWindow window, const HostIndexedPicture& picture);
// The shortest time between two presents to the window, in counts of HostClockCount:
// one refresh of its display. 0: every flip is presented.
uint64_t HostPresentInterval(HostWindow window);
// The wait of a flip, until untilCount (at once when that has passed) or the first event,
// as HostWaitForEvent. punctual: the program's next picture is expected then, so the wait
// ends as close to its time as the host can manage; otherwise it may end a little late
// (a host whose exact waits cost more than its plain ones takes the plain one). The
// headless host charges every flip a fixed half millisecond of its virtual clock
// instead, whatever the wait asked for, so that scripted runs keep their timing.
void HostFlipWait(uint64_t untilCount, bool punctual);
// True when a punctual HostFlipWait keeps its own time: it runs out its last stretch on
// the clock, or ends a little late by its own choice, and a later end is a rare stall
// of the host (the page's timer held back behind its drawing). How late such a wait
// ended says nothing of how much earlier the next should begin, which would cost the
// processor at every flip.
bool HostFlipWaitsKeepTime();
