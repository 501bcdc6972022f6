// GDI objects and device contexts: the handle tables, stock objects, memory contexts,
// selecting, deleting and describing objects, and the context's text settings.
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#include "platform/gdi/gdi_object.h"

namespace {
// A handle is the object's own address, and this set tells which addresses are valid. An object
// must be entered when created and removed before it is freed.
std::unordered_set<GdiObject*>& LiveObjects() {
  static std::unordered_set<GdiObject*> objects;
  return objects;
}
// Holds memory contexts, surface contexts in use and spare ones alike; GdiLookupDC tells the spare
// ones apart.
std::unordered_set<HDC__*>& LiveContexts() {
  static std::unordered_set<HDC__*> contexts;
  return contexts;
}
// Surface contexts given back, kept for the next GetDC: a program that draws on a
// surface through GDI every frame then asks for no memory to do so. A spare context
// stays in the handle table, marked spare, so no handle lookup takes it for a live one.
struct SpareContexts {
  std::vector<HDC__*> list;
  ~SpareContexts() {
    for (HDC__* dc : list) delete dc;
  }
};
std::vector<HDC__*>& SpareSurfaceContexts() {
  static SpareContexts spares;
  return spares.list;
}

// The mark makes DeleteObject leave the object alone and lets SelectObject put one stock bitmap
// into several contexts at once. This enters the object directly and must not go through
// GdiLookup, which calls Stocks while the stock objects are still being built.
template <typename T>
T* Stock(T* object) {
  object->stock = true;
  LiveObjects().insert(object);
  return object;
}

GdiBrush* StockBrush(COLORREF color, bool hollow) {
  GdiBrush* brush = new GdiBrush;
  brush->color = color;
  brush->hollow = hollow;
  return Stock(brush);
}

GdiFont* StockFont(FontFace face) {
  GdiFont* font = new GdiFont;
  font->face = face;
  return Stock(font);
}

// The stock objects live as long as the program.
struct StockObjects {
  // Indexed by the stock number itself, WHITE_BRUSH (0) to NULL_BRUSH (5).
  GdiBrush* brushes[6];
  GdiFont* systemFont;
  GdiFont* guiFont;
  GdiBitmap* defaultBitmap;  // what a new memory context holds: one monochrome pixel
  StockObjects() {
    brushes[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255), false);
    brushes[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192), false);
    brushes[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128), false);
    brushes[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64), false);
    brushes[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0), false);
    brushes[NULL_BRUSH] = StockBrush(0, true);
    // The system font, a context's default, is the bold face, as on Windows.
    systemFont = StockFont(FontFace::Bold);
    guiFont = StockFont(FontFace::Regular);
    defaultBitmap = new GdiBitmap;
    // MakeDib leaves both colours zero, so index 0 is black already and only index 1 has to be
    // made white.
    MakeDib(1, 1, 1, defaultBitmap->image);
    defaultBitmap->image.colors[1] = {255, 255, 255, 0};
    Stock(defaultBitmap);
  }
};

StockObjects& Stocks() {
  static StockObjects stocks;
  return stocks;
}

// A context as new: drawing into the surface (without one, into the default bitmap)
// with the stock font and brush.
void StartContext(HDC__& dc, GdiSurfaceSource source, void* surface) {
  // Assigning a fresh context wipes the settings of an earlier use, the spare mark included, so a
  // reused context passes GdiLookupDC again.
  dc = HDC__{};
  dc.surface = surface;
  dc.source = source;
  dc.font = Stocks().systemFont;
  dc.brush = Stocks().brushes[WHITE_BRUSH];
  if (!surface) dc.bitmap = Stocks().defaultBitmap;
}

HDC NewContext(GdiSurfaceSource source, void* surface) {
  HDC__* dc = new (std::nothrow) HDC__;
  if (!dc) return nullptr;
  StartContext(*dc, source, surface);
  LiveContexts().insert(dc);
  return dc;
}
}  // namespace

// The pointer is only compared with the set's entries, never followed, so a handle that is not in
// the set gives null without its memory being read.
GdiObject* GdiLookup(HGDIOBJ handle) {
  Stocks();
  auto* object = static_cast<GdiObject*>(handle);
  return handle && LiveObjects().count(object) ? object : nullptr;
}

// The kind is tested before the cast, so a font or brush handle gives null.
GdiBitmap* GdiLookupBitmap(HGDIOBJ handle) {
  GdiObject* object = GdiLookup(handle);
  return object && object->kind == GdiKind::Bitmap ? static_cast<GdiBitmap*>(object) : nullptr;
}

// Membership comes first: the spare mark may be read only once the address is known to be a
// context.
HDC__* GdiLookupDC(HDC hdc) { return hdc && LiveContexts().count(hdc) && !hdc->spare ? hdc : nullptr; }

HBITMAP GdiCreateBitmap(DibImage&& image) {
  Stocks();
  GdiBitmap* bitmap = new (std::nothrow) GdiBitmap;
  if (!bitmap) return nullptr;
  // The pixels are moved only after the allocation succeeded; on failure the caller's image is
  // still whole.
  bitmap->image = std::move(image);
  LiveObjects().insert(bitmap);
  return bitmap;
}

// Only the source and the surface are stored here. The pixels are asked for later, each time
// GdiCanvasOf is called. A spare context is still in LiveContexts, so reusing one needs no new
// entry.
HDC GdiCreateSurfaceDC(GdiSurfaceSource source, void* surface) {
  if (!source || !surface) return nullptr;
  std::vector<HDC__*>& spares = SpareSurfaceContexts();
  if (spares.empty()) return NewContext(source, surface);
  HDC__* dc = spares.back();
  spares.pop_back();
  StartContext(*dc, source, surface);
  return dc;
}

// A memory context is ignored, having no surface. So is a context already given back, because
// GdiLookupDC refuses spare ones; otherwise it would be listed twice and handed out to two
// callers.
void GdiDestroySurfaceDC(HDC hdc) {
  if (HDC__* dc = GdiLookupDC(hdc); dc && dc->surface) {
    dc->spare = true;
    SpareSurfaceContexts().push_back(dc);
  }
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  // Only the screen (null) or a live context can be the model.
  if (hdc && !GdiLookupDC(hdc)) return nullptr;
  // The model is only checked, not copied: the new context starts with the one-pixel default
  // bitmap, and a caller selects its own bitmap before drawing.
  return NewContext(nullptr, nullptr);
}

BOOL WINAPI DeleteDC(HDC hdc) {
  HDC__* dc = GdiLookupDC(hdc);
  // A surface's context is given back with the surface's ReleaseDC, not deleted.
  if (!dc || dc->surface) return FALSE;
  // Lets go of the bitmap, which could otherwise be neither deleted nor selected elsewhere, as
  // selectedInto would go on naming the freed context.
  if (dc->bitmap && dc->bitmap->selectedInto == dc) dc->bitmap->selectedInto = nullptr;
  LiveContexts().erase(dc);
  delete dc;
  return TRUE;
}

// Returns the object that was replaced, so a caller can select it back when done; null means
// nothing changed. For a bitmap, putting the old one back is also what releases the new one for
// DeleteObject.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  HDC__* dc = GdiLookupDC(hdc);
  GdiObject* object = GdiLookup(h);
  if (!dc || !object) return nullptr;
  switch (object->kind) {
    case GdiKind::Bitmap: {
      auto* bitmap = static_cast<GdiBitmap*>(object);
      // A bitmap is in at most one memory context at a time; a surface's context keeps
      // the surface.
      if (dc->surface) return nullptr;
      if (bitmap->selectedInto && bitmap->selectedInto != dc) return nullptr;
      GdiBitmap* previous = dc->bitmap;
      // The old bitmap is released before the new one is claimed. When a bitmap is selected again
      // into the context that holds it, both are the same object, and the reverse order would
      // leave it unclaimed.
      if (previous && previous->selectedInto == dc) previous->selectedInto = nullptr;
      dc->bitmap = bitmap;
      // A stock bitmap has no single holder, since each new memory context starts with the same
      // one.
      if (!bitmap->stock) bitmap->selectedInto = dc;
      return previous;
    }
    // Fonts and brushes can go into a surface's context too, and into several contexts at once, as
    // no holder is recorded for them.
    case GdiKind::Font: {
      GdiFont* previous = dc->font;
      dc->font = static_cast<GdiFont*>(object);
      return previous;
    }
    case GdiKind::Brush: {
      GdiBrush* previous = dc->brush;
      dc->brush = static_cast<GdiBrush*>(object);
      return previous;
    }
  }
  return nullptr;
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
  GdiObject* object = GdiLookup(ho);
  if (!object) return FALSE;
  if (object->stock) return TRUE;  // stock objects stay; deleting them does no harm
  if (object->kind == GdiKind::Bitmap) {
    auto* bitmap = static_cast<GdiBitmap*>(object);
    // The caller has to select another bitmap or delete the context first, or the context would be
    // left pointing at freed pixels.
    if (bitmap->selectedInto) return FALSE;  // still in a context
    LiveObjects().erase(object);
    delete bitmap;
    return TRUE;
  }
  return FALSE;
}

// Describes bitmaps only; other objects give 0. A null buffer asks for the size needed, and a
// buffer that is too small gets 0 with nothing written.
int WINAPI GetObjectA(HGDIOBJ h, int c, LPVOID pv) {
  GdiBitmap* bitmap = GdiLookupBitmap(h);
  if (!bitmap) return 0;
  constexpr int kSize = static_cast<int>(sizeof(BITMAP));
  if (!pv) return kSize;
  if (c < kSize) return 0;
  BITMAP info = {};
  const DibImage& image = bitmap->image;
  info.bmType = 0;
  info.bmWidth = image.width;
  info.bmHeight = image.height;
  info.bmWidthBytes = image.stride;
  info.bmPlanes = 1;
  info.bmBitsPixel = static_cast<WORD>(image.bitCount);
  // Points at the bitmap's own pixels, so writes through it change the picture, and it must not be
  // used after the bitmap is deleted. It starts at the first stored row, which in a bottom-up
  // image is the bottom one. The stock bitmap's pixels are shared by contexts and are not given
  // out.
  info.bmBits = bitmap->stock ? nullptr : const_cast<uint8_t*>(image.bits.data());
  std::memcpy(pv, &info, sizeof info);
  return kSize;
}

HGDIOBJ WINAPI GetStockObject(int i) {
  StockObjects& stocks = Stocks();
  if (i >= WHITE_BRUSH && i <= NULL_BRUSH) return stocks.brushes[i];
  if (i == SYSTEM_FONT) return stocks.systemFont;
  if (i == DEFAULT_GUI_FONT) return stocks.guiFont;
  return nullptr;
}

// The colour before the change is returned so that a caller can restore it; CLR_INVALID means the
// context was refused.
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  HDC__* dc = GdiLookupDC(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF previous = dc->textColor;
  dc->textColor = color;
  return previous;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
  HDC__* dc = GdiLookupDC(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF previous = dc->bkColor;
  dc->bkColor = color;
  return previous;
}

// 0 can stand for failure because the two modes are 1 and 2.
int WINAPI SetBkMode(HDC hdc, int mode) {
  HDC__* dc = GdiLookupDC(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = dc->bkMode;
  dc->bkMode = mode;
  return previous;
}

// ---- Canvases

int NearestColorIndex(const COLORREF* colors, int count, COLORREF color) {
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  int best = 0;
  // Larger than any distance possible, 3 * 255 * 255 = 195075, so the first entry is always taken.
  int bestDistance = 1 << 30;
  for (int i = 0; i < count; ++i) {
    const int dr = GetRValue(colors[i]) - r, dg = GetGValue(colors[i]) - g, db = GetBValue(colors[i]) - b;
    const int distance = dr * dr + dg * dg + db * db;
    // Of equally near colours the lowest index wins. With black and white as the table, grey 128
    // is 3 * 128 * 128 = 49152 from black and 3 * 127 * 127 = 48387 from white, so the answer is
    // 1. An empty table gives 0.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
      if (distance == 0) break;
    }
  }
  return best;
}

// Each colour has one possible slot, and a colour that falls on a taken slot replaces what was
// there. A slot records the colour but not the table it was matched against, so a cache serves one
// table and its answers are out of date once that table changes.
int NearestColorCache::Find(const COLORREF* colors, int count, COLORREF color) {
  const uint32_t rgb = static_cast<uint32_t>(color) & 0x00FFFFFFu;
  // The bit above the colour keeps the key from being zero, so black is not taken for a match in a
  // slot whose key is zero.
  const uint32_t key = rgb | 0x01000000u;
  Slot& slot = slots_[static_cast<uint32_t>(rgb * 2654435761u) >> (32 - kSlotBits)];
  if (slot.key != key) {
    slot.key = key;
    slot.index = static_cast<uint8_t>(NearestColorIndex(colors, count, rgb));
  }
  return slot.index;
}

// Gives the index for depths up to 8 bits and a COLORREF at 24, where the bytes are stored blue,
// green, red. Coordinates are not checked here or in SetRaw, so callers must clip to width and
// height.
uint32_t GdiCanvas::Raw(int x, int y) const {
  const uint8_t* row = Row(y);
  switch (bitCount) {
    case 8: return row[x];
    case 24: return RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
  return 0;
}

void GdiCanvas::SetRaw(int x, int y, uint32_t raw) {
  uint8_t* row = Row(y);
  switch (bitCount) {
    case 8: row[x] = static_cast<uint8_t>(raw); break;
    case 24:
      row[x * 3] = GetBValue(raw);
      row[x * 3 + 1] = GetGValue(raw);
      row[x * 3 + 2] = GetRValue(raw);
      break;
    case 4: {
      uint8_t& b = row[x >> 1];
      // Two pixels share the byte, so the other half is kept: writing 5 at column 3 turns byte 1
      // from 0xA7 into 0xA5.
      b = static_cast<uint8_t>((x & 1) ? ((b & 0xF0) | (raw & 0x0F)) : ((b & 0x0F) | ((raw & 0x0F) << 4)));
      break;
    }
    case 1: {
      // Column 10 is in byte 1 with mask 0x20; the other seven pixels keep their bits.
      const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = static_cast<uint8_t>((raw & 1) ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask));
      break;
    }
  }
}

// Turns a colour into what SetRaw stores. On an indexed canvas this may search the whole table, so
// it is cheaper to convert a colour once than for each pixel.
uint32_t GdiCanvas::RawOf(COLORREF color) const {
  color &= 0x00FFFFFF;
  if (bitCount > 8) return color;
  if (matches) return static_cast<uint32_t>(matches->Find(colors.data(), colorCount, color));
  return static_cast<uint32_t>(NearestColorIndex(colors.data(), colorCount, color));
}

COLORREF GdiCanvas::ColorOf(uint32_t raw) const {
  if (bitCount > 8) return raw & 0x00FFFFFF;
  // Without this, the clamp below would index the table with -1.
  if (colorCount == 0) return 0;
  // A table can be shorter than the depth allows, so higher indices show the last colour: with 16
  // colours, raw 200 gives entry 15.
  return colors[raw < static_cast<uint32_t>(colorCount) ? raw : colorCount - 1];
}

// The canvas points into the surface's or bitmap's own memory and holds a copy of the colours. It
// is to be made anew for each drawing call, since it follows neither a moved buffer nor a changed
// table.
bool GdiCanvasOf(const HDC__& dc, GdiCanvas& canvas) {
  canvas = GdiCanvas();
  if (dc.surface) {
    GdiSurfacePixels pixels;
    dc.source(dc.surface, pixels);
    canvas.width = pixels.width;
    canvas.height = pixels.height;
    canvas.bitCount = 8;
    canvas.top = pixels.top;
    canvas.rowStep = pixels.pitch;
    canvas.colorCount = pixels.count;
    canvas.matches = pixels.matches;
    for (int i = 0; i < canvas.colorCount; ++i)
      canvas.colors[i] = RGB(pixels.entries[i].peRed, pixels.entries[i].peGreen, pixels.entries[i].peBlue);
    return true;
  }
  if (!dc.bitmap) return false;
  DibImage& image = dc.bitmap->image;
  canvas.width = image.width;
  canvas.height = image.height;
  canvas.bitCount = image.bitCount;
  canvas.top = image.Row(0);
  // Stepping from the top row downwards goes backwards through a bottom-up image: with 3 rows of 8
  // bytes, top is at byte 16 and the rows follow at 8 and 0.
  canvas.rowStep = image.topDown ? image.stride : -static_cast<ptrdiff_t>(image.stride);
  canvas.colorCount = static_cast<int>(image.colors.size());
  for (int i = 0; i < canvas.colorCount; ++i)
    canvas.colors[i] = RGB(image.colors[i].rgbRed, image.colors[i].rgbGreen, image.colors[i].rgbBlue);
  return true;
}
