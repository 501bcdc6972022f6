// The six loaders that move pictures into DirectDraw objects.
#include "display/bitmap_loader.h"

#include <cstring>

namespace {
// A bitmap by name: a resource of the executable first, else a BMP file of that path;
// both as a DIB section that keeps its own colours. A resource number is no path: when
// its resource is missing, the load fails.
HBITMAP LoadBitmapHandle(LPCSTR name, int width, int height) {
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, width, height, LR_CREATEDIBSECTION));
  if (!bitmap && !IS_INTRESOURCE(name))
    bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, name, IMAGE_BITMAP, width, height, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
  return bitmap;
}

// The number of colour-table entries a header announces: 0 for an unacceptable header
// or more than 8 bits per pixel; never more than the 256 a palette holds.
DWORD ColorCount(const BITMAPINFOHEADER& header, bool acceptable) {
  if (!acceptable || header.biBitCount > 8) return 0;
  const DWORD count = header.biClrUsed != 0 ? header.biClrUsed : (1u << header.biBitCount);
  return count < 256 ? count : 256;
}

// The default colours: the 3-3-2 colour cube.
void FillColorCube(PALETTEENTRY entries[256]) {
  for (int i = 0; i < 256; ++i) {
    entries[i].peRed = static_cast<BYTE>(((i >> 5) & 7) * 255 / 7);
    entries[i].peGreen = static_cast<BYTE>(((i >> 2) & 7) * 255 / 7);
    entries[i].peBlue = static_cast<BYTE>((i & 3) * 255 / 3);
    entries[i].peFlags = 0;
  }
}

// Colours of a bitmap resource: its info header, then the colour table biSize bytes
// after its start. Only entries that lie inside the resource are taken.
void TakeResourceColors(HRSRC resource, PALETTEENTRY entries[256]) {
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
  if (!data) {
    OutputDebugStringA("lock resource failed\n");
    return;
  }
  const DWORD size = SizeofResource(nullptr, resource);
  if (size < sizeof(BITMAPINFOHEADER)) return;
  BITMAPINFOHEADER header;
  std::memcpy(&header, data, sizeof header);
  DWORD count = ColorCount(header, header.biSize >= 40);
  if (header.biSize >= size) return;
  const DWORD fits = (size - header.biSize) / sizeof(RGBQUAD);
  if (count > fits) count = fits;
  for (DWORD i = 0; i < count; ++i) {
    RGBQUAD color;
    std::memcpy(&color, data + header.biSize + i * sizeof(RGBQUAD), sizeof color);
    entries[i].peRed = color.rgbRed;
    entries[i].peGreen = color.rgbGreen;
    entries[i].peBlue = color.rgbBlue;
    entries[i].peFlags = 0;
  }
}

// Colours of a BMP file: the 1024 bytes after the two headers go straight into the
// entries; only a 40-byte header's colours are turned from blue, green, red into red,
// green, blue.
void TakeFileColors(HFILE file, PALETTEENTRY entries[256]) {
  BITMAPFILEHEADER fileHeader = {};
  BITMAPINFOHEADER header = {};
  _lread(file, &fileHeader, sizeof fileHeader);
  _lread(file, &header, sizeof header);
  _lread(file, entries, 256 * sizeof(PALETTEENTRY));
  _lclose(file);
  const DWORD count = ColorCount(header, header.biSize == 40);
  for (DWORD i = 0; i < count; ++i) {
    const BYTE first = entries[i].peRed;
    entries[i].peRed = entries[i].peBlue;
    entries[i].peBlue = first;
  }
}
}  // namespace

IDirectDrawSurface7* LoadBitmapSurface(IDirectDraw7* display, LPCSTR name, int width, int height) {
  HBITMAP bitmap = LoadBitmapHandle(name, width, height);
  if (!bitmap) return nullptr;
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.dwWidth = static_cast<DWORD>(info.bmWidth);
  desc.dwHeight = static_cast<DWORD>(info.bmHeight);
  IDirectDrawSurface7* surface = nullptr;
  if (!display || display->CreateSurface(&desc, &surface, nullptr) != DD_OK) {
    DeleteObject(bitmap);
    return nullptr;
  }
  CopyBitmapToSurface(surface, bitmap, 0, 0, 0, 0);
  DeleteObject(bitmap);
  return surface;
}

HRESULT ReloadBitmap(IDirectDrawSurface7* surface, LPCSTR name) {
  HBITMAP bitmap = LoadBitmapHandle(name, 0, 0);
  if (!bitmap) {
    OutputDebugStringA("handle is null\n");
    return E_FAIL;
  }
  const HRESULT hr = CopyBitmapToSurface(surface, bitmap, 0, 0, 0, 0);
  if (hr != 0) OutputDebugStringA("ddcopybitmap failed\n");
  DeleteObject(bitmap);
  return hr;
}

HRESULT CopyBitmapToSurface(IDirectDrawSurface7* surface, HBITMAP bitmap, int x, int y, int width, int height) {
  if (!bitmap || !surface) return E_FAIL;
  surface->Restore();
  HDC memory = CreateCompatibleDC(nullptr);
  if (!memory) OutputDebugStringA("createcompatible dc failed\n");
  SelectObject(memory, bitmap);
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  const int sourceWidth = width != 0 ? width : info.bmWidth;
  const int sourceHeight = height != 0 ? height : info.bmHeight;
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
  surface->GetSurfaceDesc(&desc);
  HDC target = nullptr;
  const HRESULT hr = surface->GetDC(&target);
  if (hr == DD_OK) {
    StretchBlt(target, 0, 0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight), memory, x, y, sourceWidth,
               sourceHeight, SRCCOPY);
    surface->ReleaseDC(target);
  }
  DeleteDC(memory);
  return hr;
}

IDirectDrawPalette* LoadPalette(IDirectDraw7* display, LPCSTR name) {
  PALETTEENTRY entries[256];
  FillColorCube(entries);
  if (name) {
    HRSRC resource = FindResourceA(nullptr, name, RT_BITMAP);
    if (resource) {
      TakeResourceColors(resource, entries);
    } else {
      const HFILE file = _lopen(name, OF_READ);
      if (file != HFILE_ERROR) TakeFileColors(file, entries);
    }
  }
  IDirectDrawPalette* palette = nullptr;
  if (!display || display->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr) != DD_OK) return nullptr;
  return palette;
}

DWORD MatchColor(IDirectDrawSurface7* surface, COLORREF color) {
  DWORD result = CLR_INVALID;
  COLORREF remembered = CLR_INVALID;
  bool haveRemembered = false;
  HDC dc = nullptr;
  if (!surface) return result;
  if (color != CLR_INVALID && surface->GetDC(&dc) == DD_OK) {
    remembered = GetPixel(dc, 0, 0);
    haveRemembered = true;
    SetPixel(dc, 0, 0, color);
    surface->ReleaseDC(dc);
  }
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  HRESULT hr;
  while ((hr = surface->Lock(nullptr, &desc, 0, nullptr)) == DDERR_WASSTILLDRAWING) {
  }
  if (hr == DD_OK) {
    DWORD word;
    std::memcpy(&word, desc.lpSurface, sizeof word);
    result = word;
    if (desc.ddpfPixelFormat.dwRGBBitCount < 32) result &= (1u << desc.ddpfPixelFormat.dwRGBBitCount) - 1;
    surface->Unlock(nullptr);
  }
  if (haveRemembered && surface->GetDC(&dc) == DD_OK) {
    SetPixel(dc, 0, 0, remembered);
    surface->ReleaseDC(dc);
  }
  return result;
}

HRESULT SetSourceColorKey(IDirectDrawSurface7* surface, COLORREF color) {
  // A sprite whose load failed has no surface to key.
  if (!surface) return E_FAIL;
  const DWORD value = MatchColor(surface, color);
  DDCOLORKEY key;
  key.dwColorSpaceLowValue = value;
  key.dwColorSpaceHighValue = value;
  return surface->SetColorKey(DDCKEY_SRCBLT, &key);
}
