// What stands behind GDI handles: bitmaps (DIB sections), stock brushes and fonts, and
// device contexts, which draw either into a memory bitmap or into a DirectDraw
// surface. Every handle is checked against the live objects before it is used, so a
// stale or made-up handle fails instead of touching memory.
#pragma once
#include <array>
#include <cstdint>

#include <windows.h>

#include "platform/gdi/bitmap_file.h"
#include "platform/gdi/font.h"

// Which value of a colour table shows each colour best, remembered for the table it was
// filled from (loading a sprite matches the same few colours thousands of times); the
// table's owner clears it whenever the table changes.
class NearestColorCache {
 public:
  int Find(const COLORREF* colors, int count, COLORREF color);
  void Clear() { slots_.fill(Slot{}); }

 private:
  struct Slot {
    uint32_t key = 0;  // the colour with bit 24 set, 0 while empty
    uint8_t index = 0;
  };
  // Room for the thousands of colours of smoothly drawn art, each in the slot its hash names.
  static constexpr int kSlotBits = 15;
  std::array<Slot, 1u << kSlotBits> slots_{};
};

// What a surface's context draws into. The surface's owner is asked again at every
// draw, so a flip or a palette change while the context is out shows in what GDI draws.
struct GdiSurfacePixels {
  int width = 0;
  int height = 0;
  uint8_t* top = nullptr;  // the top row, one byte a pixel
  ptrdiff_t pitch = 0;
  const PALETTEENTRY* entries = nullptr;  // the colour of each value
  int count = 0;
  NearestColorCache* matches = nullptr;  // for those entries; null: none kept
};
typedef void (*GdiSurfaceSource)(void* surface, GdiSurfacePixels& pixels);

enum class GdiKind : uint8_t { Bitmap, Brush, Font };

struct GdiObject {
  GdiKind kind;
  bool stock = false;
  explicit GdiObject(GdiKind k) : kind(k) {}
};

struct GdiBitmap : GdiObject {
  DibImage image;
  HDC selectedInto = nullptr;
  GdiBitmap() : GdiObject(GdiKind::Bitmap) {}
};

struct GdiBrush : GdiObject {
  COLORREF color = 0;
  bool hollow = false;
  GdiBrush() : GdiObject(GdiKind::Brush) {}
};

struct GdiFont : GdiObject {
  FontFace face = FontFace::Regular;
  GdiFont() : GdiObject(GdiKind::Font) {}
};

struct HDC__ {
  void* surface = nullptr;  // a surface's context (GetDC), with its source
  GdiSurfaceSource source = nullptr;
  GdiBitmap* bitmap = nullptr;  // a memory context's selected bitmap
  GdiFont* font = nullptr;
  GdiBrush* brush = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  bool spare = false;  // a surface's context given back, kept for the next one
};

// The live object behind a handle, or null.
GdiObject* GdiLookup(HGDIOBJ handle);
GdiBitmap* GdiLookupBitmap(HGDIOBJ handle);
HDC__* GdiLookupDC(HDC hdc);

// A new bitmap object holding the image; null when memory runs out.
HBITMAP GdiCreateBitmap(DibImage&& image);

// The context of a surface for GetDC, and its end at ReleaseDC.
HDC GdiCreateSurfaceDC(GdiSurfaceSource source, void* surface);
void GdiDestroySurfaceDC(HDC hdc);

// The pixels a context draws into, seen one way for every kind of target.
struct GdiCanvas {
  int width = 0;
  int height = 0;
  int bitCount = 0;                       // 1, 4, 8 or 24
  uint8_t* top = nullptr;                 // the top row
  ptrdiff_t rowStep = 0;                  // bytes from a row to the one below it
  std::array<COLORREF, 256> colors = {};  // indexed targets: the colour of each value
  int colorCount = 0;
  NearestColorCache* matches = nullptr;  // remembers RawOf's answers for these colours

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t* Row(int y) const { return top + rowStep * y; }
  // The stored value of a pixel: an index, or 0x00BBGGRR for 24 bits.
  uint32_t Raw(int x, int y) const;
  void SetRaw(int x, int y, uint32_t raw);
  // The value that shows a colour best: the nearest colour of an indexed target.
  uint32_t RawOf(COLORREF color) const;
  COLORREF ColorOf(uint32_t raw) const;
};
// The canvas of a context; false when it has nothing to draw into.
bool GdiCanvasOf(const HDC__& dc, GdiCanvas& canvas);
// The index of the colour nearest to color (least squared distance, lowest index on ties).
int NearestColorIndex(const COLORREF* colors, int count, COLORREF color);
