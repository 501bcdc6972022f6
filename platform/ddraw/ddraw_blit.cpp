// Blt and BltFast: colour fills and copies between surfaces, with source and
// destination colour keys, stretching for Blt, and every rectangle checked against
// both surfaces (there is no clipper: a rectangle that does not fit fails).
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ddraw/ddraw_object.h"

namespace {
// Pixel values a colour key makes transparent, in the 8-bit format of every surface.
struct KeyRange {
  bool active = false;
  uint8_t low = 0;
  uint8_t span = 0;  // high - low
  // The subtraction wraps in eight bits, so one comparison tests both ends. With low 10 and span
  // 5, value 12 gives 2 and is held, while value 8 wraps to 254 and is not.
  bool Holds(uint8_t value) const { return static_cast<uint8_t>(value - low) <= span; }
};

// Only the low byte of each bound counts, because pixels are 8-bit. A high bound below the low one
// shrinks the range to the low value alone: low 5 and high 3 give span 0, which holds just 5.
KeyRange RangeOf(const DDCOLORKEY& key) {
  KeyRange range;
  range.active = true;
  const uint8_t low = static_cast<uint8_t>(key.dwColorSpaceLowValue);
  const uint8_t high = static_cast<uint8_t>(key.dwColorSpaceHighValue);
  range.low = low;
  range.span = high >= low ? static_cast<uint8_t>(high - low) : 0;
  return range;
}


// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap: one ending
// at x = 10 and one starting at x = 10 are separate.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A sprite row with one transparent value: every pixel but the key is copied, sixteen
// at a time where the processor can.
void CopyRowKeyed(uint8_t* __restrict out, const uint8_t* __restrict in, int count, uint8_t key) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
  // Whole blocks only, so nothing past the row is read or written. A row of 40 pixels takes two
  // blocks for pixels 0 to 31 and leaves 8 to the loop below.
  for (; i + 16 <= count; i += 16) {
    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    // Each byte of the mask is all ones where the source equals the key. The store below takes
    // those bytes from the target and the others from the source, with no branch per pixel.
    const __m128i transparent = _mm_cmpeq_epi8(source, keys);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_or_si128(_mm_and_si128(transparent, target), _mm_andnot_si128(transparent, source)));
  }
#endif
  // Finishes the tail of the row, or does the whole row when SSE2 is not compiled in.
  for (; i < count; ++i) out[i] = in[i] == key ? out[i] : in[i];
}

// One row of a same-size copy.
void CopyRow(uint8_t* out, const uint8_t* in, int count, const KeyRange& sourceKey, const KeyRange& destKey) {
  if (!sourceKey.active && !destKey.active) {
    std::memcpy(out, in, static_cast<size_t>(count));
  } else if (sourceKey.active && !destKey.active && sourceKey.span == 0) {
    CopyRowKeyed(out, in, count, sourceKey.low);
  } else {
    for (int i = 0; i < count; ++i) {
      // The two keys work in opposite senses: a source pixel inside the source key is skipped,
      // while a destination pixel must be inside the destination key to be replaced. An inactive
      // key lets the pixel through.
      const bool write = (!sourceKey.active || !sourceKey.Holds(in[i])) && (!destKey.active || destKey.Holds(out[i]));
      out[i] = write ? in[i] : out[i];
    }
  }
}

// Copies source rectangle `from` of src to dest rectangle `to` of dest, stretching when
// their sizes differ (nearest pixel).
void Copy(DirectDrawSurfaceObject& dest, const RECT& to, const DirectDrawSurfaceObject& src, const RECT& from,
          const KeyRange& sourceKey, const KeyRange& destKey) {
  const int srcWidth = from.right - from.left, srcHeight = from.bottom - from.top;
  const int dstWidth = to.right - to.left, dstHeight = to.bottom - to.top;
  // A copy within one surface whose rectangles overlap reads from a copy of the source.
  std::vector<uint8_t> staging;
  const uint8_t* base = src.Row(from.top) + from.left;
  ptrdiff_t step = src.pitch;
  // Without the staging copy, moving a picture down by one row would write row 0 over row 1 before
  // row 1 had been read. It also keeps the input and output of CopyRow apart, which memcpy and the
  // __restrict pointers require.
  if (&dest == &src && Overlap(to, from)) {
    staging.resize(static_cast<size_t>(srcWidth) * srcHeight);
    for (int y = 0; y < srcHeight; ++y)
      std::memcpy(&staging[static_cast<size_t>(y) * srcWidth], base + y * step, static_cast<size_t>(srcWidth));
    // From here on base and step describe the packed copy, whose rows are srcWidth apart, so the
    // loops below need not know which source they read.
    base = staging.data();
    step = srcWidth;
  }
  if (srcWidth == dstWidth && srcHeight == dstHeight) {
    for (int y = 0; y < dstHeight; ++y) CopyRow(dest.Row(to.top + y) + to.left, base + y * step, dstWidth, sourceKey, destKey);
    return;
  }
  std::vector<uint8_t> row(static_cast<size_t>(dstWidth));
  std::vector<int> columns(static_cast<size_t>(dstWidth));
  // Samples at the centre of each destination pixel. Shrinking 4 columns to 2 picks columns 1 and
  // 3; widening 2 to 4 picks 0, 0, 1, 1. As 2x + 1 is less than twice dstWidth, the result stays
  // below srcWidth, and the 64-bit product cannot overflow.
  for (int x = 0; x < dstWidth; ++x)
    columns[x] = static_cast<int>((2 * static_cast<int64_t>(x) + 1) * srcWidth / (2 * static_cast<int64_t>(dstWidth)));
  for (int y = 0; y < dstHeight; ++y) {
    const int sy = static_cast<int>((2 * static_cast<int64_t>(y) + 1) * srcHeight / (2 * static_cast<int64_t>(dstHeight)));
    const uint8_t* in = base + sy * step;
    // The row is stretched before the keys are applied, so CopyRow tests exactly the pixels that
    // would be written.
    for (int x = 0; x < dstWidth; ++x) row[x] = in[columns[x]];
    CopyRow(dest.Row(to.top + y) + to.left, row.data(), dstWidth, sourceKey, destKey);
  }
}
}  // namespace

HRESULT IDirectDrawSurface7::Blt(LPRECT lpDestRect, LPDIRECTDRAWSURFACE7 lpDDSrcSurface, LPRECT lpSrcRect, DWORD dwFlags,
                                 LPDDBLTFX lpDDBltFx) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  DirectDrawSurfaceObject* src = ObjectOf(lpDDSrcSurface);
  constexpr DWORD kKeys = DDBLT_KEYSRC | DDBLT_KEYSRCOVERRIDE | DDBLT_KEYDEST | DDBLT_KEYDESTOVERRIDE;
  constexpr DWORD kSupported = DDBLT_COLORFILL | DDBLT_ROP | DDBLT_WAIT | DDBLT_DONOTWAIT | DDBLT_ASYNC | kKeys;
  if (dwFlags & ~kSupported) return DDERR_UNSUPPORTED;
  const bool fill = (dwFlags & DDBLT_COLORFILL) != 0;
  const bool needsEffects = fill || (dwFlags & (DDBLT_ROP | DDBLT_KEYSRCOVERRIDE | DDBLT_KEYDESTOVERRIDE));
  // The later reads of dwROP, the override keys and the fill colour go through lpDDBltFx unchecked
  // and depend on this test.
  if (needsEffects && (!lpDDBltFx || lpDDBltFx->dwSize != sizeof(DDBLTFX))) return DDERR_INVALIDPARAMS;
  if (fill == (src != nullptr)) return DDERR_INVALIDPARAMS;  // a fill or a copy, never both or neither
  if ((dwFlags & DDBLT_KEYSRC) && (dwFlags & DDBLT_KEYSRCOVERRIDE)) return DDERR_INVALIDPARAMS;
  if ((dwFlags & DDBLT_KEYDEST) && (dwFlags & DDBLT_KEYDESTOVERRIDE)) return DDERR_INVALIDPARAMS;
  // A plain source copy is the one raster operation carried out; it needs no further handling
  // because Copy does just that.
  if ((dwFlags & DDBLT_ROP) && lpDDBltFx->dwROP != SRCCOPY) return DDERR_NORASTEROPHW;

  const RECT to = lpDestRect ? *lpDestRect : RECT{0, 0, self->width, self->height};
  if (!RectInside(to, self->width, self->height)) return DDERR_INVALIDRECT;
  RECT from = {};
  if (src) {
    from = lpSrcRect ? *lpSrcRect : RECT{0, 0, src->width, src->height};
    if (!RectInside(from, src->width, src->height)) return DDERR_INVALIDRECT;
  }
  if (self->lost || (src && src->lost)) return DDERR_SURFACELOST;
  if (self->Busy() || (src && src->Busy())) return DDERR_SURFACEBUSY;

  KeyRange destKey;
  if (dwFlags & DDBLT_KEYDESTOVERRIDE) destKey = RangeOf(lpDDBltFx->ddckDestColorkey);
  if (dwFlags & DDBLT_KEYDEST) {
    // Asking for a key the surface does not have is an error, not a copy without a key.
    if (!self->hasDestKey) return DDERR_NOCOLORKEY;
    destKey = RangeOf(self->destKey);
  }
  self->Touch();
  if (fill) {
    // Surfaces hold palette indices, so only the low byte of the fill colour is used.
    const uint8_t value = static_cast<uint8_t>(lpDDBltFx->dwFillColor);
    for (LONG y = to.top; y < to.bottom; ++y) {
      uint8_t* row = self->Row(y) + to.left;
      if (!destKey.active) {
        std::memset(row, value, static_cast<size_t>(to.right - to.left));
      } else {
        // With a destination key the fill recolours only pixels whose present value lies in the
        // key's range.
        for (LONG x = 0; x < to.right - to.left; ++x)
          if (destKey.Holds(row[x])) row[x] = value;
      }
    }
    return DD_OK;
  }
  // Fills have returned by now, so src is not null from here on.
  KeyRange sourceKey;
  if (dwFlags & DDBLT_KEYSRCOVERRIDE) sourceKey = RangeOf(lpDDBltFx->ddckSrcColorkey);
  if (dwFlags & DDBLT_KEYSRC) {
    if (!src->hasSourceKey) return DDERR_NOCOLORKEY;
    sourceKey = RangeOf(src->sourceKey);
  }
  Copy(*self, to, *src, from, sourceKey, destKey);
  return DD_OK;
}

HRESULT IDirectDrawSurface7::BltFast(DWORD dwX, DWORD dwY, LPDIRECTDRAWSURFACE7 lpDDSrcSurface, LPRECT lpSrcRect,
                                     DWORD dwTrans) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  DirectDrawSurfaceObject* src = ObjectOf(lpDDSrcSurface);
  constexpr DWORD kKnown = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_DESTCOLORKEY | DDBLTFAST_WAIT | DDBLTFAST_DONOTWAIT;
  // DDERR_INVALIDPARAMS covers both a missing source and an unknown flag; unlike Blt, there is no
  // fill that could do without a source.
  if (!src || (dwTrans & ~kKnown)) return DDERR_INVALIDPARAMS;
  if ((dwTrans & DDBLTFAST_SRCCOLORKEY) && (dwTrans & DDBLTFAST_DESTCOLORKEY)) return DDERR_INVALIDPARAMS;
  const RECT from = lpSrcRect ? *lpSrcRect : RECT{0, 0, src->width, src->height};
  if (!RectInside(from, src->width, src->height)) return DDERR_INVALIDRECT;
  // The position is unsigned, so a caller's x of -5 arrives as 4294967291. Adding a width of 32 in
  // 64 bits gives 4294967323, which fails the bounds test; in 32 bits it would wrap to 27 and
  // could pass.
  const int64_t right = static_cast<int64_t>(dwX) + (from.right - from.left);
  const int64_t bottom = static_cast<int64_t>(dwY) + (from.bottom - from.top);
  if (right > self->width || bottom > self->height) return DDERR_INVALIDRECT;
  // The casts lose nothing, because the test above has bounded right and bottom by the surface
  // size.
  const RECT to = {static_cast<LONG>(dwX), static_cast<LONG>(dwY), static_cast<LONG>(right), static_cast<LONG>(bottom)};
  if (self->lost || src->lost) return DDERR_SURFACELOST;
  if (self->Busy() || src->Busy()) return DDERR_SURFACEBUSY;
  KeyRange sourceKey, destKey;
  if (dwTrans & DDBLTFAST_SRCCOLORKEY) {
    if (!src->hasSourceKey) return DDERR_NOCOLORKEY;
    sourceKey = RangeOf(src->sourceKey);
  }
  if (dwTrans & DDBLTFAST_DESTCOLORKEY) {
    if (!self->hasDestKey) return DDERR_NOCOLORKEY;
    destKey = RangeOf(self->destKey);
  }
  // Reached only after every check has passed, so a refused BltFast changes no pixels.
  self->Touch();
  Copy(*self, to, *src, from, sourceKey, destKey);
  return DD_OK;
}
