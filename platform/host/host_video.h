// What the display layer asks of a host to show its 8-bit palettised picture: one
// present call, how often presenting makes sense, and the short wait of a flip.
#pragma once
#include <cstdint>

#include "platform/host/host.h"

struct HostIndexedPicture {
  const uint8_t* pixels = nullptr;   // palette indices, top row first
  int width = 0;
  int height = 0;
  int pitch = 0;                     // bytes from one row to the next
  const uint32_t* palette = nullptr; // 256 entries, 0x00RRGGBB
  uint64_t serial = 0;               // the same serial means the same picture as the last one
};

// Shows the picture in the window, scaled to fit it with its aspect kept; the window's
// logical size need not match the picture's.
void HostPresentIndexed(HostWindow window, const HostIndexedPicture& picture);
// The shortest time between two presents to the window, in counts of HostClockCount:
// one refresh of its display. 0: every flip is presented.
uint64_t HostPresentInterval(HostWindow window);
// The wait of a flip: well under a millisecond, so a loop that flips without pause
// leaves the processor mostly idle; presented tells that the flip just presented a
// picture, which took its own time, and changeDue that the program's next picture is
// expected within about a millisecond, so the flip should not wait at all. expected is
// the count of HostClockCount at which that next picture is expected when this flip
// changed nothing (0 otherwise, or without a steady pace): a host whose short waits are
// coarse can sleep until near it.
void HostFlipWait(bool presented, bool changeDue, uint64_t expected);
