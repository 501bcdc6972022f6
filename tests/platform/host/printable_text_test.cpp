// Text from outside echoed in a line: what a terminal would act on is escaped, the rest
// is shown as written, and a long text is cut at a character's end with its length.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/printable_text.h"

TEST(PrintableText, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
  const struct {
    std::string text, printed;
  } cases[] = {
      {"width=lots", "width=lots"},
      {"Jörg Ñandú 🐉", "Jörg Ñandú 🐉"},
      {"\x1b[31mred", "\\x1B[31mred"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
      {"del\x7f", "del\\x7F"},
      {"unit\x1f sep", "unit\\x1F sep"},
      {"lead and del \xc3\x7f", "lead and del \\xC3\\x7F"},  // DEL is no continuation byte
      {"c1 \xc2\x9b"
       "2J",
       "c1 \\xC2\\x9B2J"},               // U+009B, the eight-bit CSI
      {"nbsp\xc2\xa0", "nbsp\xc2\xa0"},  // U+00A0 is a character
      {"stray \x80 \xff", "stray \\x80 \\xFF"},
      {"cut \xe2\x82", "cut \\xE2\\x82"},
      {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xC0\\xAF \\xE0\\x80\\xAF"},
      {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
      {"beyond \xf4\x90\x80\x80", "beyond \\xF4\\x90\\x80\\x80"},
      {"overlong four \xf0\x8f\xbf\xbf", "overlong four \\xF0\\x8F\\xBF\\xBF"},
      {"plane 1 \xf1\x80\x80\x80", "plane 1 \xf1\x80\x80\x80"},
      {"C:\\games", "C:\\\\games"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableText(c.text), c.printed) << c.printed;
}

TEST(PrintableText, ALongTextIsCutAtACharactersEndAndSaysItsLength) {
  EXPECT_EQ(PrintableText(std::string(100000, 'x'), 10), "xxxxxxxxxx\u2026 (100000 bytes)");
  EXPECT_EQ(PrintableText(std::string(10, 'x'), 10), "xxxxxxxxxx") << "as long as allowed: whole";
  // A two-byte letter that begins at the limit's last byte goes whole.
  EXPECT_EQ(PrintableText("abc\xc3\xa9"
                          "def",
                          4),
            "abc\xc3\xa9\u2026 (8 bytes)");
}
