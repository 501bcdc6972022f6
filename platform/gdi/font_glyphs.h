// The hand-drawn source of the built-in font's glyphs.
#pragma once

// Rows of one glyph: kFontGlyphRows words of '#' and '.', separated by single spaces,
// all as wide as the glyph.
struct FontGlyphSource {
  char character;  // '\0': the glyph of every character outside the printable range
  const char* rows;
};
constexpr int kFontGlyphRows = 10;
constexpr int kFontGlyphTop = 2;  // empty rows above the glyphs in a line
extern const FontGlyphSource kFontGlyphSources[];
extern const int kFontGlyphSourceCount;
