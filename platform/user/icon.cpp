// Icons and cursors: LoadIconA decodes an icon group's image from the resources;
// the arrow cursor is the host's own pointer, shown or hidden by SetCursor.
#include "platform/user/icon.h"

#include <cstring>
#include <map>
#include <memory>

#include "platform/host/host.h"
#include "platform/kernel/resource_file.h"

namespace {
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Dword(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

struct CursorObject {};
CursorObject gArrow;
HCURSOR gCurrentCursor = reinterpret_cast<HCURSOR>(&gArrow);

// The icons decoded from one module's resources, which they live as long as: when the
// resources are replaced, the icons made from the old ones go with them.
struct ModuleIcons {
  unsigned generation = 0;
  std::map<const ResourceEntry*, std::unique_ptr<HICON__>> icons;
};

std::map<HINSTANCE, ModuleIcons>& IconCache() {
  static std::map<HINSTANCE, ModuleIcons> cache;
  return cache;
}

std::map<const ResourceEntry*, std::unique_ptr<HICON__>>& IconsOf(HINSTANCE module) {
  ModuleIcons& cached = IconCache()[module];
  if (cached.generation != module->generation) {
    cached.icons.clear();
    cached.generation = module->generation;
  }
  return cached.icons;
}
}  // namespace

bool DecodeIconImage(const uint8_t* data, size_t size, HICON__& icon) {
  if (!data || size < 40 || Dword(data) < 40 || Dword(data) > size) return false;
  const int32_t width = static_cast<int32_t>(Dword(data + 4));
  const int32_t doubleHeight = static_cast<int32_t>(Dword(data + 8));
  const uint16_t bits = Word(data + 14);
  const uint32_t compression = Dword(data + 16);
  uint32_t colours = Dword(data + 32);
  if (width <= 0 || width > 256 || doubleHeight <= 0 || doubleHeight > 512 || doubleHeight % 2 != 0) return false;
  if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) return false;
  const int height = doubleHeight / 2;
  if (bits > 8) colours = 0;
  else if (colours == 0) colours = 1u << bits;
  if (colours > 256) return false;
  const size_t tableAt = Dword(data);
  const size_t colourStride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  const size_t pixelsAt = tableAt + 4 * static_cast<size_t>(colours);
  const size_t maskAt = pixelsAt + colourStride * height;
  if (maskAt + maskStride * height > size) return false;

  icon.width = width;
  icon.height = height;
  icon.argb.assign(static_cast<size_t>(width) * height, 0);
  for (int row = 0; row < height; ++row) {
    const uint8_t* line = data + pixelsAt + colourStride * (height - 1 - row);  // rows are stored bottom-up
    const uint8_t* mask = data + maskAt + maskStride * (height - 1 - row);
    for (int x = 0; x < width; ++x) {
      uint32_t rgb = 0, alpha = 0xFF;
      if (bits <= 8) {
        const size_t bit = static_cast<size_t>(x) * bits;
        const unsigned index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index >= colours) return false;
        const uint8_t* q = data + tableAt + 4 * index;
        rgb = (q[2] << 16) | (q[1] << 8) | q[0];
      } else {
        const uint8_t* q = line + static_cast<size_t>(x) * (bits / 8);
        rgb = (q[2] << 16) | (q[1] << 8) | q[0];
        if (bits == 32) alpha = q[3];
      }
      if ((mask[x / 8] >> (7 - x % 8)) & 1) alpha = 0;
      icon.argb[static_cast<size_t>(row) * width + x] = (alpha << 24) | rgb;
    }
  }
  return true;
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  // Each icon is decoded once and shared, as icons from resources are.
  if (!hInstance) return nullptr;  // the system's own icons are not provided
  const ResourceEntry* group = FindResourceEntry(hInstance, lpIconName, RT_GROUP_ICON);
  if (!group || group->size < 6 || Word(group->data + 2) != 1) return nullptr;
  auto& icons = IconsOf(hInstance);
  auto found = icons.find(group);
  if (found != icons.end()) return found->second.get();
  const unsigned count = Word(group->data + 4);
  if (6 + 14ull * count > group->size) return nullptr;
  // The image nearest to 32 x 32, the size of a window icon.
  int best = -1, bestDistance = 1 << 30;
  for (unsigned i = 0; i < count; ++i) {
    const uint8_t* entry = group->data + 6 + 14 * i;
    const int size = entry[0] ? entry[0] : 256;
    const int distance = size > 32 ? size - 32 : 2 * (32 - size);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  if (best < 0) return nullptr;
  const uint16_t imageId = Word(group->data + 6 + 14 * best + 12);
  const ResourceEntry* image = FindResourceEntry(hInstance, MAKEINTRESOURCEA(imageId), RT_ICON);
  auto icon = std::make_unique<HICON__>();
  if (!image || !DecodeIconImage(image->data, image->size, *icon)) return nullptr;
  return (icons[group] = std::move(icon)).get();
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  // Only the system's arrow exists; the program has no cursors of its own.
  if (hInstance || !IS_INTRESOURCE(lpCursorName) || LOWORD(lpCursorName) != LOWORD(IDC_ARROW)) return nullptr;
  return reinterpret_cast<HCURSOR>(&gArrow);
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
  HCURSOR previous = gCurrentCursor;
  gCurrentCursor = hCursor;
  HostSetCursorVisible(hCursor != nullptr);
  return previous;
}
