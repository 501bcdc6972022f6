// GDI text with the built-in font: the face of the context's font, the text colour,
// and an opaque or transparent background.
#include <algorithm>

#include "platform/gdi/gdi_object.h"

namespace {
// A context with no font selected draws and measures in the bold face, so both text functions
// agree on widths.
FontFace FaceOf(const HDC__& dc) { return dc.font ? dc.font->face : FontFace::Bold; }

// Fills the overlap of area and clip. Right and bottom are exclusive, and an overlap that is empty
// or inverted fills nothing. Callers pass a clip that lies within the canvas, which keeps the
// pixel writes inside it.
void FillArea(GdiCanvas& canvas, RECT area, const RECT& clip, uint32_t raw) {
  area.left = std::max(area.left, clip.left);
  area.top = std::max(area.top, clip.top);
  area.right = std::min(area.right, clip.right);
  area.bottom = std::min(area.bottom, clip.bottom);
  for (LONG y = area.top; y < area.bottom; ++y)
    for (LONG x = area.left; x < area.right; ++x) canvas.SetRaw(x, y, raw);
}
}  // namespace

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                        const INT* lpDx) {
  HDC__* dc = GdiLookupDC(hdc);
  GdiCanvas canvas;
  if (!dc || (c > 0 && !lpString) || !GdiCanvasOf(*dc, canvas)) return FALSE;
  const FontFace face = FaceOf(*dc);
  RECT clip = {0, 0, canvas.width, canvas.height};
  if ((options & ETO_CLIPPED) && lprect) {
    clip.left = std::max(clip.left, lprect->left);
    clip.top = std::max(clip.top, lprect->top);
    clip.right = std::min(clip.right, lprect->right);
    clip.bottom = std::min(clip.bottom, lprect->bottom);
  }
  const RECT whole = {0, 0, canvas.width, canvas.height};
  const uint32_t background = canvas.RawOf(dc->bkColor);
  if ((options & ETO_OPAQUE) && lprect) FillArea(canvas, *lprect, whole, background);

  // The cap of 1,048,576 characters keeps the unsigned count within int for the loops below.
  const int count = static_cast<int>(std::min<UINT>(c, 1u << 20));
  auto advanceOf = [&](int i) {
    return lpDx ? lpDx[i] : FontCharWidth(static_cast<unsigned char>(lpString[i]), face);
  };
  // The background covers the sum of the advances, one line high, and goes down before the ink so
  // it can't cover the glyphs. With x = 5 and lpDx {10, 12} it spans columns 5 to 26.
  if (dc->bkMode == OPAQUE) {
    int width = 0;
    for (int i = 0; i < count; ++i) width += advanceOf(i);
    FillArea(canvas, {x, y, x + width, y + kFontLineHeight}, clip, background);
  }
  const uint32_t ink = canvas.RawOf(dc->textColor);
  int pen = x;
  for (int i = 0; i < count; ++i) {
    const unsigned char ch = static_cast<unsigned char>(lpString[i]);
    for (int gy = 0; gy < kFontLineHeight; ++gy) {
      const int py = y + gy;
      if (py < clip.top || py >= clip.bottom) continue;
      // Each round clears the lowest set bit, so only inked columns are visited. Bit 0 is the
      // leftmost: a row of binary 1010 sets pen + 1 and pen + 3.
      for (uint32_t bits = FontGlyphRow(ch, face, gy); bits; bits &= bits - 1) {
        const int px = pen + __builtin_ctz(bits);
        if (px >= clip.left && px < clip.right) canvas.SetRaw(px, py, ink);
      }
    }
    // The same advance as in the background's width, so ink and background stay aligned with or
    // without lpDx.
    pen += advanceOf(i);
  }
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
  HDC__* dc = GdiLookupDC(hdc);
  if (!dc || !psizl || c < 0 || (c > 0 && !lpString)) return FALSE;
  psizl->cx = FontTextWidth(lpString, c, FaceOf(*dc));
  psizl->cy = kFontLineHeight;
  return TRUE;
}
