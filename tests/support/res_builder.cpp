/*
 * Builds a 32-bit .res file in memory, entry after entry, each padded to four bytes so that the
 * next header starts aligned.
 */
#include "tests/support/res_builder.h"

#include "tests/support/little_endian.h"

namespace {
void PutEntry(std::vector<uint8_t>& out, uint16_t type, uint16_t id, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  Put32(out, 32);  // header: sizes, two ordinals, and the five fixed fields
  // 0xFFFF says that a number follows in place of a name string.
  Put16(out, 0xFFFF);
  Put16(out, type);
  Put16(out, 0xFFFF);
  Put16(out, id);
  Put32(out, 0);       // DataVersion
  Put16(out, 0x1030);  // MemoryFlags
  Put16(out, 0x0409);  // LanguageId
  Put32(out, 0);       // Version
  Put32(out, 0);       // Characteristics
  out.insert(out.end(), data.begin(), data.end());
  while (out.size() % 4) out.push_back(0);
}
}  // namespace

std::vector<uint8_t> BuildResourceFile(const std::vector<ResEntry>& entries) {
  std::vector<uint8_t> out;
  // The format opens with an empty entry, ahead of the real resources.
  PutEntry(out, 0, 0, {});
  for (const ResEntry& e : entries) PutEntry(out, e.type, e.id, e.data);
  return out;
}
