// Blt and BltFast as the game draws with them: colour fills of a rectangle, and copies
// of a rectangle between two surfaces at its own size, with or without the source's
// colour key, every rectangle checked against both surfaces (there is no clipper: a
// rectangle that does not fit fails). Copies through Blt (stretched or not), raster
// operations, destination keys and keys given with the call answer DDERR_UNSUPPORTED.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ddraw/ddraw_object.h"
#include "platform/kernel/unsupported.h"

namespace {
// A sprite row with one transparent value: every pixel but the key is copied, sixteen
// at a time where the processor can.
void CopyRowKeyed(uint8_t* __restrict out, const uint8_t* __restrict in, int count, uint8_t key) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
  for (; i + 16 <= count; i += 16) {
    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    const __m128i transparent = _mm_cmpeq_epi8(source, keys);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_or_si128(_mm_and_si128(transparent, target), _mm_andnot_si128(transparent, source)));
  }
#endif
  for (; i < count; ++i) out[i] = in[i] == key ? out[i] : in[i];
}
}  // namespace

HRESULT IDirectDrawSurface7::Blt(LPRECT lpDestRect, LPDIRECTDRAWSURFACE7 lpDDSrcSurface, LPRECT, DWORD dwFlags,
                                 LPDDBLTFX lpDDBltFx) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  constexpr DWORD kSupported = DDBLT_COLORFILL | DDBLT_WAIT | DDBLT_DONOTWAIT | DDBLT_ASYNC;
  if (lpDDSrcSurface) return Unsupported("Blt from a surface (BltFast copies)", DDERR_UNSUPPORTED);
  if (dwFlags & ~kSupported) return Unsupported("Blt with flags beyond a colour fill", DDERR_UNSUPPORTED);
  if (!(dwFlags & DDBLT_COLORFILL) || !lpDDBltFx || lpDDBltFx->dwSize != sizeof(DDBLTFX)) return DDERR_INVALIDPARAMS;
  const RECT to = lpDestRect ? *lpDestRect : RECT{0, 0, self->width, self->height};
  if (!RectInside(to, self->width, self->height)) return DDERR_INVALIDRECT;
  if (self->lost) return DDERR_SURFACELOST;
  if (self->Busy()) return DDERR_SURFACEBUSY;
  self->Touch();
  const uint8_t value = static_cast<uint8_t>(lpDDBltFx->dwFillColor);
  for (LONG y = to.top; y < to.bottom; ++y)
    std::memset(self->Row(y) + to.left, value, static_cast<size_t>(to.right - to.left));
  return DD_OK;
}

HRESULT IDirectDrawSurface7::BltFast(DWORD dwX, DWORD dwY, LPDIRECTDRAWSURFACE7 lpDDSrcSurface, LPRECT lpSrcRect,
                                     DWORD dwTrans) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  DirectDrawSurfaceObject* src = ObjectOf(lpDDSrcSurface);
  if (dwTrans & DDBLTFAST_DESTCOLORKEY) return Unsupported("BltFast with a destination colour key", DDERR_UNSUPPORTED);
  if (src == self) return Unsupported("BltFast within one surface", DDERR_UNSUPPORTED);
  constexpr DWORD kKnown = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT | DDBLTFAST_DONOTWAIT;
  if (!src || (dwTrans & ~kKnown)) return DDERR_INVALIDPARAMS;
  const RECT from = lpSrcRect ? *lpSrcRect : RECT{0, 0, src->width, src->height};
  if (!RectInside(from, src->width, src->height)) return DDERR_INVALIDRECT;
  const int64_t right = static_cast<int64_t>(dwX) + (from.right - from.left);
  const int64_t bottom = static_cast<int64_t>(dwY) + (from.bottom - from.top);
  if (right > self->width || bottom > self->height) return DDERR_INVALIDRECT;
  if (self->lost || src->lost) return DDERR_SURFACELOST;
  if (self->Busy() || src->Busy()) return DDERR_SURFACEBUSY;
  const bool keyed = (dwTrans & DDBLTFAST_SRCCOLORKEY) != 0;
  if (keyed && !src->hasSourceKey) return DDERR_NOCOLORKEY;
  self->Touch();
  const int width = from.right - from.left;
  const uint8_t key = static_cast<uint8_t>(src->sourceKey.dwColorSpaceLowValue);
  for (LONG y = 0; y < from.bottom - from.top; ++y) {
    uint8_t* out = self->Row(static_cast<LONG>(dwY) + y) + dwX;
    const uint8_t* in = src->Row(from.top + y) + from.left;
    if (keyed) {
      CopyRowKeyed(out, in, width, key);
    } else {
      std::memcpy(out, in, static_cast<size_t>(width));
    }
  }
  return DD_OK;
}
