// GDI pixels: reading and writing single pixels, and the stretching copy between two
// contexts, each colour becoming the nearest the target can show.
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi_object.h"

namespace {
// Where the pixels of one run of a stretch come from: for each of count target
// positions, the source position, mirrored when the signs of the two sizes differ.
// Positions beyond the source are -1.
std::vector<int> SourcePositions(int targetStart, int targetSize, int targetLimit, int sourceStart, int sourceSize,
                                 int sourceLimit, bool mirror, int& first) {
  // Normalise both runs to a start and a positive size (a negative size runs backwards).
  const int tSize = targetSize < 0 ? -targetSize : targetSize;
  const int tLeft = targetSize < 0 ? targetStart + targetSize : targetStart;
  const int sSize = sourceSize < 0 ? -sourceSize : sourceSize;
  const int sLeft = sourceSize < 0 ? sourceStart + sourceSize : sourceStart;
  int lo = tLeft < 0 ? 0 : tLeft;
  int hi = tLeft + tSize > targetLimit ? targetLimit : tLeft + tSize;
  std::vector<int> positions;
  first = lo;
  if (hi <= lo) return positions;
  positions.resize(static_cast<size_t>(hi - lo));
  for (int t = lo; t < hi; ++t) {
    int64_t i = t - tLeft;
    if (mirror) i = tSize - 1 - i;
    const int64_t s = sLeft + (2 * i + 1) * sSize / (2 * static_cast<int64_t>(tSize));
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
  int firstX = 0, firstY = 0;
  const std::vector<int> columns =
      SourcePositions(xDest, wDest, to.width, xSrc, wSrc, from.width, (wDest < 0) != (wSrc < 0), firstX);
  const std::vector<int> rows =
      SourcePositions(yDest, hDest, to.height, ySrc, hSrc, from.height, (hDest < 0) != (hSrc < 0), firstY);
  if (columns.empty() || rows.empty()) return TRUE;

  // Copying within one picture reads from a copy of it, so no pixel is read after it was written.
  std::vector<uint8_t> snapshot;
  if (from.top == to.top) {
    const ptrdiff_t rowBytes = (static_cast<ptrdiff_t>(from.width) * from.bitCount + 7) / 8;
    snapshot.resize(static_cast<size_t>(rowBytes) * from.height);
    for (int y = 0; y < from.height; ++y) std::memcpy(&snapshot[static_cast<size_t>(y) * rowBytes], from.Row(y), rowBytes);
    from.top = snapshot.data();
    from.rowStep = rowBytes;
  }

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
