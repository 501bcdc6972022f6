// GDI pixels: reading and writing single pixels, and the stretching copy from one
// picture into another, each colour becoming the nearest the target can show.
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi_object.h"
#include "platform/kernel/unsupported.h"

namespace {
// Where the pixels of one run of a stretch come from: for each target position inside
// targetLimit, the source position under its centre; -1 beyond the source. first is
// the first target position inside.
std::vector<int> SourcePositions(int targetStart, int targetSize, int targetLimit, int sourceStart, int sourceSize,
                                 int sourceLimit, int& first) {
  const int lo = targetStart < 0 ? 0 : targetStart;
  const int hi = targetStart + targetSize > targetLimit ? targetLimit : targetStart + targetSize;
  std::vector<int> positions;
  first = lo;
  if (hi <= lo) return positions;
  positions.resize(static_cast<size_t>(hi - lo));
  for (int t = lo; t < hi; ++t) {
    const int64_t i = t - targetStart;
    const int64_t s = sourceStart + (2 * i + 1) * sourceSize / (2 * static_cast<int64_t>(targetSize));
    positions[static_cast<size_t>(t - lo)] = (s >= 0 && s < sourceLimit) ? static_cast<int>(s) : -1;
  }
  return positions;
}
}  // namespace

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  HDC__* dc = GdiLookupDC(hdc);
  GdiCanvas canvas;
  if (!dc || !GdiCanvasOf(*dc, canvas) || !canvas.Inside(x, y)) return CLR_INVALID;
  return canvas.ColorOf(canvas.Raw(x, y));
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  HDC__* dc = GdiLookupDC(hdc);
  GdiCanvas canvas;
  if (!dc || !GdiCanvasOf(*dc, canvas) || !canvas.Inside(x, y)) return static_cast<COLORREF>(-1);
  const uint32_t raw = canvas.RawOf(color);
  canvas.SetRaw(x, y, raw);
  return canvas.ColorOf(raw);
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop) {
  HDC__* target = GdiLookupDC(hdcDest);
  HDC__* source = GdiLookupDC(hdcSrc);
  GdiCanvas to, from;
  if (rop != SRCCOPY || !target || !source || !GdiCanvasOf(*target, to) || !GdiCanvasOf(*source, from)) return FALSE;
  if (wDest == 0 || hDest == 0 || wSrc == 0 || hSrc == 0) return FALSE;
  // The game copies a picture from its bitmap into a surface, at any scale, never
  // mirrored and never within one picture.
  if (wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0) return Unsupported("StretchBlt mirrored", FALSE);
  if (from.top == to.top) return Unsupported("StretchBlt within one picture", FALSE);
  int firstX = 0, firstY = 0;
  const std::vector<int> columns = SourcePositions(xDest, wDest, to.width, xSrc, wSrc, from.width, firstX);
  const std::vector<int> rows = SourcePositions(yDest, hDest, to.height, ySrc, hSrc, from.height, firstY);
  if (columns.empty() || rows.empty()) return TRUE;

  // An indexed source maps each of its values once; a 24-bit one remembers what it mapped.
  uint32_t indexMap[256];
  const bool indexed = from.bitCount <= 8;
  if (indexed)
    for (int i = 0; i < 256; ++i) indexMap[i] = to.RawOf(from.ColorOf(static_cast<uint32_t>(i)));
  std::unordered_map<uint32_t, uint32_t> colorMap;
  auto mapped = [&](uint32_t raw) -> uint32_t {
    if (indexed) return indexMap[raw & 0xFF];
    auto it = colorMap.find(raw);
    if (it != colorMap.end()) return it->second;
    const uint32_t value = to.RawOf(raw);
    colorMap.emplace(raw, value);
    return value;
  };

  // Between two 8-bit pictures of the same colours, unscaled and unmirrored, a row is
  // copied as it is (a picture loaded into a surface of its own palette).
  bool asIs = from.bitCount == 8 && to.bitCount == 8 && columns.front() >= 0;
  for (size_t c = 0; asIs && c < columns.size(); ++c) asIs = columns[c] == columns.front() + static_cast<int>(c);
  for (int i = 0; asIs && i < 256; ++i) asIs = indexMap[i] == static_cast<uint32_t>(i);

  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r] < 0) continue;
    const int ty = firstY + static_cast<int>(r);
    if (from.bitCount == 8 && to.bitCount == 8) {
      const uint8_t* in = from.Row(rows[r]);
      uint8_t* out = to.Row(ty) + firstX;
      if (asIs) {
        std::memcpy(out, in + columns.front(), columns.size());
        continue;
      }
      for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c] >= 0) out[c] = static_cast<uint8_t>(indexMap[in[columns[c]]]);
      continue;
    }
    for (size_t c = 0; c < columns.size(); ++c)
      if (columns[c] >= 0) to.SetRaw(firstX + static_cast<int>(c), ty, mapped(from.Raw(columns[c], rows[r])));
  }
  return TRUE;
}
