// Flipping the primary chain and presenting it. A flip exchanges the chain's memory at
// once; the host is shown the newest finished picture of the chain at most once per
// display refresh, and only when it changed, so presenting never holds up a loop that
// flips far more often than the screen refreshes.
#include <utility>

#include "platform/ddraw/ddraw_object.h"
#include "platform/host/host_video.h"

namespace {
// Even an unchanged picture is shown again this often, so a window that was resized or
// uncovered never keeps a stale image for long.
constexpr uint64_t kRefreshesPerSecond = 5;
// A program whose pictures change at least this far apart (in counts per second: every
// 5 ms) draws at its own pace, like the game's ticks; the flips from 1.5 ms before its
// next expected picture to 5 ms after it do not wait.
constexpr uint64_t kPacedChangesPerSecond = 200;
constexpr uint64_t kDueBeforePerSecond = 667;
constexpr uint64_t kDueAfterPerSecond = 200;

// The picture to show: the front buffer, or a back buffer holding a newer picture that
// was finished before the latest flip. Flipping without drawing in between brings the
// older buffer to the front; the screen keeps showing the newer one.
const SurfaceMemory* NewestFinished(const DirectDrawSurfaceObject& front) {
  const SurfaceMemory* best = &front.memory;
  for (const DirectDrawSurfaceObject* back : front.backBuffers)
    if (back->memory.stamp < front.flipStamp && back->memory.stamp > best->stamp) best = &back->memory;
  return best;
}
// Notes when the newest picture changed; tells whether the next change is due within
// the due window of a program that changes its picture at a steady pace, and sets
// expected to when that next change is expected. It stays 0 for a flip that brought a
// change (the program may be one that flips once a picture and paces itself between)
// and for a program without a steady pace.
bool NoteChange(DirectDrawObject& display, const DirectDrawSurfaceObject& front, uint64_t* expected) {
  const SurfaceMemory* newest = NewestFinished(front);
  const uint64_t now = HostClockCount();
  const bool changed = newest->bytes.get() != display.newestBytes || newest->stamp != display.newestStamp;
  if (changed) {
    display.newestBytes = newest->bytes.get();
    display.newestStamp = newest->stamp;
    display.changePeriod = display.lastChangeCount ? now - display.lastChangeCount : 0;
    display.lastChangeCount = now;
    // The program's pace: the shortest of its recent times between changes, so a pause
    // (a count that sleeps, a screen that stands) or a late change does not stretch
    // it. Changes closer together than a pace are a burst, not a pace.
    if (display.changePeriod >= HostClockFrequency() / kPacedChangesPerSecond) {
      display.recentPeriods[display.nextRecentPeriod++ % display.recentPeriods.size()] = display.changePeriod;
      display.steadyPeriod = 0;
      for (uint64_t period : display.recentPeriods)
        if (period && (!display.steadyPeriod || period < display.steadyPeriod)) display.steadyPeriod = period;
    }
  }
  *expected = 0;
  const uint64_t frequency = HostClockFrequency();
  if (changed || display.changePeriod < frequency / kPacedChangesPerSecond) return false;
  const uint64_t next = display.lastChangeCount + display.changePeriod;
  // Well past the expected time the program has stopped changing its picture: no more watching.
  if (now >= next + frequency / kDueAfterPerSecond) return false;
  const uint64_t steadyNext = display.lastChangeCount + display.steadyPeriod;
  if (display.steadyPeriod && now < steadyNext + frequency / kDueAfterPerSecond) *expected = steadyNext;
  return now + frequency / kDueBeforePerSecond >= next;
}
}  // namespace

bool PresentPrimary(DirectDrawObject& display, bool force) {
  DirectDrawSurfaceObject* front = display.primary;
  if (!front || !display.host) return false;
  const SurfaceMemory* memory = NewestFinished(*front);
  const DirectDrawPaletteObject* palette = front->EffectivePalette();
  const uint64_t paletteVersion = palette ? palette->version : 0;
  const bool changed = !display.presentedOnce || memory->bytes.get() != display.lastPresentedBytes ||
                       memory->stamp != display.lastPresentedStamp || paletteVersion != display.lastPresentedPalette;
  const uint64_t now = HostClockCount();
  const uint64_t interval = HostPresentInterval(display.host);
  const uint64_t sinceLast = now - display.lastPresentCount;
  const bool due = !display.presentedOnce || sinceLast >= interval;
  const bool stale = sinceLast >= HostClockFrequency() / kRefreshesPerSecond;
  bool show;
  if (force)
    show = changed;
  else if (interval == 0)
    show = true;  // the host wants every flip
  else
    show = due && (changed || stale);
  if (!show) return false;

  uint32_t colors[256];
  const PALETTEENTRY* entries = palette ? palette->entries.data() : DefaultDisplayPalette().data();
  for (int i = 0; i < 256; ++i)
    colors[i] = (static_cast<uint32_t>(entries[i].peRed) << 16) | (static_cast<uint32_t>(entries[i].peGreen) << 8) |
                entries[i].peBlue;
  if (changed) ++display.presentSerial;
  HostIndexedPicture picture;
  picture.pixels = memory->bytes.get();
  picture.width = front->width;
  picture.height = front->height;
  picture.pitch = front->pitch;
  picture.palette = colors;
  picture.serial = display.presentSerial;
  HostPresentIndexed(display.host, picture);
  display.presentedOnce = true;
  // Counted from its start, so a present that takes long does not push the next one back.
  display.lastPresentCount = now;
  display.lastPresentedBytes = memory->bytes.get();
  display.lastPresentedStamp = memory->stamp;
  display.lastPresentedPalette = paletteVersion;
  return true;
}

HRESULT IDirectDrawSurface7::Flip(LPDIRECTDRAWSURFACE7 lpDDSurfaceTargetOverride, DWORD dwFlags) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  DirectDrawSurfaceObject* target = ObjectOf(lpDDSurfaceTargetOverride);
  constexpr DWORD kKnown = DDFLIP_WAIT | DDFLIP_NOVSYNC | DDFLIP_DONOTWAIT | DDFLIP_INTERVAL4 | DDFLIP_INTERVAL3 |
                           DDFLIP_INTERVAL2;
  if (dwFlags & ~kKnown) return DDERR_INVALIDPARAMS;
  // Only the front of a chain flips.
  if (self->backBuffers.empty()) return DDERR_NOTFLIPPABLE;
  if (target) {
    bool inChain = false;
    for (DirectDrawSurfaceObject* back : self->backBuffers) inChain = inChain || back == target;
    if (!inChain) return DDERR_INVALIDPARAMS;
  }
  const bool wait = (dwFlags & DDFLIP_WAIT) != 0;
  bool lost = self->lost, busy = self->Busy();
  for (DirectDrawSurfaceObject* back : self->backBuffers) {
    lost = lost || back->lost;
    busy = busy || back->Busy();
  }
  if (lost) {
    // With the window away there is no refresh to wait for; waiting as long as one keeps
    // a program that restores its surfaces on every lost flip from doing so thousands
    // of times a second.
    if (wait) {
      const uint64_t interval = self->owner->host ? HostPresentInterval(self->owner->host) : 0;
      if (interval && !self->owner->Active())
        HostSleepMicroseconds(interval * 1'000'000 / HostClockFrequency());
      else
        HostFlipWait(false, false, 0);
    }
    return DDERR_SURFACELOST;
  }
  if (busy) return DDERR_SURFACEBUSY;

  if (target) {
    std::swap(self->memory, target->memory);
  } else {
    // Each surface takes the picture of the next; the last back buffer gets the old front's.
    SurfaceMemory previous = std::move(self->memory);
    self->memory = std::move(self->backBuffers.front()->memory);
    for (size_t i = 0; i + 1 < self->backBuffers.size(); ++i)
      self->backBuffers[i]->memory = std::move(self->backBuffers[i + 1]->memory);
    self->backBuffers.back()->memory = std::move(previous);
  }
  self->flipStamp = NextSurfaceStamp();
  DirectDrawObject& display = *self->owner;
  // The change is noted at the flip, before presenting takes its time.
  uint64_t expected = 0;
  const bool changeDue = display.primary == self && NoteChange(display, *self, &expected);
  const bool presented = display.primary == self && PresentPrimary(display, false);
  if (wait) HostFlipWait(presented, changeDue, expected);
  return DD_OK;
}
