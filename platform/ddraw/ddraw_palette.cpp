// DirectDraw palettes: 2, 4, 16 or 256 entries, read and changed in ranges.
#include <cstring>
#include <new>

#include "platform/ddraw/ddraw_object.h"

namespace {
// Creates palettes, hands out and takes in ranges of their entries, and counts references to them.
// The size flags become an entry count at creation, and that count bounds the ranges accepted
// later. Creation and each successful SetEntries take a number from one shared counter, so a
// version number is not reused between palettes. A palette holds a reference on its display object
// until its own last Release.
int EntryCount(DWORD caps) {
  switch (caps & (DDPCAPS_1BIT | DDPCAPS_2BIT | DDPCAPS_4BIT | DDPCAPS_8BIT)) {
    case DDPCAPS_1BIT: return 2;
    case DDPCAPS_2BIT: return 4;
    case DDPCAPS_4BIT: return 16;
    case DDPCAPS_8BIT: return 256;
    default: return 0;  // none, or more than one size
  }
}

uint64_t NextPaletteVersion() {
  static uint64_t version = 0;
  return ++version;
}
}  // namespace

HRESULT IDirectDraw7::CreatePalette(DWORD dwFlags, LPPALETTEENTRY lpDDColorArray,
                                    LPDIRECTDRAWPALETTE FAR* lplpDDPalette, IUnknown FAR* pUnkOuter) {
  DirectDrawObject* self = ObjectOf(this);
  if (!lplpDDPalette) return DDERR_INVALIDPARAMS;
  *lplpDDPalette = nullptr;
  if (pUnkOuter) return CLASS_E_NOAGGREGATION;
  constexpr DWORD kKnown = DDPCAPS_4BIT | DDPCAPS_8BITENTRIES | DDPCAPS_8BIT | DDPCAPS_PRIMARYSURFACE |
                           DDPCAPS_PRIMARYSURFACELEFT | DDPCAPS_ALLOW256 | DDPCAPS_VSYNC | DDPCAPS_1BIT | DDPCAPS_2BIT |
                           DDPCAPS_ALPHA;
  const int count = EntryCount(dwFlags);
  if (!lpDDColorArray || (dwFlags & ~kKnown) || count == 0) return DDERR_INVALIDPARAMS;
  // These flags passed the kKnown test, so they get an error of their own, apart from malformed
  // requests.
  if (dwFlags & (DDPCAPS_8BITENTRIES | DDPCAPS_ALPHA | DDPCAPS_PRIMARYSURFACELEFT)) return DDERR_UNSUPPORTED;
  auto* palette = new (std::nothrow) DirectDrawPaletteObject;
  if (!palette) return DDERR_OUTOFMEMORY;
  palette->owner = self;
  palette->count = count;
  // The caller's array must hold count entries: DDPCAPS_4BIT reads 16 of them.
  std::memcpy(palette->entries.data(), lpDDColorArray, sizeof(PALETTEENTRY) * count);
  palette->version = NextPaletteVersion();
  self->AddRef();
  *lplpDDPalette = palette;
  return DD_OK;
}

ULONG IDirectDrawPalette::AddRef() { return ++ObjectOf(this)->refs; }

ULONG IDirectDrawPalette::Release() {
  DirectDrawPaletteObject* self = ObjectOf(this);
  if (--self->refs > 0) return self->refs;
  // Read before the delete, because self is gone by the time the reference taken in CreatePalette
  // is given back.
  DirectDrawObject* owner = self->owner;
  delete self;
  owner->Release();
  return 0;
}

HRESULT IDirectDrawPalette::GetEntries(DWORD dwFlags, DWORD dwBase, DWORD dwNumEntries, LPPALETTEENTRY lpEntries) {
  DirectDrawPaletteObject* self = ObjectOf(this);
  const DWORD count = static_cast<DWORD>(self->count);
  // Testing dwBase first keeps the subtraction from wrapping. With 256 entries and a base of 250,
  // 6 entries pass and 7 fail.
  if (dwFlags != 0 || !lpEntries || dwBase >= count || dwNumEntries > count - dwBase) return DDERR_INVALIDPARAMS;
  std::memcpy(lpEntries, self->entries.data() + dwBase, sizeof(PALETTEENTRY) * dwNumEntries);
  return DD_OK;
}

HRESULT IDirectDrawPalette::SetEntries(DWORD dwFlags, DWORD dwStartingEntry, DWORD dwCount, LPPALETTEENTRY lpEntries) {
  DirectDrawPaletteObject* self = ObjectOf(this);
  const DWORD count = static_cast<DWORD>(self->count);
  if (dwFlags != 0 || !lpEntries || dwStartingEntry >= count || dwCount > count - dwStartingEntry)
    return DDERR_INVALIDPARAMS;
  std::memcpy(self->entries.data() + dwStartingEntry, lpEntries, sizeof(PALETTEENTRY) * dwCount);
  self->version = NextPaletteVersion();
  // Colour matches found against the old entries no longer hold.
  self->matches.Clear();
  return DD_OK;
}
