// Flipping the primary chain, presenting it and pacing the program that flips. A flip
// exchanges the chain's memory at once; the host is shown the newest finished picture
// of the chain at most once per display refresh, and only when it changed. A flip with
// DDFLIP_WAIT returns once the flip could be made: a new picture waits at most for the
// next refresh; a flip with nothing new to show sleeps until the program's next picture
// is expected (or an event comes), so a loop that flips without pause costs about what
// a program that sleeps between its frames costs.
#include <algorithm>
#include <utility>

#include "platform/ddraw/ddraw_object.h"
#include "platform/host/host_video.h"
#include "platform/kernel/unsupported.h"

namespace {
// Even an unchanged picture is shown again this often, so a window that was resized or
// uncovered never keeps a stale image for long.
constexpr uint64_t kStaleMicroseconds = 200'000;
// A program that pauses at least this long between a new picture and drawing the next
// draws at its own pace, like the game's ticks; one that draws again at once is paced
// by the refresh.
constexpr uint64_t kShortestPaceMicroseconds = 5'000;
// A flip with nothing new sleeps at most this long at a time (one frame at 50 a second)
// but for the one sleep until a paced program's next picture, so that a program whose
// pictures now come sooner than before is seen doing so within one of them.
constexpr uint64_t kLongestSleepMicroseconds = 20'000;
// A flip sleeps until its picture is expected, less what this machine's sleeps have been
// late lately (WakeLatenesses), at most a millisecond early; what is left of the wait
// is run out on the clock. Up to 2 ms past its expected time a picture is waited for
// without sleeping; later, in naps of half the delay.
constexpr uint64_t kLongestEarlyWakeMicroseconds = 1'000;
constexpr uint64_t kLongestRunOnMicroseconds = 2'000;
// A flip that finds the program ready on waking no later than its picture was expected
// looks for it at least this much earlier the next time; ten times that when the pace is
// new, twice as much each time it is found ready again, and never more than 64 times.
constexpr uint64_t kProbeMicroseconds = 50;
constexpr uint64_t kFirstProbes = 10;
constexpr uint64_t kLongestProbes = 64;
// While the program's pace is not known (it has just begun pausing between pictures, or
// it slept), a flip with nothing new sleeps at most 2 ms at a time for the first 100 ms
// after a new picture, so that its first pause is found within a couple of milliseconds.
constexpr uint64_t kSearchSleepMicroseconds = 2'000;
constexpr uint64_t kSearchMicroseconds = 100'000;
// A lost flip with the window minimised waits this long at most for the window's return.
constexpr uint64_t kAwayWaitMicroseconds = 250'000;

uint64_t Microseconds(uint64_t microseconds) { return HostClockFrequency() / 1'000'000 * microseconds; }

// The picture to show: the front buffer, or a back buffer holding a newer picture that
// was finished before the latest flip. Flipping without drawing in between brings the
// older buffer to the front; the screen keeps showing the newer one.
const SurfaceMemory* NewestFinished(const DirectDrawSurfaceObject& front) {
  const SurfaceMemory* best = &front.memory;
  for (const DirectDrawSurfaceObject* back : front.backBuffers)
    if (back->memory.stamp < front.flipStamp && back->memory.stamp > best->stamp) best = &back->memory;
  return best;
}

// Notes how late a sleep meant to end at wake ended (at woke); one that an event ended
// early says nothing of it. The flip then wakes early by the typical lateness.
void NoteWakeUp(DirectDrawObject& display, uint64_t wake, uint64_t woke) {
  if (woke < wake) return;
  display.wakeLatenesses.Note(woke - wake);
  display.wakeEarly = std::min(display.wakeLatenesses.Typical(), Microseconds(kLongestEarlyWakeMicroseconds));
}

bool Paced(const DirectDrawObject& display) { return display.pauseEstimate >= Microseconds(kShortestPaceMicroseconds); }

// Notes a flip of the primary chain; true when it brought a new picture. The program's
// pause, from the flip that showed its last new picture to its first drawing of the
// next one, keeps the estimate of when the next one will start.
bool NotePace(DirectDrawObject& display, const DirectDrawSurfaceObject& front) {
  const SurfaceMemory* newest = NewestFinished(front);
  if (newest->bytes.get() == display.newestBytes && newest->stamp == display.newestStamp) return false;
  display.newestBytes = newest->bytes.get();
  display.newestStamp = newest->stamp;
  if (display.lastChangeCount && display.drawStartCount) {
    const uint64_t pause =
        display.drawStartCount > display.lastChangeCount ? display.drawStartCount - display.lastChangeCount : 0;
    // A program seen not ready at a flip that found nothing new, and drawing after that
    // flip returned, started its picture in between: half way is the next guess, so a
    // faster or slower pace is found within a picture or two and a steady one stays put.
    // One never seen waiting, or seen last by a flip that then slept until its picture
    // was expected and woke no later (and so did not see when it became ready), drew as
    // soon as the flip let it and may have waited for the flip: the next wake-ups come
    // earlier and earlier (twice as much each time) until one finds it not ready yet.
    // A flip that woke later than the picture was expected learnt nothing of the pace.
    const uint64_t probe = Microseconds(kProbeMicroseconds);
    const bool seenWaiting = display.idleFlipCount > display.lastChangeCount;
    if (seenWaiting && !display.idleFlipSlept) {
      // (A flip that returned at once was the program's last look before it became
      // ready: a turn of its loop later it was.)
      const uint64_t notReady = std::min(display.idleFlipCount - display.lastChangeCount, pause);
      const bool slept = display.idleReturnCount != display.idleFlipCount;
      display.pauseEstimate = slept ? notReady + (pause - notReady) / 2 : notReady;
      display.probeStep = probe;
    } else if (!Paced(display)) {
      display.pauseEstimate = pause;
      display.probeStep = kFirstProbes * probe;
    } else if (!seenWaiting || display.idleReturnCount <= display.lastChangeCount + display.pauseEstimate) {
      display.pauseEstimate = std::min(display.pauseEstimate, pause);
      display.pauseEstimate -= std::min(display.pauseEstimate, display.probeStep);
      display.probeStep = std::min(2 * display.probeStep, kLongestProbes * probe);
    }
  }
  display.drawStartCount = 0;
  return true;
}

// Whether the newest finished picture differs from what was presented last.
bool Unpresented(const DirectDrawObject& display, const SurfaceMemory& memory, uint64_t paletteVersion) {
  return !display.presentedOnce || memory.bytes.get() != display.lastPresentedBytes ||
         memory.stamp != display.lastPresentedStamp || paletteVersion != display.lastPresentedPalette;
}

uint64_t PaletteVersionOf(const DirectDrawSurfaceObject& front) {
  const DirectDrawPaletteObject* palette = front.EffectivePalette();
  return palette ? palette->version : 0;
}

// When a flip with nothing new to show should return: when the program is expected to
// start its next picture, less how late this machine wakes, when a picture waiting to be
// shown can be, or, for a program without a pace, after the longest sleep.
uint64_t WakeAfterIdleFlip(DirectDrawObject& display, uint64_t now) {
  uint64_t wake = now + Microseconds(kLongestSleepMicroseconds);
  if (!Paced(display)) {
    if (display.lastChangeCount && now - display.lastChangeCount < Microseconds(kSearchMicroseconds))
      wake = now + Microseconds(kSearchSleepMicroseconds);
  } else {
    const uint64_t due = display.lastChangeCount + display.pauseEstimate;
    if (now + display.wakeEarly < due) {
      // In one sleep however long the pause: a program that now draws sooner than
      // before is found ready at this wake-up, within one of its own pictures.
      wake = due - display.wakeEarly;
    } else if (now < due) {
      wake = now;
    } else {
      // Past its time the picture is waited for without sleeping, then in naps that
      // grow with the delay, so a program that slowed down is found late by half the change.
      const uint64_t late = now - due;
      wake = std::min(wake, late < Microseconds(kLongestRunOnMicroseconds) ? now : now + late / 2);
    }
  }
  const uint64_t interval = HostPresentInterval(display.host);
  if (interval && Unpresented(display, *NewestFinished(*display.primary), PaletteVersionOf(*display.primary)))
    wake = std::min(wake, std::max(now, display.lastPresentCount + interval));
  return wake;
}
}  // namespace

bool PresentPrimary(DirectDrawObject& display, bool force, uint64_t now) {
  DirectDrawSurfaceObject* front = display.primary;
  if (!front || !display.host) return false;
  const SurfaceMemory* memory = NewestFinished(*front);
  const DirectDrawPaletteObject* palette = front->EffectivePalette();
  const uint64_t paletteVersion = palette ? palette->version : 0;
  const bool changed = Unpresented(display, *memory, paletteVersion);
  const uint64_t interval = HostPresentInterval(display.host);
  const uint64_t sinceLast = now - display.lastPresentCount;
  const bool due = !display.presentedOnce || sinceLast >= interval;
  const bool stale = sinceLast >= Microseconds(kStaleMicroseconds);
  bool show;
  if (force) show = changed;
  else if (interval == 0) show = true;  // the host wants every flip
  else show = due && (changed || stale);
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
  constexpr DWORD kKnown =
      DDFLIP_WAIT | DDFLIP_NOVSYNC | DDFLIP_DONOTWAIT | DDFLIP_INTERVAL4 | DDFLIP_INTERVAL3 | DDFLIP_INTERVAL2;
  if (dwFlags & ~kKnown) return DDERR_INVALIDPARAMS;
  // Only the front of a chain flips, always to the next picture: the game names no target.
  if (self->backBuffers.empty()) return DDERR_NOTFLIPPABLE;
  if (lpDDSurfaceTargetOverride) return Unsupported("Flip to a surface named", DDERR_UNSUPPORTED);
  const bool wait = (dwFlags & DDFLIP_WAIT) != 0;
  bool lost = self->lost, busy = self->Busy();
  for (DirectDrawSurfaceObject* back : self->backBuffers) {
    lost = lost || back->lost;
    busy = busy || back->Busy();
  }
  if (lost) {
    // With the window away there is no refresh to wait for. Minimised, the flip waits
    // for the window's return, so a program that restores its surfaces after every lost
    // flip does so a few times a second, not thousands; in the background it waits a
    // refresh, as the screen it shares goes on refreshing.
    if (wait) {
      const DirectDrawObject& display = *self->owner;
      const uint64_t now = HostClockCount();
      const uint64_t interval = display.host ? HostPresentInterval(display.host) : 0;
      if (display.minimized) HostWaitForEvent(now + Microseconds(kAwayWaitMicroseconds));
      else if (interval && !display.Active()) HostWaitForEvent(now + interval);
      else HostFlipWait(now, false);
    }
    return DDERR_SURFACELOST;
  }
  if (busy) return DDERR_SURFACEBUSY;

  // Each surface takes the picture of the next; the last back buffer gets the old front's.
  SurfaceMemory previous = std::move(self->memory);
  self->memory = std::move(self->backBuffers.front()->memory);
  for (size_t i = 0; i + 1 < self->backBuffers.size(); ++i)
    self->backBuffers[i]->memory = std::move(self->backBuffers[i + 1]->memory);
  self->backBuffers.back()->memory = std::move(previous);
  self->flipStamp = NextSurfaceStamp();
  DirectDrawObject& display = *self->owner;
  if (display.primary != self) {
    if (wait) HostFlipWait(HostClockCount(), false);
    return DD_OK;
  }
  // The clock is read as the flip begins and after a sleep: each reading is one a
  // decision needs.
  const uint64_t now = HostClockCount();
  const bool changed = NotePace(display, *self);
  const bool presented = PresentPrimary(display, false, now);
  // A new picture's pause is counted from its flip, as a program that keeps its own
  // time starts its stopwatch before flipping and the time the present takes varies; or,
  // when the flip waited for the refresh, from its return (a program that draws again at
  // once pauses for nothing).
  uint64_t changedAt = now;
  if (wait) {
    if (!display.host || (changed && presented)) {
      HostFlipWait(now, false);
    } else if (changed) {
      // A new picture within one refresh of the last: the flip can be made at the next,
      // which a program drawing faster than the screen shows does not need to the microsecond.
      HostFlipWait(display.lastPresentCount + HostPresentInterval(display.host), false);
      changedAt = HostClockCount();
      PresentPrimary(display, false, changedAt);
    } else {
      display.idleFlipCount = now;
      display.idleReturnCount = now;
      const uint64_t wake = WakeAfterIdleFlip(display, now);
      display.idleFlipSlept = Paced(display) && wake > now && wake <= display.lastChangeCount + display.pauseEstimate;
      // Only a program with a pace has a picture due at a known time, and only a wait
      // meant to end on time, on a host that leaves its end to the machine, says how
      // late this machine wakes.
      const bool punctual = Paced(display);
      HostFlipWait(wake, punctual);
      if (wake > now) {
        // A host whose waits keep their own time ended this one when asked (or stalled):
        // the clock read a moment later is no later wake, and the pace is still probed.
        const uint64_t woke = HostClockCount();
        display.idleReturnCount = HostFlipWaitsKeepTime() ? std::min(woke, wake) : woke;
        if (punctual && !HostFlipWaitsKeepTime()) NoteWakeUp(display, wake, woke);
      }
    }
  }
  if (changed) display.lastChangeCount = changedAt;
  return DD_OK;
}

void ForgetPace(DirectDrawObject& display) {
  display.lastChangeCount = 0;
  display.pauseEstimate = 0;
}
