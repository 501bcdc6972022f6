// LoadPalette: any bytes as the BMP file whose colour table becomes the screen
// palette, and as a bitmap resource of the executable.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>
#include <ddraw.h>

#include "display/bitmap_loader.h"
#include "fuzz/driver/fuzz_display.h"
#include "platform/kernel/resource_file.h"

namespace {
void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A resource file of one bitmap, id 1, holding the bytes.
std::vector<uint8_t> AsResource(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out(32, 0);
  out[4] = 32;  // the leading empty entry
  out[8] = out[9] = 0xFF;
  out[12] = out[13] = 0xFF;
  Put(out, static_cast<uint32_t>(size), 4);
  Put(out, 32, 4);
  Put(out, 0xFFFF, 2);
  Put(out, 2, 2);  // RT_BITMAP
  Put(out, 0xFFFF, 2);
  Put(out, 1, 2);
  Put(out, 0, 4);
  Put(out, 0x1030, 2);
  Put(out, 0x0409, 2);
  Put(out, 0, 4);  // Version
  Put(out, 0, 4);  // Characteristics
  out.insert(out.end(), data, data + size);
  while (out.size() % 4) out.push_back(0);
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int file = memfd_create("palette", 0);
  if (file < 0) __builtin_trap();
  if (ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != static_cast<ssize_t>(size)) __builtin_trap();
  const std::string path = "/proc/self/fd/" + std::to_string(file);
  if (IDirectDrawPalette* palette = LoadPalette(FuzzDisplay(), path.c_str())) palette->Release();

  const std::vector<uint8_t> resources = AsResource(data, size);
  if (SetExecutableResources(resources.data(), resources.size())) {
    if (IDirectDrawPalette* palette = LoadPalette(FuzzDisplay(), MAKEINTRESOURCE(1))) palette->Release();
  }
  RestoreEmbeddedResources();
  return 0;
}
