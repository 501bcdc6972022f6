// DirectDraw surfaces: creation (plain off-screen surfaces and the primary flip chain),
// references, description, colour keys, palettes, locking, device contexts, loss and
// restoring.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/ddraw/ddraw_object.h"
#include "platform/gdi/gdi_object.h"
#include "platform/kernel/unsupported.h"

namespace {
// Makes surfaces of 8-bit pixels, singly or as a primary with one to three back buffers, and
// registers each with its display object until its last reference goes. A front holds a reference
// on its back buffers, while a back buffer points to its front without holding one. Programs reach
// the pixels through Lock or through a device context from GetDC, and writable access renews the
// surface's stamp through Touch. A lost surface refuses both, as well as key and palette calls,
// until Restore on the surface or on its chain's front clears the flag.
constexpr int kMaxSurfaceSide = 16384;
constexpr DWORD kMaxBackBuffers = 3;

// Returns null when either allocation fails, before the owner has been touched, so a failure
// leaves nothing to undo there. On success the surface holds a reference on the owner, which
// DestroySurface gives back.
DirectDrawSurfaceObject* NewSurface(DirectDrawObject& owner, int width, int height, DWORD caps) {
  auto* surface = new (std::nothrow) DirectDrawSurfaceObject;
  if (!surface) return nullptr;
  // Rows start on 4-byte boundaries, as display memory's do.
  const LONG pitch = (width + 3) & ~3;
  // A width of 5 gives a pitch of 8, with 3 padding bytes in each row; 640 stays 640. The trailing
  // parentheses zero the pixels, so a new surface is filled with index 0.
  surface->memory.bytes.reset(new (std::nothrow) uint8_t[static_cast<size_t>(pitch) * height]());
  if (!surface->memory.bytes) {
    delete surface;
    return nullptr;
  }
  surface->owner = &owner;
  surface->caps = caps;
  surface->width = width;
  surface->height = height;
  surface->pitch = pitch;
  // Remembers the display mode the surface was made in; Restore refuses when the owner's serial
  // differs.
  surface->modeSerial = owner.modeSerial;
  surface->memory.stamp = NextSurfaceStamp();
  owner.AddRef();
  owner.surfaces.push_back(surface);
  return surface;
}

// Frees a surface that nothing refers to any more, then lets go of its display object.
void DestroySurface(DirectDrawSurfaceObject* surface) {
  // Kept in a local because the surface is deleted before the owner's reference is dropped, and
  // the list edits below need the owner alive.
  DirectDrawObject* owner = surface->owner;
  if (surface->dc) GdiDestroySurfaceDC(surface->dc);
  if (surface->palette) surface->palette->Release();
  // A back buffer freed while its front lives must leave the chain, or the front would keep a
  // dangling pointer.
  if (surface->front) {
    auto& chain = surface->front->backBuffers;
    chain.erase(std::remove(chain.begin(), chain.end(), surface), chain.end());
  }
  auto& list = owner->surfaces;
  list.erase(std::remove(list.begin(), list.end(), surface), list.end());
  // Lets CreateSurface make a new primary, and keeps Touch and EffectivePalette from following a
  // freed one.
  if (owner->primary == surface) owner->primary = nullptr;
  delete surface;
  owner->Release();
}

// Accepts exactly one kind of key, with or without DDCKEY_COLORSPACE. Two kinds joined equal none
// of the four values and fail. The output is written even when the answer is false.
bool ValidKeyFlags(DWORD flags, DWORD& which) {
  which = flags & ~static_cast<DWORD>(DDCKEY_COLORSPACE);
  return which == DDCKEY_SRCBLT || which == DDCKEY_DESTBLT || which == DDCKEY_SRCOVERLAY || which == DDCKEY_DESTOVERLAY;
}

// The game keys its sprites with one colour each, through SetColorKey: the source key
// of a blit is one value, never a range, and there is no destination key.
HRESULT UnsupportedKey(DWORD flags, DWORD which) {
  if (which == DDCKEY_DESTBLT) return Unsupported("a destination colour key", DDERR_UNSUPPORTED);
  if (flags & DDCKEY_COLORSPACE) return Unsupported("a colour key range", DDERR_UNSUPPORTED);
  return DD_OK;
}

}  // namespace

// One counter serves all surfaces, so each write gets a stamp higher than any before it, whichever
// surface it is on. The first is 1.
uint64_t NextSurfaceStamp() {
  static uint64_t stamp = 0;
  return ++stamp;
}

// Renews the stamp after or ahead of drawing. The start time is recorded only while it is 0, so
// later drawing does not move it. The test that a primary exists matters: without it, an
// off-screen surface, whose front is null, would match a null primary.
void DirectDrawSurfaceObject::Touch() {
  memory.stamp = NextSurfaceStamp();
  // The first drawing into the primary chain after a new picture starts the next one.
  if (owner && owner->primary && owner->drawStartCount == 0 && (owner->primary == this || owner->primary == front))
    owner->drawStartCount = HostClockCount();
}

// Looks for a palette on the surface itself, then on its front, then on the display's primary, so
// an off-screen surface without one uses the primary's colours. On null, SurfacePixels falls back
// to the default display palette.
const DirectDrawPaletteObject* DirectDrawSurfaceObject::EffectivePalette() const {
  if (palette) return palette;
  if (front && front->palette) return front->palette;
  if (owner && owner->primary && owner->primary->palette) return owner->primary->palette;
  return nullptr;
}

// Overwrites the whole structure, so callers must check its dwSize beforehand. The pixel pointer
// stays null here; Lock fills it in afterwards.
void DescribeSurface(const DirectDrawSurfaceObject& surface, DDSURFACEDESC2& desc) {
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc.dwWidth = static_cast<DWORD>(surface.width);
  desc.dwHeight = static_cast<DWORD>(surface.height);
  desc.lPitch = surface.pitch;
  if (!surface.backBuffers.empty()) {
    desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = static_cast<DWORD>(surface.backBuffers.size());
  }
  if (surface.hasSourceKey) {
    desc.dwFlags |= DDSD_CKSRCBLT;
    desc.ddckCKSrcBlt = surface.sourceKey;
  }
  DescribePixelFormat(desc.ddpfPixelFormat);
  desc.ddsCaps.dwCaps = surface.caps;
}

HRESULT IDirectDraw7::CreateSurface(LPDDSURFACEDESC2 lpDDSurfaceDesc2, LPDIRECTDRAWSURFACE7 FAR* lplpDDSurface,
                                    IUnknown FAR* pUnkOuter) {
  DirectDrawObject* self = ObjectOf(this);
  if (!lplpDDSurface) return DDERR_INVALIDPARAMS;
  *lplpDDSurface = nullptr;
  if (pUnkOuter) return CLASS_E_NOAGGREGATION;
  if (!lpDDSurfaceDesc2 || lpDDSurfaceDesc2->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
  const DDSURFACEDESC2& desc = *lpDDSurfaceDesc2;
  // Without DDSD_CAPS the caps field is ignored and a plain off-screen surface is assumed.
  const DWORD caps = (desc.dwFlags & DDSD_CAPS) ? desc.ddsCaps.dwCaps : DDSCAPS_OFFSCREENPLAIN;

  if (desc.dwFlags & (DDSD_LPSURFACE | DDSD_PITCH | DDSD_LINEARSIZE)) return DDERR_UNSUPPORTED;
  if ((caps & DDSCAPS_SYSTEMMEMORY) && (caps & DDSCAPS_VIDEOMEMORY)) return DDERR_INVALIDCAPS;
  constexpr DWORD kUnsupportedCaps = DDSCAPS_ALPHA | DDSCAPS_OVERLAY | DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE |
                                     DDSCAPS_ZBUFFER | DDSCAPS_MIPMAP | DDSCAPS_MODEX | DDSCAPS_VIDEOPORT |
                                     DDSCAPS_LIVEVIDEO | DDSCAPS_HWCODEC | DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER |
                                     DDSCAPS_VISIBLE | DDSCAPS_PALETTE;
  if (caps & kUnsupportedCaps) return DDERR_INVALIDCAPS;
  if (desc.dwFlags & (DDSD_CKSRCBLT | DDSD_CKDESTBLT))
    return Unsupported("a colour key given to CreateSurface (SetColorKey sets one)", DDERR_UNSUPPORTED);
  if (desc.dwFlags & DDSD_PIXELFORMAT) {
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    // Only the display's own format: 8-bit palette indices.
    if (format.dwSize != sizeof(DDPIXELFORMAT) || !(format.dwFlags & DDPF_PALETTEINDEXED8) || format.dwRGBBitCount != 8)
      return DDERR_INVALIDPIXELFORMAT;
  }
  // The pixels come from the same allocation either way; this choice only sets the caps that the
  // surface reports.
  const DWORD placement =
      (caps & DDSCAPS_VIDEOMEMORY) ? (DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM) : DDSCAPS_SYSTEMMEMORY;

  DirectDrawSurfaceObject* made = nullptr;
  if (caps & DDSCAPS_PRIMARYSURFACE) {
    if (!self->cooperativeFlags) return DDERR_NOCOOPERATIVELEVELSET;
    if (self->primary) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    // The primary has the display mode's size; it is not asked for.
    if (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
    const bool flip = (caps & DDSCAPS_FLIP) != 0;
    const bool wantsBackBuffers = (desc.dwFlags & DDSD_BACKBUFFERCOUNT) != 0;
    // DDSCAPS_FLIP and a back buffer count must come together, and a flip chain must also be
    // DDSCAPS_COMPLEX. A count without DDSCAPS_FLIP is refused, as is the reverse.
    if (flip != wantsBackBuffers || (flip && !(caps & DDSCAPS_COMPLEX))) return DDERR_INVALIDCAPS;
    if (flip && (desc.dwBackBufferCount < 1 || desc.dwBackBufferCount > kMaxBackBuffers)) return DDERR_INVALIDPARAMS;
    if (flip && !self->exclusive) return DDERR_NOEXCLUSIVEMODE;
    const DWORD chainCaps = flip ? (DDSCAPS_FLIP | DDSCAPS_COMPLEX) : 0;
    made =
        NewSurface(*self, self->modeWidth, self->modeHeight,
                   DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE | placement | chainCaps | (flip ? DDSCAPS_FRONTBUFFER : 0));
    if (!made) return DDERR_OUTOFMEMORY;
    // Only the first back buffer carries DDSCAPS_BACKBUFFER. With a count of 2, asking the front
    // for that cap finds the first one, and asking the first one finds nothing.
    for (DWORD i = 0; flip && i < desc.dwBackBufferCount; ++i) {
      DirectDrawSurfaceObject* back = NewSurface(*self, self->modeWidth, self->modeHeight,
                                                 (i == 0 ? DDSCAPS_BACKBUFFER : 0) | placement | chainCaps);
      if (!back) {
        // Takes the back buffers already linked down with the front. The owner's primary is set
        // only after the loop, so it never names a half-built chain.
        made->Release();
        return DDERR_OUTOFMEMORY;
      }
      back->front = made;
      made->backBuffers.push_back(back);
    }
    self->primary = made;
  } else {
    if (caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX)) return DDERR_INVALIDCAPS;
    if (desc.dwFlags & DDSD_BACKBUFFERCOUNT) return DDERR_INVALIDPARAMS;
    if (!(desc.dwFlags & DDSD_WIDTH) || !(desc.dwFlags & DDSD_HEIGHT) || desc.dwWidth == 0 || desc.dwHeight == 0)
      return DDERR_INVALIDPARAMS;
    if (desc.dwWidth > static_cast<DWORD>(kMaxSurfaceSide)) return DDERR_TOOBIGWIDTH;
    if (desc.dwHeight > static_cast<DWORD>(kMaxSurfaceSide)) return DDERR_TOOBIGHEIGHT;
    made = NewSurface(*self, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight),
                      DDSCAPS_OFFSCREENPLAIN | placement | (caps & (DDSCAPS_OWNDC | DDSCAPS_WRITEONLY)));
    if (!made) return DDERR_OUTOFMEMORY;
  }
  *lplpDDSurface = made;
  return DD_OK;
}

ULONG IDirectDrawSurface7::AddRef() { return ++ObjectOf(this)->refs; }

ULONG IDirectDrawSurface7::Release() {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  if (--self->refs > 0) return self->refs;
  // The front of a chain takes its back buffers with it; one the program still holds
  // lives on by itself.
  std::vector<DirectDrawSurfaceObject*> backs;
  // Emptying the member and clearing each front keeps a back buffer freed in this loop from
  // editing the list being walked, and one that lives on from pointing to a freed front.
  backs.swap(self->backBuffers);
  for (DirectDrawSurfaceObject* back : backs) {
    back->front = nullptr;
    back->Release();
  }
  DestroySurface(self);
  return 0;
}

HRESULT IDirectDrawSurface7::GetAttachedSurface(LPDDSCAPS2 lpDDSCaps, LPDIRECTDRAWSURFACE7 FAR* lplpDDAttachedSurface) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  if (!lpDDSCaps || !lplpDDAttachedSurface) return DDERR_INVALIDPARAMS;
  *lplpDDAttachedSurface = nullptr;
  // In a chain each surface has the next one attached, the last one the front.
  DirectDrawSurfaceObject* next = nullptr;
  if (!self->backBuffers.empty()) {
    next = self->backBuffers.front();
  } else if (self->front) {
    auto& chain = self->front->backBuffers;
    // The step past the result relies on a surface with a front being in that front's list.
    // CreateSurface sets both, and Release and DestroySurface undo both.
    auto it = std::find(chain.begin(), chain.end(), self);
    next = (it + 1 != chain.end()) ? *(it + 1) : self->front;
  }
  // All the requested caps must be present, so a request of 0 matches whatever surface comes next.
  if (!next || next == self || (next->caps & lpDDSCaps->dwCaps) != lpDDSCaps->dwCaps) return DDERR_NOTFOUND;
  // The caller gets a reference of its own and must release it.
  next->AddRef();
  *lplpDDAttachedSurface = next;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::GetSurfaceDesc(LPDDSURFACEDESC2 lpDDSurfaceDesc) {
  if (!lpDDSurfaceDesc || lpDDSurfaceDesc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
  DescribeSurface(*ObjectOf(this), *lpDDSurfaceDesc);
  return DD_OK;
}

HRESULT IDirectDrawSurface7::SetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  DWORD which = 0;
  if (!ValidKeyFlags(dwFlags, which)) return DDERR_INVALIDPARAMS;
  if (which == DDCKEY_SRCOVERLAY || which == DDCKEY_DESTOVERLAY) return DDERR_NOOVERLAYHW;
  if (const HRESULT hr = UnsupportedKey(dwFlags, which); hr != DD_OK) return hr;
  if (self->lost) return DDERR_SURFACELOST;
  // A null key removes the source key. The old value stays stored, but DescribeSurface and
  // GetColorKey look at this flag first. A key given as low 5, high 9 is stored as 5 and 5.
  self->hasSourceKey = lpDDColorKey != nullptr;
  // A single colour key means the low value alone.
  if (lpDDColorKey) self->sourceKey = {lpDDColorKey->dwColorSpaceLowValue, lpDDColorKey->dwColorSpaceLowValue};
  return DD_OK;
}

HRESULT IDirectDrawSurface7::GetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  DWORD which = 0;
  if (!lpDDColorKey || !ValidKeyFlags(dwFlags, which) || (dwFlags & DDCKEY_COLORSPACE)) return DDERR_INVALIDPARAMS;
  if (which == DDCKEY_SRCOVERLAY || which == DDCKEY_DESTOVERLAY) return DDERR_NOOVERLAYHW;
  if (const HRESULT hr = UnsupportedKey(dwFlags, which); hr != DD_OK) return hr;
  if (self->lost) return DDERR_SURFACELOST;
  if (!self->hasSourceKey) return DDERR_NOCOLORKEY;
  *lpDDColorKey = self->sourceKey;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::SetPalette(LPDIRECTDRAWPALETTE lpDDPalette) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  if (self->lost) return DDERR_SURFACELOST;
  DirectDrawPaletteObject* palette = ObjectOf(lpDDPalette);
  // An 8-bit surface shows 256 colours; a smaller palette does not fit it.
  if (palette && palette->count != 256) return DDERR_INVALIDPIXELFORMAT;
  // The new reference comes before the old one goes: if the same palette is set again and only
  // this surface holds it, releasing first would free it. A null palette just detaches the current
  // one.
  if (palette) palette->AddRef();
  if (self->palette) self->palette->Release();
  self->palette = palette;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::GetPalette(LPDIRECTDRAWPALETTE FAR* lplpDDPalette) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  if (!lplpDDPalette) return DDERR_INVALIDPARAMS;
  *lplpDDPalette = nullptr;
  if (self->lost) return DDERR_SURFACELOST;
  if (!self->palette) return DDERR_NOPALETTEATTACHED;
  self->palette->AddRef();
  *lplpDDPalette = self->palette;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::IsLost() { return ObjectOf(this)->lost ? DDERR_SURFACELOST : DD_OK; }

HRESULT IDirectDrawSurface7::Restore() {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  // The back buffers of a chain come back with its front.
  if (self->front) return DDERR_IMPLICITLYCREATED;
  if (!self->lost) return DD_OK;
  DirectDrawObject& owner = *self->owner;
  // The surface stays lost while this fails. On success only the flags change; the pixels are not
  // rewritten here.
  if (self->modeSerial != owner.modeSerial || !owner.Active()) return DDERR_WRONGMODE;
  self->lost = false;
  for (DirectDrawSurfaceObject* back : self->backBuffers) back->lost = false;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::Lock(LPRECT lpDestRect, LPDDSURFACEDESC2 lpDDSurfaceDesc, DWORD dwFlags, HANDLE) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  if (!lpDDSurfaceDesc || lpDDSurfaceDesc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
  if (dwFlags & DDLOCK_EVENT) return DDERR_UNSUPPORTED;
  const RECT whole = {0, 0, self->width, self->height};
  const RECT area = lpDestRect ? *lpDestRect : whole;
  if (!RectInside(area, self->width, self->height)) return DDERR_INVALIDRECT;
  if (self->lost) return DDERR_SURFACELOST;
  if (self->Busy()) return DDERR_SURFACEBUSY;
  DescribeSurface(*self, *lpDDSurfaceDesc);
  lpDDSurfaceDesc->dwFlags |= DDSD_LPSURFACE;
  // Points at the rectangle's top left pixel, one byte to a pixel. The caller steps between rows
  // by lPitch, which belongs to the whole surface, not by the rectangle's width.
  lpDDSurfaceDesc->lpSurface = self->Row(area.top) + area.left;
  self->locked = true;
  self->lockedWhole = lpDestRect == nullptr;
  self->lockRect = area;
  // The stamp is renewed here, before the program writes, and Unlock does not renew it.
  if (!(dwFlags & DDLOCK_READONLY)) self->Touch();
  return DD_OK;
}

// After a whole lock of a 640 by 480 surface, both null and the rectangle 0, 0, 640, 480 are
// accepted. After a partial lock null is refused and the surface stays locked. Loss is not
// checked, so a lost surface can still be unlocked.
HRESULT IDirectDrawSurface7::Unlock(LPRECT lpRect) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  if (!self->locked) return DDERR_NOTLOCKED;
  // The rectangle of the lock, or none when the whole surface was locked.
  if (lpRect ? std::memcmp(lpRect, &self->lockRect, sizeof(RECT)) != 0 : !self->lockedWhole) return DDERR_INVALIDRECT;
  self->locked = false;
  return DD_OK;
}

namespace {
// What the surface's context draws into now: its pixels and the palette that shows them.
void SurfacePixels(void* surface, GdiSurfacePixels& pixels) {
  // The cast must match the pointer that GetDC registers along with this function.
  DirectDrawSurfaceObject& self = *static_cast<DirectDrawSurfaceObject*>(surface);
  pixels.width = self.width;
  pixels.height = self.height;
  pixels.top = self.Row(0);
  pixels.pitch = self.pitch;
  // The colours before any palette is set never change, and neither may what matches them.
  static NearestColorCache defaultMatches;
  const DirectDrawPaletteObject* palette = self.EffectivePalette();
  pixels.entries = palette ? palette->entries.data() : DefaultDisplayPalette().data();
  pixels.count = palette ? palette->count : 256;
  // The cache must come from the same palette as the entries, since SetEntries clears only its own
  // palette's matches.
  pixels.matches = palette ? &palette->matches : &defaultMatches;
}
}  // namespace

HRESULT IDirectDrawSurface7::GetDC(HDC FAR* lphDC) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  if (!lphDC) return DDERR_INVALIDPARAMS;
  *lphDC = nullptr;
  if (self->lost) return DDERR_SURFACELOST;
  if (self->dc) return DDERR_DCALREADYCREATED;
  if (self->locked) return DDERR_SURFACEBUSY;
  // The context gets a bare pointer and no reference, which is why DestroySurface destroys a
  // context still open before it frees the surface.
  HDC dc = GdiCreateSurfaceDC(SurfacePixels, self);
  if (!dc) return DDERR_CANTCREATEDC;
  self->dc = dc;
  self->Touch();
  *lphDC = dc;
  return DD_OK;
}

// Only the handle that GetDC gave out is accepted. Loss is not checked, so a context can be given
// back after the surface is lost.
HRESULT IDirectDrawSurface7::ReleaseDC(HDC hDC) {
  DirectDrawSurfaceObject* self = ObjectOf(this);
  if (!self->dc) return DDERR_NODC;
  if (hDC != self->dc) return DDERR_INVALIDPARAMS;
  GdiDestroySurfaceDC(self->dc);
  self->dc = nullptr;
  // What GDI drew is newer than anything before it.
  self->Touch();
  return DD_OK;
}
