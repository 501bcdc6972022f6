// The DirectDraw object: creation and enumeration of the display drivers, the
// cooperative level, the emulated display modes, and surface loss when the full-screen
// window is left.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/ddraw/ddraw_object.h"
#include "platform/kernel/sleep_hook.h"
#include "platform/user/window_host.h"

namespace {
// The display object that holds exclusive full-screen mode, if any.
DirectDrawObject* gExclusiveOwner = nullptr;

// The GUID we give the further displays: our own base with the display's number.
GUID DisplayGuid(int display) {
  GUID guid = {0x6f72a7c0, 0x5d1e, 0x4b7a, {0x9d, 0x3c, 0x47, 0x6f, 0x72, 0x76, 0x69, 0x00}};
  // The last byte carries the display's number, so these GUIDs differ only there. Nothing decodes
  // it: DirectDrawCreateEx rebuilds the GUID of each display and compares.
  guid.Data4[7] = static_cast<uint8_t>(display);
  return guid;
}

// Before the program sleeps, each full-screen display shows what was flipped since its
// last present, and forgets the program's pace.
void PresentBeforeSleep() {
  for (DirectDrawObject* display : DirectDrawLiveObjects()) {
    // Forcing skips the wait for the refresh but still shows nothing if the picture is unchanged,
    // so repeated sleeps cost no extra presents.
    if (display->exclusive) PresentPrimary(*display, true, HostClockCount());
    ForgetPace(*display);
  }
}

// The caller must first rule out null and the two DDCREATE values: those are small numbers passed
// as pointers, and a reference made from them could not be read.
bool IsNullGuid(const GUID& guid) {
  const GUID zero = {};
  return guid == zero;
}

// The context is the display that SetCooperativeLevel registered. Surfaces are lost only while the
// host window is really full screen, but the minimised flag follows the window either way, as
// Active and the wait in a lost Flip read it.
void OnHostEvent(const HostEvent& event, void* context) {
  DirectDrawObject& display = *static_cast<DirectDrawObject*>(context);
  if (!display.exclusive || event.window != display.host) return;
  switch (event.type) {
    case HOST_EVENT_FOCUS_LOST:
      if (HostWindowIsFullscreen(display.host)) display.LoseSurfaces();
      break;
    case HOST_EVENT_MINIMIZED:
      display.minimized = true;
      if (HostWindowIsFullscreen(display.host)) display.LoseSurfaces();
      break;
    // Only the flag is cleared here. Surfaces already marked lost stay lost when the window
    // returns.
    case HOST_EVENT_RESTORED: display.minimized = false; break;
    default: break;
  }
}

// Does nothing when the display is not exclusive, so callers need not check. It works on the
// current host window, so it must run before that field is overwritten. The sink goes first, so an
// event raised by leaving full screen no longer reaches this display.
void LeaveExclusiveMode(DirectDrawObject& display) {
  if (!display.exclusive) return;
  HostRemoveEventSink(OnHostEvent, &display);
  if (display.host) HostSetWindowFullscreen(display.host, false);
  display.exclusive = false;
  if (gExclusiveOwner == &display) gExclusiveOwner = nullptr;
}

// Asking for the size already set keeps every surface usable: a new display starts at 800 by 600,
// so setting that mode first changes nothing, while 640 by 480 raises the serial from 1 to 2 and
// loses all surfaces.
void ChangeMode(DirectDrawObject& display, int width, int height) {
  if (width == display.modeWidth && height == display.modeHeight) return;
  // Surfaces made for the old mode are lost for good: their size no longer fits.
  display.modeWidth = width;
  display.modeHeight = height;
  // The serial grows even on a return to an earlier size, so a surface from before the round trip
  // can still be told from a current one.
  ++display.modeSerial;
  display.LoseSurfaces();
}
}  // namespace

// EnumDisplayModes and SetDisplayMode both read this list, so a mode that is listed is also
// accepted.
const std::vector<DisplayModeInfo>& EmulatedDisplayModes() {
  static const std::vector<DisplayModeInfo> modes = {{640, 480, 8}, {800, 600, 8}, {1024, 768, 8}};
  return modes;
}

const std::array<PALETTEENTRY, 256>& DefaultDisplayPalette() {
  static const std::array<PALETTEENTRY, 256> colors = [] {
    std::array<PALETTEENTRY, 256> c{};
    // The index holds three bits of red, three of green and two of blue, each stretched to 0..255.
    // Index 37 (binary 001 001 01) gives red 1 * 255 / 7 = 36, green 36 and blue 1 * 255 / 3 = 85;
    // index 255 gives white.
    for (int i = 0; i < 256; ++i)
      c[i] = {static_cast<BYTE>(((i >> 5) & 7) * 255 / 7), static_cast<BYTE>(((i >> 2) & 7) * 255 / 7),
              static_cast<BYTE>((i & 3) * 255 / 3), 0};
    return c;
  }();
  return colors;
}

bool DirectDrawObject::Active() const {
  if (!exclusive) return true;
  return host && HostWindowHasFocus(host) && !minimized;
}

// Only the flag changes: the pixels stay in memory, and off-screen surfaces are marked along with
// the primary chain.
void DirectDrawObject::LoseSurfaces() {
  for (DirectDrawSurfaceObject* surface : surfaces) surface->lost = true;
}

void DescribePixelFormat(DDPIXELFORMAT& format) {
  std::memset(&format, 0, sizeof format);
  format.dwSize = sizeof(DDPIXELFORMAT);
  format.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
  format.dwRGBBitCount = 8;
}

// The list does not own its objects. DirectDrawCreateEx adds each one and the last Release removes
// it before deleting it, so the sleep hook never walks over a dead display.
std::vector<DirectDrawObject*>& DirectDrawLiveObjects() {
  static std::vector<DirectDrawObject*> objects;
  return objects;
}

HRESULT WINAPI DirectDrawCreateEx(GUID FAR* lpGuid, LPVOID* lplpDD, REFIID iid, IUnknown FAR* pUnkOuter) {
  if (!lplpDD) return DDERR_INVALIDPARAMS;
  *lplpDD = nullptr;
  // The caller's pointer is already null here, so it stays null on each failure below.
  if (pUnkOuter) return CLASS_E_NOAGGREGATION;
  if (iid != IID_IDirectDraw7) return DDERR_INVALIDPARAMS;
  int display = 0;
  // Null, the two special values and the all-zero GUID of a driver listed without one
  // all mean the primary display driver.
  if (lpGuid && lpGuid != DDCREATE_HARDWAREONLY && lpGuid != DDCREATE_EMULATIONONLY && !IsNullGuid(*lpGuid)) {
    display = -1;
    // Display 0 is the primary and has no GUID of this kind, so the search starts at 1. With a
    // single display, any GUID that gets this far is refused.
    for (int i = 1; i < HostDisplayCount(); ++i)
      if (*lpGuid == DisplayGuid(i)) display = i;
    if (display < 0) return DDERR_INVALIDDIRECTDRAWGUID;
  }
  DirectDrawObject* object = new (std::nothrow) DirectDrawObject;
  if (!object) return DDERR_OUTOFMEMORY;
  object->display = display;
  DirectDrawLiveObjects().push_back(object);
  SetSleepHook(PresentBeforeSleep);
  *lplpDD = object;
  return DD_OK;
}

HRESULT WINAPI DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA lpCallback, LPVOID lpContext, DWORD dwFlags) {
  constexpr DWORD kKnown = DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES | DDENUM_NONDISPLAYDEVICES;
  if (!lpCallback || (dwFlags & ~kKnown)) return DDERR_INVALIDPARAMS;
  char description[] = "Primary Display Driver";
  char name[] = "display";
  // The primary is reported with a null GUID, which DirectDrawCreateEx takes as the primary again.
  // A callback that returns FALSE ends the listing, and that still counts as success.
  if (!lpCallback(nullptr, description, name, lpContext, nullptr)) return DD_OK;
  if (!(dwFlags & DDENUM_ATTACHEDSECONDARYDEVICES)) return DD_OK;
  for (int i = 1; i < HostDisplayCount(); ++i) {
    // The GUID and both strings live only for this pass, so a callback that wants to keep them
    // must copy them.
    GUID guid = DisplayGuid(i);
    std::string text = HostDisplayName(i);
    std::string device = "\\\\.\\DISPLAY" + std::to_string(i + 1);
    if (!lpCallback(&guid, text.data(), device.data(), lpContext,
                    reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(i + 1))))
      break;
  }
  return DD_OK;
}

ULONG IDirectDraw7::AddRef() { return ++ObjectOf(this)->refs; }

ULONG IDirectDraw7::Release() {
  DirectDrawObject* self = ObjectOf(this);
  if (--self->refs > 0) return self->refs;
  // Leaving exclusive mode removes the event sink and clears gExclusiveOwner, both of which would
  // otherwise keep pointing at the deleted object.
  LeaveExclusiveMode(*self);
  auto& live = DirectDrawLiveObjects();
  live.erase(std::remove(live.begin(), live.end(), self), live.end());
  delete self;
  return 0;
}

HRESULT IDirectDraw7::SetCooperativeLevel(HWND hWnd, DWORD dwFlags) {
  DirectDrawObject* self = ObjectOf(this);
  constexpr DWORD kKnown = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NOWINDOWCHANGES | DDSCL_NORMAL |
                           DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX | DDSCL_SETFOCUSWINDOW | DDSCL_SETDEVICEWINDOW |
                           DDSCL_CREATEDEVICEWINDOW | DDSCL_MULTITHREADED | DDSCL_FPUSETUP | DDSCL_FPUPRESERVE;
  if (dwFlags & ~kKnown) return DDERR_INVALIDPARAMS;
  // Normal alone passes the test below, and so does full screen with exclusive. No flag at all,
  // exclusive without full screen, or normal added to the full-screen pair fails.
  const bool fullscreen = (dwFlags & DDSCL_FULLSCREEN) != 0;
  const bool exclusive = (dwFlags & DDSCL_EXCLUSIVE) != 0;
  const bool normal = (dwFlags & DDSCL_NORMAL) != 0;
  // Exactly one of normal and exclusive full screen; exclusive needs a top-level window.
  if (fullscreen != exclusive || normal == exclusive) return DDERR_INVALIDPARAMS;
  if (dwFlags & (DDSCL_SETFOCUSWINDOW | DDSCL_SETDEVICEWINDOW | DDSCL_CREATEDEVICEWINDOW)) return DDERR_UNSUPPORTED;
  HostWindow host = 0;
  if (hWnd) {
    host = WindowHost(hWnd);
    if (!host) return DDERR_INVALIDPARAMS;
  }
  if (exclusive) {
    if (!host) return DDERR_INVALIDPARAMS;
    if (gExclusiveOwner && gExclusiveOwner != self) return DDERR_EXCLUSIVEMODEALREADYSET;
    // The old window must leave full screen while self->host still names it. A repeated call with
    // the same window skips this and the switch below, updating only the stored fields.
    if (self->exclusive && self->host != host) LeaveExclusiveMode(*self);
  } else {
    LeaveExclusiveMode(*self);
  }
  self->window = hWnd;
  self->host = host;
  self->cooperativeFlags = dwFlags;
  if (exclusive && !self->exclusive) {
    self->exclusive = true;
    self->minimized = false;
    gExclusiveOwner = self;
    HostSetWindowFullscreen(host, true);
    HostAddEventSink(OnHostEvent, self);
  }
  return DD_OK;
}

HRESULT IDirectDraw7::SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP, DWORD dwRefreshRate, DWORD dwFlags) {
  DirectDrawObject* self = ObjectOf(this);
  if (dwFlags & ~static_cast<DWORD>(DDSDM_STANDARDVGAMODE)) return DDERR_INVALIDPARAMS;
  if (dwFlags & DDSDM_STANDARDVGAMODE) return DDERR_UNSUPPORTEDMODE;
  // Another display's exclusive mode blocks the change, but the caller need not hold exclusive
  // mode itself.
  if (gExclusiveOwner && gExclusiveOwner != self) return DDERR_NOEXCLUSIVEMODE;
  const auto& modes = EmulatedDisplayModes();
  const bool offered = std::any_of(modes.begin(), modes.end(), [&](const DisplayModeInfo& m) {
    return static_cast<DWORD>(m.width) == dwWidth && static_cast<DWORD>(m.height) == dwHeight &&
           static_cast<DWORD>(m.bitsPerPixel) == dwBPP;
  });
  // A refresh rate of 0 leaves the choice to the display; 60 is the only rate that can be named.
  if (!offered || (dwRefreshRate != 0 && dwRefreshRate != 60)) return DDERR_INVALIDMODE;
  ChangeMode(*self, static_cast<int>(dwWidth), static_cast<int>(dwHeight));
  return DD_OK;
}

HRESULT IDirectDraw7::RestoreDisplayMode() {
  DirectDrawObject* self = ObjectOf(this);
  if (gExclusiveOwner && gExclusiveOwner != self) return DDERR_NOEXCLUSIVEMODE;
  ChangeMode(*self, kDesktopModeWidth, kDesktopModeHeight);
  return DD_OK;
}

HRESULT IDirectDraw7::EnumDisplayModes(DWORD dwFlags, LPDDSURFACEDESC2 lpDDSurfaceDesc2, LPVOID lpContext,
                                       LPDDENUMMODESCALLBACK2 lpEnumModesCallback) {
  if (!lpEnumModesCallback || (dwFlags & ~static_cast<DWORD>(DDEDM_REFRESHRATES | DDEDM_STANDARDVGAMODES)))
    return DDERR_INVALIDPARAMS;
  // A null description lists every mode; one that is given must carry its size, as its fields are
  // read below.
  if (lpDDSurfaceDesc2 && lpDDSurfaceDesc2->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
  for (const DisplayModeInfo& mode : EmulatedDisplayModes()) {
    if (lpDDSurfaceDesc2) {
      // Only the fields the description names must match.
      const DDSURFACEDESC2& want = *lpDDSurfaceDesc2;
      if ((want.dwFlags & DDSD_WIDTH) && want.dwWidth != static_cast<DWORD>(mode.width)) continue;
      if ((want.dwFlags & DDSD_HEIGHT) && want.dwHeight != static_cast<DWORD>(mode.height)) continue;
      // Only the bit count of the format is compared. A request for 16 bits matches no mode, so
      // the callback is never called and the result is still DD_OK.
      if ((want.dwFlags & DDSD_PIXELFORMAT) &&
          want.ddpfPixelFormat.dwRGBBitCount != static_cast<DWORD>(mode.bitsPerPixel))
        continue;
      if ((want.dwFlags & DDSD_REFRESHRATE) && want.dwRefreshRate != 0 && want.dwRefreshRate != 60) continue;
    }
    // Built afresh for each mode, so whatever a callback writes into it does not reach the next
    // one.
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc.dwWidth = static_cast<DWORD>(mode.width);
    desc.dwHeight = static_cast<DWORD>(mode.height);
    // One byte per pixel makes the pitch equal to the width.
    desc.lPitch = mode.width;
    desc.dwRefreshRate = (dwFlags & DDEDM_REFRESHRATES) ? 60 : 0;
    DescribePixelFormat(desc.ddpfPixelFormat);
    if (lpEnumModesCallback(&desc, lpContext) == DDENUMRET_CANCEL) break;
  }
  return DD_OK;
}
