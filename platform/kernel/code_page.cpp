// Converting between the program's code page 1252 and the desktop's UTF-8.
#include "platform/kernel/code_page.h"

#include <cstdint>

namespace {
// The code points of 0x80-0x9F; 0 where the code page defines no character.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}
}  // namespace

char AnsiFromCodePoint(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == code && code != 0) return static_cast<char>(0x80 + i);
  return '?';
}

std::string AnsiFromUtf8(std::string_view utf8) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    const unsigned lead = *p++;
    const int more = lead >= 0xF0 && lead < 0xF8   ? 3
                     : lead >= 0xE0 && lead < 0xF0 ? 2
                     : lead >= 0xC2 && lead < 0xE0 ? 1
                                                   : 0;
    if (lead >= 0x80 && more == 0) {
      out += '?';  // a stray continuation byte or an impossible lead byte
      continue;
    }
    char32_t code = more ? lead & (0x3F >> more) : lead;
    int taken = 0;
    for (; taken < more && p < end && (*p & 0xC0) == 0x80; ++taken) code = (code << 6) | (*p++ & 0x3F);
    out += taken == more ? AnsiFromCodePoint(code) : '?';
  }
  return out;
}

std::string Utf8FromAnsi(std::string_view ansi) {
  std::string out;
  for (unsigned char c : ansi) {
    const char32_t code = c >= 0x80 && c < 0xA0 ? kHighControls[c - 0x80] : c;
    // An undefined byte keeps its place as the control character of the same number.
    AppendUtf8(out, code ? code : c);
  }
  return out;
}
