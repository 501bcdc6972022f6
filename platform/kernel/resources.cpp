// The executable's resources: reading the compiled .res image, finding entries by
// type and name, and the string table.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "platform/kernel/code_page.h"
#include "platform/kernel/resource_file.h"

namespace {
// The bytes are joined one at a time, low byte first, so p needs no alignment: 34 12 gives 0x1234.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Dword(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// Reads an ordinal (0xFFFF, id) or a NUL-terminated UTF-16 name at offset within [0, end).
bool ReadName(const uint8_t* base, size_t& offset, size_t end, ResourceName& name) {
  if (offset + 2 > end) return false;
  // 0xFFFF marks an ordinal, so it is tested before the unit can be taken for a character.
  if (Word(base + offset) == 0xFFFF) {
    if (offset + 4 > end) return false;
    name.isId = true;
    name.id = Word(base + offset + 2);
    offset += 4;
    return true;
  }
  name.isId = false;
  for (;;) {
    if (offset + 2 > end) return false;
    const uint16_t unit = Word(base + offset);
    offset += 2;
    if (unit == 0) return true;
    // Characters are appended, so the name must come in empty. Units outside ASCII all become '?',
    // which makes names that differ only in those equal.
    name.text += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
}

HINSTANCE__& Module() {
  static HINSTANCE__ module;
  static bool loaded = false;
  if (!loaded) {
    // Set before parsing, so a damaged image is reported once and not tried again; the module then
    // simply has no resources.
    loaded = true;
    const EmbeddedImage image = EmbeddedResourceImage();
    if (!ParseResourceFile(image.data, image.size, module.resources))
      std::fputs("gorvix: the embedded resources are damaged\n", stderr);
  }
  return module;
}
}  // namespace

bool ResourceName::Matches(LPCSTR name) const {
  if (IS_INTRESOURCE(name)) return isId && id == LOWORD(name);
  // The "#12" form means ordinal 12. "#" alone or "#12x" matches nothing, not even an entry whose
  // text is the same.
  if (name[0] == '#') {
    char* end = nullptr;
    const unsigned long value = std::strtoul(name + 1, &end, 10);
    return *end == '\0' && end != name + 1 && isId && value == id;
  }
  if (isId) return false;
  size_t i = 0;
  for (; name[i] && i < text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(name[i])) != std::toupper(static_cast<unsigned char>(text[i])))
      return false;
  return name[i] == '\0' && i == text.size();
}

bool ParseResourceFile(const uint8_t* data, size_t size, std::vector<ResourceEntry>& entries) {
  entries.clear();
  if (!data) return false;
  // Entries gather here and reach the caller once the whole image has parsed, so a fault halfway
  // leaves the caller's list empty.
  std::vector<ResourceEntry> found;
  size_t offset = 0;
  while (offset < size) {
    if (offset % 4 != 0 || size - offset < 8) return false;
    const uint32_t dataSize = Dword(data + offset);
    const uint32_t headerSize = Dword(data + offset + 4);
    // The smallest header is 32 bytes: the two sizes (8), an ordinal type and name (4 each) and
    // the fixed fields (16). Comparing with size - offset avoids a sum that could wrap.
    if (headerSize % 4 != 0 || headerSize < 8 + 4 + 4 + 16 || headerSize > size - offset) return false;
    const size_t headerEnd = offset + headerSize;
    if (dataSize > size - headerEnd) return false;
    ResourceEntry entry;
    size_t cursor = offset + 8;
    if (!ReadName(data, cursor, headerEnd, entry.type) || !ReadName(data, cursor, headerEnd, entry.name)) return false;
    // The fixed fields start on a 4-byte boundary: a cursor of 14 moves to 16. Offsets count from
    // the start of the image, and each header starts on a multiple of 4.
    cursor = (cursor + 3) & ~size_t{3};
    // DataVersion, MemoryFlags, LanguageId, Version, Characteristics.
    if (cursor + 16 > headerEnd) return false;
    // The language follows a 4-byte and a 2-byte field, hence the 6.
    entry.language = Word(data + cursor + 6);
    // Points into the image and copies nothing, so the image must outlive the entries.
    entry.data = data + headerEnd;
    entry.size = dataSize;
    // The leading empty entry (type 0) marks a 32-bit resource file; it holds nothing.
    if (!(entry.type.isId && entry.type.id == 0)) found.push_back(std::move(entry));
    // Data is padded to 4 bytes: 5 bytes of it put the next header 8 further on.
    const size_t next = headerEnd + ((static_cast<size_t>(dataSize) + 3) & ~size_t{3});
    if (next >= size) break;  // the last entry's padding may be cut off
    offset = next;
  }
  entries = std::move(found);
  return true;
}

HINSTANCE ExecutableModule() { return &Module(); }

bool SetExecutableResources(const uint8_t* data, size_t size) {
  HINSTANCE__& module = Module();
  // Raised even when the parse below fails, because the old entries are gone in either case.
  ++module.generation;
  module.ownedImage.assign(data, data + size);
  return ParseResourceFile(module.ownedImage.data(), module.ownedImage.size(), module.resources);
}

void RestoreEmbeddedResources() {
  HINSTANCE__& module = Module();
  ++module.generation;
  // The old entries point into this copy until ParseResourceFile, which starts by emptying the
  // list; nothing may look up a resource in between.
  module.ownedImage.clear();
  const EmbeddedImage image = EmbeddedResourceImage();
  ParseResourceFile(image.data, image.size, module.resources);
}

const ResourceEntry* FindResourceEntry(HMODULE module, LPCSTR name, LPCSTR type) {
  if (!name || !type) return nullptr;
  HINSTANCE__& m = module ? *module : Module();
  // The first match in file order wins, whatever its language.
  for (const ResourceEntry& entry : m.resources)
    if (entry.type.Matches(type) && entry.name.Matches(name)) return &entry;
  return nullptr;
}

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  // The handle is the address of the entry in the module's list, so replacing the resources makes
  // it stale.
  return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(FindResourceEntry(hModule, lpName, lpType)));
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo) {
  if (!hResInfo) return nullptr;
  // The handle is the address of the bytes themselves, which is why LockResource can return it
  // unchanged.
  return const_cast<uint8_t*>(reinterpret_cast<const ResourceEntry*>(hResInfo)->data);
}

LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo) {
  return hResInfo ? reinterpret_cast<const ResourceEntry*>(hResInfo)->size : 0;
}

int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax <= 0) return 0;
  lpBuffer[0] = '\0';
  // Strings live in blocks of sixteen; block n + 1 holds ids 16n to 16n + 15.
  const ResourceEntry* block = FindResourceEntry(hInstance, MAKEINTRESOURCEA((uID >> 4) + 1), RT_STRING);
  if (!block) return 0;
  size_t offset = 0;
  // Each string is a 16-bit length and that many 16-bit units, with no terminator, so the earlier
  // ones must be walked. Id 35 is in block 3, behind three strings (32 to 34).
  for (UINT i = 0; i < (uID & 15); ++i) {
    // A false length can carry the offset past the block; this test, or the one after the loop,
    // catches it before the next read.
    if (offset + 2 > block->size) return 0;
    offset += 2 + 2 * static_cast<size_t>(Word(block->data + offset));
  }
  if (offset + 2 > block->size) return 0;
  const size_t length = Word(block->data + offset);
  offset += 2;
  if (length == 0 || offset + 2 * length > block->size) return 0;
  // One place is kept for the terminator: a 12-character string in a buffer of 10 gives 9
  // characters and returns 9.
  const size_t count = std::min(length, static_cast<size_t>(cchBufferMax - 1));
  for (size_t i = 0; i < count; ++i) {
    const uint16_t unit = Word(block->data + offset + 2 * i);
    lpBuffer[i] = AnsiFromCodePoint(unit);
  }
  lpBuffer[count] = '\0';
  return static_cast<int>(count);
}
