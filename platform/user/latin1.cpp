// Converting between the program's Latin-1 text and the desktop's UTF-8.
#include "platform/user/latin1.h"

// The lead byte sets how many continuation bytes may follow: 0xC3 0xA9 leaves 3, then (3 << 6) |
// 0x29 = 0xE9.
std::string Latin1FromUtf8(std::string_view utf8) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    unsigned code = *p++;
    int more = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    if (more) code &= 0x3F >> more;
    // A byte that is no continuation stays unread and starts the next character.
    for (; more > 0 && p < end && (*p & 0xC0) == 0x80; --more) code = (code << 6) | (*p++ & 0x3F);
    out += static_cast<char>(code < 0x100 ? code : '?');
  }
  return out;
}

std::string Utf8FromLatin1(std::string_view latin1) {
  std::string out;
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Two bytes suffice below 0x100: 0xE9 becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}
