#include "platform/host/printable_text.h"

#include <cstdio>

namespace {
// The length of the UTF-8 character at text[i], or 0 when the bytes there are no UTF-8
// (a stray continuation byte, a cut or overlong sequence, a surrogate, beyond U+10FFFF).
size_t CharacterLength(std::string_view text, size_t i) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

void AppendEscaped(std::string& out, unsigned char byte) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  out += escaped;
}
}  // namespace

std::string PrintableText(std::string_view text, size_t most) {
  std::string out;
  size_t i = 0;
  while (i < text.size() && i < most) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    const size_t length = CharacterLength(text, i);
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
    const bool control =
        byte < 0x20 || byte == 0x7F || (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
    if (length == 0) {
      AppendEscaped(out, byte);
      i += 1;
    } else if (control) {
      for (size_t k = 0; k < length; ++k) AppendEscaped(out, static_cast<unsigned char>(text[i + k]));
      i += length;
    } else if (byte == '\\') {
      out += "\\\\";
      i += 1;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  if (i < text.size()) out += "\u2026 (" + std::to_string(text.size()) + " bytes)";
  return out;
}
