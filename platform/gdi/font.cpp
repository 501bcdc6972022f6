// The built-in font: the hand-drawn glyphs and the composed accented letters turned
// into bit rows once, measuring and drawing. The bold face is the regular one with
// every stroke one pixel wider.
#include "platform/gdi/font.h"

#include <cstring>

#include "platform/gdi/font_glyphs.h"

namespace {
struct Glyph {
  int width = 0;                        // ink columns of the regular face
  uint16_t rows[kFontLineHeight] = {};  // by row of the line, bit x set: ink in column x
  bool drawn = false;
};

// A source's rows, from the given row of the line down.
Glyph Parse(const char* p, int top) {
  Glyph glyph;
  glyph.drawn = true;
  for (int row = top; row < kFontLineHeight && *p; ++row) {
    int x = 0;
    for (; *p && *p != ' '; ++p, ++x)
      if (*p == '#') glyph.rows[row] = static_cast<uint16_t>(glyph.rows[row] | (1u << x));
    glyph.width = x;
    if (*p == ' ') ++p;
  }
  return glyph;
}

// A letter and its mark, both centred on the wider of the two; a mark above a capital
// sits in the line's top rows, above a lower-case letter in the rows over its x-height.
Glyph Compose(const Glyph& base, bool capital, const FontMarkSource& source) {
  const int markTop = source.below ? kFontGlyphTop + 8 : capital ? 0 : kFontGlyphTop;
  const Glyph mark = Parse(source.rows, markTop);
  Glyph glyph;
  glyph.drawn = true;
  glyph.width = base.width > mark.width ? base.width : mark.width;
  const int baseShift = (glyph.width - base.width + 1) / 2;
  const int markShift = (glyph.width - mark.width + 1) / 2;
  for (int row = 0; row < kFontLineHeight; ++row) {
    uint32_t bits = static_cast<uint32_t>(base.rows[row]) << baseShift;
    if (!capital && !source.below && row >= markTop && row < markTop + 2) bits = 0;  // the dot of i
    bits |= static_cast<uint32_t>(mark.rows[row]) << markShift;
    glyph.rows[row] = static_cast<uint16_t>(bits);
  }
  return glyph;
}

struct GlyphTable {
  Glyph glyphs[256];
  GlyphTable() {
    Glyph fallback;
    for (int i = 0; i < kFontGlyphSourceCount; ++i) {
      const FontGlyphSource& source = kFontGlyphSources[i];
      const Glyph glyph = Parse(source.rows, kFontGlyphTop);
      if (source.character == '\0') fallback = glyph;
      else glyphs[static_cast<unsigned char>(source.character)] = glyph;
    }
    for (int i = 0; i < kFontComposedSourceCount; ++i) {
      const FontComposedSource& source = kFontComposedSources[i];
      for (int m = 0; m < kFontMarkSourceCount; ++m)
        if (kFontMarkSources[m].name == source.mark) {
          const bool capital = source.base >= 'A' && source.base <= 'Z';
          glyphs[static_cast<unsigned char>(source.character)] =
              Compose(glyphs[static_cast<unsigned char>(source.base)], capital, kFontMarkSources[m]);
        }
    }
    for (Glyph& glyph : glyphs)
      if (!glyph.drawn) glyph = fallback;
  }
};

const Glyph& GlyphOf(unsigned char c) {
  static const GlyphTable table;
  return table.glyphs[c];
}

int LengthOf(const char* text, int length) {
  if (!text) return 0;
  return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}
}  // namespace

int FontCharWidth(unsigned char c, FontFace face) { return GlyphOf(c).width + (face == FontFace::Bold ? 2 : 1); }

int FontTextWidth(const char* text, int length, FontFace face) {
  const int count = LengthOf(text, length);
  int width = 0;
  for (int i = 0; i < count; ++i) width += FontCharWidth(static_cast<unsigned char>(text[i]), face);
  return width;
}

uint32_t FontGlyphRow(unsigned char c, FontFace face, int y) {
  if (y < 0 || y >= kFontLineHeight) return 0;
  const uint32_t bits = GlyphOf(c).rows[y];
  return face == FontFace::Bold ? bits | (bits << 1) : bits;
}

bool FontGlyphPixel(unsigned char c, FontFace face, int x, int y) {
  if (x < 0 || x >= FontCharWidth(c, face)) return false;
  return (FontGlyphRow(c, face, y) >> x) & 1;
}

int FontDrawText(uint32_t* pixels, int width, int height, int pitch, int x, int y, const char* text, int length,
                 uint32_t argb, FontFace face) {
  const int count = LengthOf(text, length);
  for (int i = 0; i < count; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    for (int gy = 0; gy < kFontLineHeight; ++gy) {
      const int py = y + gy;
      if (!pixels || py < 0 || py >= height) continue;
      for (uint32_t bits = FontGlyphRow(c, face, gy); bits; bits &= bits - 1) {
        const int px = x + __builtin_ctz(bits);
        if (px >= 0 && px < width) pixels[static_cast<size_t>(py) * pitch + px] = argb;
      }
    }
    x += FontCharWidth(c, face);
  }
  return x;
}
