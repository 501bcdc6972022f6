// GDI text with the built-in font, as the game writes it: a line at a point, in the
// face of the context's font and its text colour, over an opaque or transparent
// background, cut at the edges of the picture. Clipping and opaque rectangles and
// given advances are not done: such a call answers FALSE.
#include <algorithm>

#include "platform/gdi/gdi_object.h"
#include "platform/kernel/unsupported.h"

namespace {
FontFace FaceOf(const HDC__& dc) { return dc.font ? dc.font->face : FontFace::Bold; }
}  // namespace

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                        const INT* lpDx) {
  HDC__* dc = GdiLookupDC(hdc);
  GdiCanvas canvas;
  if (!dc || (c > 0 && !lpString) || !GdiCanvasOf(*dc, canvas)) return FALSE;
  if (options || lprect || lpDx) return Unsupported("ExtTextOutA with options, a rectangle or advances", FALSE);
  const FontFace face = FaceOf(*dc);
  const int count = static_cast<int>(std::min<UINT>(c, 1u << 20));
  auto advanceOf = [&](int i) { return FontCharWidth(static_cast<unsigned char>(lpString[i]), face); };
  if (dc->bkMode == OPAQUE) {
    int width = 0;
    for (int i = 0; i < count; ++i) width += advanceOf(i);
    const uint32_t background = canvas.RawOf(dc->bkColor);
    for (int py = std::max(y, 0); py < std::min(y + kFontLineHeight, canvas.height); ++py)
      for (int px = std::max(x, 0); px < std::min(x + width, canvas.width); ++px) canvas.SetRaw(px, py, background);
  }
  const uint32_t ink = canvas.RawOf(dc->textColor);
  int pen = x;
  for (int i = 0; i < count; ++i) {
    const unsigned char ch = static_cast<unsigned char>(lpString[i]);
    for (int gy = 0; gy < kFontLineHeight; ++gy) {
      const int py = y + gy;
      if (py < 0 || py >= canvas.height) continue;
      for (uint32_t bits = FontGlyphRow(ch, face, gy); bits; bits &= bits - 1) {
        const int px = pen + __builtin_ctz(bits);
        if (px >= 0 && px < canvas.width) canvas.SetRaw(px, py, ink);
      }
    }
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
