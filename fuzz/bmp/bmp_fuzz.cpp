// The BMP reader: any bytes as a BMP file and as a bitmap resource's packed DIB, read,
// sampled and scaled; and the same bytes as a file checked as the game checks its
// background, then loaded into a surface through LoadImageA, GDI and DirectDraw, as the
// game loads it. A file the check lets through loads, as an 800 x 600 picture.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include <windows.h>
#include <ddraw.h>

#include "display/background_check.h"
#include "display/bitmap_loader.h"
#include "fuzz/driver/fuzz_display.h"
#include "platform/gdi/bitmap_file.h"
#include "platform/gdi/gdi_object.h"

namespace {
// Every pixel's colour through GDI, so a read past the pixels would show; and a
// smaller copy of the picture.
void Sample(DibImage& image) {
  const DibImage smaller = ScaleDib(image, 1 + image.width / 3, 1 + image.height / 2);
  volatile COLORREF sink = smaller.bits.empty() ? 0 : smaller.bits.back();
  HBITMAP bitmap = GdiCreateBitmap(std::move(image));
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) sink = sink + GetPixel(dc, x, y);
  DeleteDC(dc);
  DeleteObject(bitmap);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DibImage image;
  if (ReadBitmapFile(std::vector<uint8_t>(data, data + size), image)) Sample(image);
  if (ReadPackedDib(data, size, image)) Sample(image);

  static const int file = memfd_create("bmp", 0);
  if (file < 0) __builtin_trap();
  if (ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != static_cast<ssize_t>(size)) __builtin_trap();
  const std::string path = "/proc/self/fd/" + std::to_string(file);
  char problem[96];
  const bool drawable = !FindBackgroundProblem(path.c_str(), problem, sizeof problem);
  IDirectDrawSurface7* surface = LoadBitmapSurface(FuzzDisplay(), path.c_str(), 0, 0);
  // What the check lets through every system's loader can draw, so it must load here too.
  if (drawable && !surface) __builtin_trap();
  if (surface) {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    if (drawable && (surface->GetSurfaceDesc(&desc) != DD_OK || desc.dwWidth != 800 || desc.dwHeight != 600))
      __builtin_trap();
    SetSourceColorKey(surface, RGB(0, 0, 0));
    ReloadBitmap(surface, path.c_str());
    surface->Release();
  }
  return 0;
}
