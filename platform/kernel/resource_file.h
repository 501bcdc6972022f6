// The compiled resource file (.res) that the build embeds: a parsed, checked index
// of its entries, and the module that owns it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

struct ResourceName {
  bool isId = false;
  uint16_t id = 0;
  std::string text;  // names are compared without regard to case, as the resource compiler writes them upper case
  bool Matches(LPCSTR name) const;
};

struct ResourceEntry {
  ResourceName type;
  ResourceName name;
  uint16_t language = 0;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// Checks every header, size, offset and alignment of a .res image. On any fault the
// whole file is rejected (false, entries empty): a damaged file finds nothing.
bool ParseResourceFile(const uint8_t* data, size_t size, std::vector<ResourceEntry>& entries);

// The executable's module: its resources are the embedded .res unless a test swaps them.
struct HINSTANCE__ {
  std::vector<ResourceEntry> resources;
  std::vector<uint8_t> ownedImage;
  // Counts the times the resources were replaced, so what was made from them can tell
  // that it is out of date.
  unsigned generation = 0;
};
HINSTANCE ExecutableModule();
// Replaces the executable's resources with a copy of another image; false (and no
// resources at all) when it does not parse. Pass the embedded image back to restore.
bool SetExecutableResources(const uint8_t* data, size_t size);
void RestoreEmbeddedResources();
const ResourceEntry* FindResourceEntry(HMODULE module, LPCSTR name, LPCSTR type);

// The embedded .res image, supplied by the build.
struct EmbeddedImage {
  const uint8_t* data;
  size_t size;
};
EmbeddedImage EmbeddedResourceImage();
