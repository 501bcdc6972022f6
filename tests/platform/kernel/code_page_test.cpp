// Text between the desktop's UTF-8 and the program's code page 1252: every character the
// code page has comes through, anything else and broken UTF-8 become '?'.
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

#include "platform/kernel/code_page.h"

TEST(CodePage, TypedTextBecomesTheCodePagesCharacters) {
  const struct {
    const char* utf8;
    const char* ansi;
  } cases[] = {
      {"Player1", "Player1"},
      {"Zo\u00eb \u00c5ngstr\u00f6m", "Zo\xEB \xC5ngstr\xF6m"},
      {"\u00df\u00f1\u00e7\u00fe\u00ff", "\xDF\xF1\xE7\xFE\xFF"},
      {"\u20ac \u0153 \u0160 \u017e \u0178 \u2122 \u2026", "\x80 \x9C \x8A \x9E \x9F \x99 \x85"},
      {"\u0151", "?"},         // Hungarian o with double acute: not in the code page
      {"\u65e5\u672c", "??"},  // CJK
      {"\U0001F600!", "?!"},   // beyond the basic plane
      {"\xC3", "?"},           // cut short
      {"\x80"
       "a",
       "?a"},              // a stray continuation byte
      {"\xC0\xAF", "??"},  // an overlong slash
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiFromUtf8(c.utf8), c.ansi) << c.utf8;
}

TEST(CodePage, EveryCharacterOfTheCodePageGoesToUtf8AndBack) {
  for (int c = 0x20; c <= 0xFF; ++c) {
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) continue;
    const std::string one(1, static_cast<char>(c));
    EXPECT_EQ(AnsiFromUtf8(Utf8FromAnsi(one)), one) << c;
  }
  EXPECT_EQ(Utf8FromAnsi("\x80"), "\u20ac");
  EXPECT_EQ(AnsiFromCodePoint(0x2019), '\x92');
  EXPECT_EQ(AnsiFromCodePoint(0xD800), '?');
}

// Every character of the code page becomes the one the C library's own table of it
// gives, and back.
TEST(CodePage, EveryCharacterIsTheOneTheSystemsTableGives) {
  iconv_t convert = iconv_open("UTF-8", "CP1252");
  ASSERT_NE(convert, reinterpret_cast<iconv_t>(-1));
  for (int c = 0x20; c <= 0xFF; ++c) {
    char in[1] = {static_cast<char>(c)}, out[8] = {};
    char* from = in;
    char* to = out;
    size_t left = 1, room = sizeof out;
    // The code page leaves a few of 0x80-0x9F undefined: the table has nothing for them,
    // and each keeps its place as the control character of its number.
    if (iconv(convert, &from, &left, &to, &room) == static_cast<size_t>(-1)) {
      const std::string control = {'\xC2', static_cast<char>(c)};
      EXPECT_EQ(Utf8FromAnsi(std::string(1, static_cast<char>(c))), control) << c;
      continue;
    }
    const std::string expected(out, to);
    EXPECT_EQ(Utf8FromAnsi(std::string(1, static_cast<char>(c))), expected) << c;
    EXPECT_EQ(AnsiFromUtf8(expected), std::string(1, static_cast<char>(c))) << c;
  }
  iconv_close(convert);
}
