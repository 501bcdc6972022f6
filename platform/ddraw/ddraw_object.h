// What stands behind the DirectDraw interfaces: the display object, its surfaces and
// palettes. Every surface is plain memory of one byte per pixel (the emulated display
// is always palettised 8-bit) with a pitch; nothing is ever really lost, a lost surface
// only refuses to be used until it is restored.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <ddraw.h>

#include "platform/gdi/gdi_object.h"
#include "platform/host/host.h"
#include "platform/host/wake_lateness.h"

struct DirectDrawObject;
struct DirectDrawPaletteObject;

// A surface's pixels. A flip exchanges these between the surfaces of a chain, so the
// write stamp travels with the picture it describes.
struct SurfaceMemory {
  std::unique_ptr<uint8_t[]> bytes;
  uint64_t stamp = 0;  // when it was last written, in the order of all writes
};

struct DirectDrawSurfaceObject : IDirectDrawSurface7 {
  ULONG refs = 1;
  DirectDrawObject* owner = nullptr;  // holds a reference while the surface lives
  DWORD caps = 0;
  int width = 0;
  int height = 0;
  LONG pitch = 0;
  SurfaceMemory memory;
  unsigned modeSerial = 0;  // the display mode it was made for
  bool lost = false;

  bool hasSourceKey = false;
  DDCOLORKEY sourceKey = {};                   // one colour: low and high alike
  DirectDrawPaletteObject* palette = nullptr;  // attached, with a reference

  bool locked = false;
  bool lockedWhole = false;
  RECT lockRect = {};
  HDC dc = nullptr;  // the device context GetDC handed out, until ReleaseDC

  // Flip chains: the front holds its back buffers in order; each back buffer knows its
  // front (null once the front is gone). The chain holds one reference on each.
  std::vector<DirectDrawSurfaceObject*> backBuffers;
  DirectDrawSurfaceObject* front = nullptr;
  uint64_t flipStamp = 0;  // front only: the last write stamp before the latest flip

  uint8_t* Row(int y) { return memory.bytes.get() + static_cast<ptrdiff_t>(y) * pitch; }
  const uint8_t* Row(int y) const { return memory.bytes.get() + static_cast<ptrdiff_t>(y) * pitch; }
  bool Busy() const { return locked || dc != nullptr; }
  // Records that the pixels are about to change.
  void Touch();
  // The palette GDI and the screen use for its pixels: its own, else the primary's.
  const DirectDrawPaletteObject* EffectivePalette() const;
};

struct DirectDrawPaletteObject : IDirectDrawPalette {
  ULONG refs = 1;
  DirectDrawObject* owner = nullptr;
  int count = 256;
  std::array<PALETTEENTRY, 256> entries = {};
  uint64_t version = 0;               // changes with every change of its entries
  mutable NearestColorCache matches;  // GDI's colour matching into these entries
};

// The desktop's display mode, which a display object has until SetDisplayMode.
constexpr int kDesktopModeWidth = 800;
constexpr int kDesktopModeHeight = 600;

struct DirectDrawObject : IDirectDraw7 {
  ULONG refs = 1;
  int display = 0;
  HWND window = nullptr;
  HostWindow host = 0;
  DWORD cooperativeFlags = 0;
  bool exclusive = false;
  bool minimized = false;
  int modeWidth = kDesktopModeWidth;
  int modeHeight = kDesktopModeHeight;
  unsigned modeSerial = 1;
  std::vector<DirectDrawSurfaceObject*> surfaces;  // every live surface it made
  DirectDrawSurfaceObject* primary = nullptr;

  // Presentation of the primary chain.
  uint64_t lastPresentCount = 0;
  const uint8_t* lastPresentedBytes = nullptr;
  uint64_t lastPresentedStamp = 0;
  uint64_t lastPresentedPalette = 0;
  uint64_t presentSerial = 0;
  bool presentedOnce = false;
  // The program's pace: when the flip that brought the chain's newest picture returned,
  // when the program first drew into the chain after that (0: not yet), and the pause it
  // is expected to keep between a new picture and starting the next (0: none known).
  const uint8_t* newestBytes = nullptr;
  uint64_t newestStamp = 0;
  uint64_t lastChangeCount = 0;
  uint64_t drawStartCount = 0;
  uint64_t pauseEstimate = 0;
  uint64_t idleFlipCount = 0;    // the latest flip that found nothing new: not ready to draw then
  bool idleFlipSlept = false;    // and it slept until the next picture was expected
  uint64_t idleReturnCount = 0;  // and when it returned
  uint64_t probeStep = 0;        // how much earlier the next wake-up comes when it was late
  // How late a flip's sleeps ended lately, and how much earlier than a picture is
  // expected a flip wakes for it.
  WakeLatenesses wakeLatenesses;
  uint64_t wakeEarly = 0;

  // Whether the program may use its surfaces again: in exclusive mode, only while its
  // window has the focus and is not minimised.
  bool Active() const;
  void LoseSurfaces();
};

// Every live display object, oldest first.
std::vector<DirectDrawObject*>& DirectDrawLiveObjects();
// The next write stamp: a counter shared by every surface.
uint64_t NextSurfaceStamp();
// The modes the emulated display offers, each once.
struct DisplayModeInfo {
  int width;
  int height;
  int bitsPerPixel;
};
const std::vector<DisplayModeInfo>& EmulatedDisplayModes();
// The colours a palettised display shows before a program sets a palette: the 3-3-2
// colour cube.
const std::array<PALETTEENTRY, 256>& DefaultDisplayPalette();

// The object behind an interface pointer (null stays null): the one accessor of every
// API of the layer, spelled the same in each.
inline DirectDrawObject* ObjectOf(IDirectDraw7* display) { return static_cast<DirectDrawObject*>(display); }
inline DirectDrawSurfaceObject* ObjectOf(IDirectDrawSurface7* surface) {
  return static_cast<DirectDrawSurfaceObject*>(surface);
}
inline DirectDrawPaletteObject* ObjectOf(IDirectDrawPalette* palette) {
  return static_cast<DirectDrawPaletteObject*>(palette);
}

// Whether a rectangle is non-empty and lies wholly inside a surface of that size; there
// is no clipper, so one that does not fit is refused.
inline bool RectInside(const RECT& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width && r.bottom <= height;
}

// Fills a surface description of the surface as it is now (lpSurface null).
void DescribeSurface(const DirectDrawSurfaceObject& surface, DDSURFACEDESC2& desc);
void DescribePixelFormat(DDPIXELFORMAT& format);

// Shows the primary chain's newest finished picture if it changed and presenting is
// due at now (or, with force, whenever it changed); true when it presented.
bool PresentPrimary(DirectDrawObject& display, bool force, uint64_t now);
// A program that sleeps instead of flipping paces itself no more: its pace is found
// anew from its next pictures.
void ForgetPace(DirectDrawObject& display);
