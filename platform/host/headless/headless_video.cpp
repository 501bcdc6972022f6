// The headless host's presentation: every flip is recorded, none waits; the virtual
// clock moves on a little with each flip.
#include "platform/host/headless/headless_video.h"

#include <cstddef>
#include <cstring>

#include "platform/host/headless/headless.h"
#include "platform/host/host_video.h"

namespace {
// Turns a stream of flips into a short list of distinct pictures. HostPresentIndexed compares each
// picture with the newest frame: a repeat only raises that frame's flip count, while a change is
// copied into a new frame, shown to the hook, and pushes out the oldest beyond the limit.
// HostFlipWait works apart from this and only moves the virtual clock. Both share one Recorder.
constexpr size_t kDefaultKeep = 8;

struct Recorder {
  uint64_t flips = 0;
  std::deque<HeadlessFrame> frames;
  size_t keep = kDefaultKeep;
  std::function<void(const HeadlessFrame&)> hook;
  uint64_t lastSerial = 0;
  HostWindow lastWindow = 0;
  uint64_t flipWaitTarget = 0;
  bool sleeping = false;
  uint64_t wakeLateness = 0;
  bool waitsKeepTime = false;
  uint64_t presentInterval = 0;
};

Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

// The sizes must match before the rows are compared, since the loop indexes the stored pixels by
// the new picture's size. Stored rows are packed, while the picture's are pitch bytes apart.
bool SameAsLast(const HeadlessFrame& last, HostWindow window, const HostIndexedPicture& picture,
                const std::array<uint32_t, 256>& palette) {
  if (last.window != window || last.width != picture.width || last.height != picture.height || last.palette != palette)
    return false;
  for (int y = 0; y < picture.height; ++y)
    if (std::memcmp(&last.pixels[static_cast<size_t>(y) * picture.width],
                    picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch,
                    static_cast<size_t>(picture.width)) != 0)
      return false;
  return true;
}
}  // namespace

std::vector<uint32_t> HeadlessFrame::ToArgb() const {
  std::vector<uint32_t> argb(pixels.size());
  // The top byte is forced to opaque: an entry 0x00112233 becomes 0xFF112233.
  for (size_t i = 0; i < pixels.size(); ++i) argb[i] = 0xFF000000u | palette[pixels[i]];
  return argb;
}

void HostPresentIndexed(HostWindow window, const HostIndexedPicture& picture) {
  Recorder& r = TheRecorder();
  if (!picture.pixels || !picture.palette || picture.width <= 0 || picture.height <= 0) return;
  ++r.flips;
  std::array<uint32_t, 256> palette;
  // Copies all 256 entries, so the caller's palette must be full length even if the picture uses
  // few values.
  std::memcpy(palette.data(), picture.palette, sizeof palette);
  if (!r.frames.empty()) {
    HeadlessFrame& last = r.frames.back();
    // The same serial from the same window is the same picture; otherwise compare.
    if ((picture.serial == r.lastSerial && window == r.lastWindow) || SameAsLast(last, window, picture, palette)) {
      ++last.flips;
      // A picture found equal by comparison may carry a new serial; keeping it spares the next
      // flip the comparison. The window needs no update, as it matched already.
      r.lastSerial = picture.serial;
      return;
    }
  }
  HeadlessFrame frame;
  // The number is that of the flip that first showed the picture. Flips A, A, B give A number 1
  // with two flips, and B number 3.
  frame.number = r.flips;
  frame.flips = 1;
  frame.clock = HostClockCount();
  frame.window = window;
  frame.width = picture.width;
  frame.height = picture.height;
  frame.palette = palette;
  frame.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(&frame.pixels[static_cast<size_t>(y) * picture.width],
                picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch, static_cast<size_t>(picture.width));
  r.lastSerial = picture.serial;
  r.lastWindow = window;
  r.frames.push_back(std::move(frame));
  // Runs before old frames are dropped, so the hook may see one frame more than the limit.
  if (r.hook) r.hook(r.frames.back());
  while (r.frames.size() > r.keep) r.frames.pop_front();
}

uint64_t HostPresentInterval(HostWindow) { return TheRecorder().presentInterval; }

void HeadlessSetPresentInterval(uint64_t counts) { TheRecorder().presentInterval = counts; }

// When sleeping, the clock jumps to the target plus the set lateness: from 1000, a target of 1500
// with lateness 20 gives 1520. A target already reached, or sleeping turned off, moves it by the
// small fixed step instead.
void HostFlipWait(uint64_t untilCount, bool) {
  TheRecorder().flipWaitTarget = untilCount;
  if (TheRecorder().sleeping && untilCount > HostClockCount())
    HeadlessSetClock(untilCount + TheRecorder().wakeLateness);
  else HeadlessAdvanceMicroseconds(kHeadlessFlipMicroseconds);
}

bool HostFlipWaitsKeepTime() { return TheRecorder().waitsKeepTime; }

void HeadlessSayFlipWaitsKeepTime(bool keepTime) { TheRecorder().waitsKeepTime = keepTime; }

void HeadlessSleepThroughFlips(bool sleeping, uint64_t lateCounts) {
  TheRecorder().sleeping = sleeping;
  TheRecorder().wakeLateness = lateCounts;
}

uint64_t HeadlessFlipWaitTarget() { return TheRecorder().flipWaitTarget; }

uint64_t HeadlessFlipCount() { return TheRecorder().flips; }
const std::deque<HeadlessFrame>& HeadlessFrames() { return TheRecorder().frames; }

void HeadlessKeepFrames(size_t count) {
  Recorder& r = TheRecorder();
  r.keep = count > 0 ? count : 1;  // the last frame is what the next flip is compared with
  while (r.frames.size() > r.keep) r.frames.pop_front();
}

void HeadlessSetFrameHook(std::function<void(const HeadlessFrame&)> hook) { TheRecorder().hook = std::move(hook); }

// Clears the hook, the frame limit and the wait settings along with the frames, so a test must set
// them again afterwards.
void HeadlessClearFrames() { TheRecorder() = Recorder(); }
