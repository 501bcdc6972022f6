/*
 * Turns a snapshot's palette indices into opaque colours and checks them, pixel for pixel, against
 * what the screen should show. The snapshot is converted first, and both checks then read only the
 * resulting picture. A bitmap is decoded straight from the program's resources, while the panel's
 * texts are drawn afresh with GDI on a temporary surface. Either check ends at the first pixel
 * that differs.
 */
#include "tests/gameplay/screen_picture.h"

#include <cstring>

#include <windows.h>
#include <ddraw.h>

#include "tests/support/offscreen_surface.h"

ScreenPicture ScreenPicture::From(const FrameSnapshot& snapshot) {
  ScreenPicture s;
  s.picture.width = 800;
  s.picture.height = 600;
  for (uint8_t index : snapshot.pixels) {
    // The palette holds three bytes an entry, so index 2 starts at byte 6.
    const uint8_t* rgb = &snapshot.palette[index * 3u];
    s.picture.argb.push_back(0xFF000000u | rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
  }
  return s;
}

bool ScreenPicture::Shows(int bitmapId, int x, int y) const {
  // The bitmap's own pixels through its own colour table: the screen palette is that
  // table, so every colour lands on itself.
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(bitmapId), RT_BITMAP);
  if (!found || picture.argb.size() != 800u * 600) return false;
  const auto* dib = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
  BITMAPINFOHEADER header;
  std::memcpy(&header, dib, sizeof header);
  // A bitmap resource has no file header, so the colour table follows the info header directly.
  // The pixels are looked for behind a full table of 256 four-byte entries, which fits only 8-bit
  // bitmaps that store all of them.
  const auto* table = dib + header.biSize;
  const uint8_t* bits = table + 256 * 4;
  // Rows are padded to a multiple of four bytes: a width of 301 takes 304.
  const int stride = (header.biWidth + 3) & ~3;
  for (int row = 0; row < header.biHeight; ++row) {
    // Rows are stored bottom up, so the top row on the screen is the last one in the data.
    const uint8_t* line = bits + static_cast<size_t>(header.biHeight - 1 - row) * stride;
    for (int col = 0; col < header.biWidth; ++col) {
      // A table entry stores blue first, then green and red.
      const uint8_t* q = table + line[col] * 4;
      const uint32_t colour = 0xFF000000u | q[2] << 16 | q[1] << 8 | q[0];
      if (picture.At(x + col, y + row) != colour) return false;
    }
  }
  return true;
}

bool ScreenPicture::ShowsPanel(const std::string& name, const std::string& levelLine,
                               const std::string& hitsLine) const {
  IDirectDraw7* display = nullptr;
  if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&display), IID_IDirectDraw7, nullptr))) return false;
  display->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  bool same = false;
  if (IDirectDrawSurface7* surface = MakeOffscreenSurface(display, 800, 600)) {
    // A fresh surface is black (index 0); the texts go on in white.
    HDC dc = nullptr;
    if (SUCCEEDED(surface->GetDC(&dc))) {
      SetTextColor(dc, RGB(255, 255, 255));
      SetBkMode(dc, TRANSPARENT);
      const struct {
        int x, y;
        const std::string& text;
      } lines[] = {{10, 505, name}, {20, 518, levelLine}, {10, 545, "BOSS"}, {20, 558, hitsLine}};
      for (const auto& line : lines)
        ExtTextOutA(dc, line.x, line.y, 0, nullptr, line.text.c_str(), static_cast<UINT>(line.text.size()), nullptr);
      // The device context has to go back before the surface can be locked.
      surface->ReleaseDC(dc);
    }
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    if (SUCCEEDED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) {
      // Set only once the surface can be read, so a failure in any earlier step gives false.
      same = true;
      const auto* bytes = static_cast<const uint8_t*>(desc.lpSurface);
      for (int y = 500; y < 580 && same; ++y)
        for (int x = 0; x < 800 && same; ++x) {
          // Only black and white occur: the value tells which.
          const uint32_t expected = bytes[y * desc.lPitch + x] ? 0xFFFFFFFFu : 0xFF000000u;
          same = picture.At(x, y) == expected;
        }
      surface->Unlock(nullptr);
    }
    surface->Release();
  }
  display->Release();
  return same;
}
