// The built-in font: a glyph for every printable character, proportional widths, lines
// that fit the status panel, a wider bold face, and drawing that stays in its buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/font.h"

namespace {
int InkOf(unsigned char c, FontFace face) {
  int ink = 0;
  for (int y = 0; y < kFontLineHeight; ++y)
    for (int x = 0; x < FontCharWidth(c, face); ++x) ink += FontGlyphPixel(c, face, x, y);
  return ink;
}
}  // namespace

TEST(Font, EveryPrintableCharacterHasItsOwnGlyphAndALineFitsThePanel) {
  EXPECT_LE(kFontLineHeight, 13);
  for (int c = '!'; c <= '~'; ++c) {
    EXPECT_GT(InkOf(static_cast<unsigned char>(c), FontFace::Regular), 0) << static_cast<char>(c);
    // A gap of at least one column separates it from the next character.
    for (int y = 0; y < kFontLineHeight; ++y)
      EXPECT_FALSE(FontGlyphPixel(static_cast<unsigned char>(c), FontFace::Regular,
                                  FontCharWidth(static_cast<unsigned char>(c)) - 1, y))
          << static_cast<char>(c);
  }
  EXPECT_EQ(InkOf(' ', FontFace::Regular), 0);
  EXPECT_GT(FontCharWidth(' '), 1);
  // Letters are told apart by their pictures: no two share one.
  for (int a = '!'; a <= '~'; ++a)
    for (int b = a + 1; b <= '~'; ++b) {
      bool same = FontCharWidth(static_cast<unsigned char>(a)) == FontCharWidth(static_cast<unsigned char>(b));
      for (int y = 0; same && y < kFontLineHeight; ++y)
        for (int x = 0; same && x < FontCharWidth(static_cast<unsigned char>(a)); ++x)
          same = FontGlyphPixel(static_cast<unsigned char>(a), FontFace::Regular, x, y) ==
                 FontGlyphPixel(static_cast<unsigned char>(b), FontFace::Regular, x, y);
      EXPECT_FALSE(same) << static_cast<char>(a) << " and " << static_cast<char>(b);
    }
}

TEST(Font, WidthsAreProportionalAndBoldIsWider) {
  EXPECT_LT(FontCharWidth('i'), FontCharWidth('m'));
  EXPECT_LT(FontCharWidth('l'), FontCharWidth('W'));
  EXPECT_EQ(FontTextWidth("Level", -1),
            FontCharWidth('L') + FontCharWidth('e') * 2 + FontCharWidth('v') + FontCharWidth('l'));
  EXPECT_EQ(FontTextWidth("Level", 2), FontCharWidth('L') + FontCharWidth('e'));
  for (int c = '!'; c <= '~'; ++c) {
    const unsigned char ch = static_cast<unsigned char>(c);
    EXPECT_EQ(FontCharWidth(ch, FontFace::Bold), FontCharWidth(ch) + 1);
    EXPECT_GT(InkOf(ch, FontFace::Bold), InkOf(ch, FontFace::Regular));
    for (int y = 0; y < kFontLineHeight; ++y)
      for (int x = 0; x < FontCharWidth(ch); ++x)
        if (FontGlyphPixel(ch, FontFace::Regular, x, y)) {
          ASSERT_TRUE(FontGlyphPixel(ch, FontFace::Bold, x, y));
        }
  }
  // The longest line the game writes fits the 230-pixel bonus box in either face.
  EXPECT_LE(FontTextWidth("Points: -1234.5 + Time Bonus: 200", -1, FontFace::Bold), 230);
}

TEST(Font, CharactersTheCodePageLeavesOutShowTheSameBox) {
  EXPECT_GT(InkOf(0x01, FontFace::Regular), 0);
  for (unsigned char c : {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D})
    for (int y = 0; y < kFontLineHeight; ++y)
      for (int x = 0; x < FontCharWidth(0x01); ++x)
        EXPECT_EQ(FontGlyphPixel(0x01, FontFace::Regular, x, y), FontGlyphPixel(c, FontFace::Regular, x, y)) << +c;
}

// Names in any Latin script: every character the code page defines above ASCII has a
// glyph of its own, none the box, each told apart from the others, and an accented
// letter keeps its letter's picture.
TEST(Font, EveryCharacterOfTheCodePageHasItsOwnGlyph) {
  const auto picture = [](unsigned char c) {
    std::vector<int> rows{FontCharWidth(c)};
    for (int y = 0; y < kFontLineHeight; ++y) rows.push_back(static_cast<int>(FontGlyphRow(c, FontFace::Regular, y)));
    return rows;
  };
  std::vector<unsigned char> defined;
  for (int c = 0x80; c <= 0xFF; ++c)
    if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) defined.push_back(static_cast<unsigned char>(c));
  for (unsigned char c : defined) {
    if (c == 0xA0) continue;  // the no-break space is a space
    EXPECT_NE(picture(c), picture(0x01)) << "character " << +c << " shows the box";
    EXPECT_GT(InkOf(c, FontFace::Regular), 0) << +c;
    for (int y = 0; y < kFontLineHeight; ++y)
      EXPECT_FALSE(FontGlyphPixel(c, FontFace::Regular, FontCharWidth(c) - 1, y)) << "no gap after " << +c;
    for (int other = '!'; other <= 0xFF; ++other) {
      if (other == c || (other >= 0x80 && other < c) || other == 0xA0) continue;
      EXPECT_NE(picture(c), picture(static_cast<unsigned char>(other))) << +c << " and " << other;
    }
  }
  EXPECT_EQ(picture(0xA0), picture(' '));
  // É is E and ö is o with the accent above: the letters' own rows are unchanged, and
  // the capital's accent sits in the line's top rows.
  for (int y = 2; y < kFontLineHeight; ++y)
    EXPECT_EQ(FontGlyphRow(0xC9, FontFace::Regular, y), FontGlyphRow('E', FontFace::Regular, y)) << y;
  for (int y = 4; y < kFontLineHeight; ++y)
    EXPECT_EQ(FontGlyphRow(0xF6, FontFace::Regular, y), FontGlyphRow('o', FontFace::Regular, y)) << y;
  EXPECT_NE(FontGlyphRow(0xC9, FontFace::Regular, 0) | FontGlyphRow(0xC9, FontFace::Regular, 1), 0u);
  EXPECT_NE(FontGlyphRow(0xF6, FontFace::Regular, 2), 0u);
}

TEST(Font, DrawingIsClippedToTheBuffer) {
  // A 30 x 8 buffer inside a border that must stay untouched.
  const int width = 30, height = 8, border = 16, pitch = width + 2 * border;
  std::vector<uint32_t> memory(static_cast<size_t>(pitch) * (height + 2 * border), 0x11111111u);
  uint32_t* buffer = &memory[static_cast<size_t>(border) * pitch + border];
  const struct { int x, y; } places[] = {{-5, -6}, {20, 3}, {-40, 0}, {0, 100}, {28, -11}};
  int drawn = 0;
  for (const auto& p : places) {
    const int end = FontDrawText(buffer, width, height, pitch, p.x, p.y, "Wg@|", -1, 0xFFFF0000u);
    EXPECT_EQ(end, p.x + FontTextWidth("Wg@|", -1));
  }
  for (int y = 0; y < height + 2 * border; ++y)
    for (int x = 0; x < pitch; ++x) {
      const bool inside = x >= border && x < border + width && y >= border && y < border + height;
      const uint32_t v = memory[static_cast<size_t>(y) * pitch + x];
      if (!inside) {
        ASSERT_EQ(v, 0x11111111u) << x << "," << y;
      }
      drawn += v == 0xFFFF0000u;
    }
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(FontDrawText(nullptr, 0, 0, 0, 5, 5, "ab", 2, 0), 5 + FontTextWidth("ab", 2));
}
