// The headless host's record of the presented pictures: every flip that reached the
// host, kept as the 8-bit picture and its palette, so tests can look at them or save
// them. A run of flips that showed the same picture is one frame with a flip count.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/host/host.h"

// Each flip moves the virtual clock on by this much, so a loop that waits on the clock
// and flips makes progress.
constexpr uint64_t kHeadlessFlipMicroseconds = 500;

struct HeadlessFrame {
  uint64_t number = 0;  // the flip that first showed it, counting from 1
  uint64_t flips = 0;   // how many flips in a row showed it
  uint64_t clock = 0;   // the virtual clock when it was first shown
  HostWindow window = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;          // palette indices, width * height, top row first
  std::array<uint32_t, 256> palette{};  // 0x00RRGGBB

  uint8_t IndexAt(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t ColorAt(int x, int y) const { return palette[IndexAt(x, y)]; }
  // The picture as 0xFFRRGGBB pixels.
  std::vector<uint32_t> ToArgb() const;
};

// The count of the virtual clock that the latest flip asked to wait until (it was
// charged its half millisecond all the same).
uint64_t HeadlessFlipWaitTarget();
// With sleeping on, a flip's wait for a later moment lets the clock run to it and then
// lateCounts more, as a sleeper wakes late on a busy machine. Off (the start), a flip
// returns at once, charged its half millisecond.
void HeadlessSleepThroughFlips(bool sleeping, uint64_t lateCounts = 0);
// What HostFlipWaitsKeepTime answers: false (the start), as a desktop's sleeps, or
// true, as the page's punctual waits, which keep their own time.
void HeadlessSayFlipWaitsKeepTime(bool keepTime);

// The display's refresh in counts of the virtual clock (0, the start: every flip is
// presented at once, as the tests of the game's frames want).
void HeadlessSetPresentInterval(uint64_t counts);

// Flips presented since the start (or the last HeadlessClearFrames).
uint64_t HeadlessFlipCount();
// The latest different pictures, oldest first; at most HeadlessKeepFrames of them (at
// least one).
const std::deque<HeadlessFrame>& HeadlessFrames();
void HeadlessKeepFrames(size_t count);
// Called with every new picture as it is first presented (and again never).
void HeadlessSetFrameHook(std::function<void(const HeadlessFrame&)> hook);
// Forgets every frame, the hook and the refresh, and keeps 8 frames from now on.
void HeadlessClearFrames();
