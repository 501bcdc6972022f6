// LoadImageA for bitmaps: a bitmap resource of a module, or a BMP file, as a DIB
// section that keeps its own depth and colour table, scaled when a size is asked for.
#include <fcntl.h>

#include <utility>
#include <vector>

#include "platform/gdi/gdi_object.h"
#include "platform/kernel/regular_file.h"
#include "platform/kernel/resource_file.h"

namespace {
// A BMP file larger than the largest accepted picture with its headers is not read.
constexpr int64_t kMaxBitmapFileBytes = static_cast<int64_t>(kMaxBitmapBytes + (1 << 16));

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
  int64_t size = 0;
  // The kernel's file calls read the descriptor it opens.
  const HFILE file = OpenRegularFile(path, O_RDONLY, kMaxBitmapFileBytes, &size);
  if (file < 0) return false;
  bytes.resize(static_cast<size_t>(size));
  const bool whole = _lread(file, bytes.data(), static_cast<UINT>(size)) == static_cast<UINT>(size);
  _lclose(file);
  return whole;
}

HANDLE LoadBitmapImage(HINSTANCE hInst, LPCSTR name, int cx, int cy, UINT fuLoad) {
  if (!name || cx < 0 || cy < 0) return nullptr;
  DibImage image;
  if (fuLoad & LR_LOADFROMFILE) {
    std::vector<uint8_t> bytes;
    if (IS_INTRESOURCE(name) || !ReadWholeFile(name, bytes) || !ReadBitmapFile(std::move(bytes), image)) return nullptr;
  } else {
    // A null instance asks for the system's own bitmaps, of which there are none here.
    if (!hInst) return nullptr;
    const ResourceEntry* entry = FindResourceEntry(hInst, name, RT_BITMAP);
    if (!entry || !ReadPackedDib(entry->data, entry->size, image)) return nullptr;
  }
  const int width = cx ? cx : image.width;
  const int height = cy ? cy : image.height;
  if (width != image.width || height != image.height) {
    image = ScaleDib(image, width, height);
    if (image.bits.empty()) return nullptr;
  }
  return GdiCreateBitmap(std::move(image));
}
}  // namespace

HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  if (type == IMAGE_BITMAP) return LoadBitmapImage(hInst, name, cx, cy, fuLoad);
  return nullptr;
}
