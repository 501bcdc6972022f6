// Moving pictures from the program's resources or from BMP files into DirectDraw
// objects: surfaces, palettes and colour keys.
#pragma once
#include <windows.h>
#include <ddraw.h>

// A new off-screen surface holding the bitmap (a resource of that name, else a BMP file
// of that path), at its own size when width and height are 0, else scaled to them.
// Null when there is no such bitmap or no surface can be made.
IDirectDrawSurface7* LoadBitmapSurface(IDirectDraw7* display, LPCSTR name, int width, int height);

// Draws the bitmap again over the whole of an existing surface.
HRESULT ReloadBitmap(IDirectDrawSurface7* surface, LPCSTR name);

// Stretches the bitmap's rectangle at (x, y) of width by height (0: the bitmap's own)
// over the whole surface, each colour becoming the nearest of the surface's palette.
HRESULT CopyBitmapToSurface(IDirectDrawSurface7* surface, HBITMAP bitmap, int x, int y, int width, int height);

// A 256-colour palette from the bitmap's colour table; the 3-3-2 colour cube where the
// bitmap gives no colours (or no name is given). Null only when no palette can be made.
IDirectDrawPalette* LoadPalette(IDirectDraw7* display, LPCSTR name);

// The raw pixel value the surface uses for a colour, found by letting GDI draw it;
// CLR_INVALID when the surface cannot be locked.
DWORD MatchColor(IDirectDrawSurface7* surface, COLORREF color);

// Makes the pixel value of a colour the surface's source colour key.
HRESULT SetSourceColorKey(IDirectDrawSurface7* surface, COLORREF color);
