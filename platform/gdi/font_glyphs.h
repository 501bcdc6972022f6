// The hand-drawn source of the built-in font's glyphs, for the characters of the
// program's code page (Windows-1252): drawn whole, or an accented letter composed of its
// base letter and a mark.
#pragma once

// Rows of one glyph: ten words of '#' and '.', separated by single spaces, all as wide
// as the glyph.
struct FontGlyphSource {
  char character;  // '\0': the glyph of every character the code page does not define
  const char* rows;
};
constexpr int kFontGlyphTop = 2;  // empty rows above the glyphs in a line, where capitals' accents go
extern const FontGlyphSource kFontGlyphSources[];
extern const int kFontGlyphSourceCount;

// The marks of accented letters: two rows drawn above the letter (in the line's top
// rows over a capital), or below it for the cedilla.
struct FontMarkSource {
  char name;         // as the composed letters name it
  const char* rows;  // two rows, as a glyph's
  bool below;
};
struct FontComposedSource {
  char character;
  char base;  // a lower-case base loses what it has above its x-height (the dot of i)
  char mark;
};
extern const FontMarkSource kFontMarkSources[];
extern const int kFontMarkSourceCount;
extern const FontComposedSource kFontComposedSources[];
extern const int kFontComposedSourceCount;
