// Our own bitmap font for every text the program draws: the printable characters of
// the program's code page, Windows-1252 (ASCII, the Latin-1 letters and signs, and the
// code page's own such as the euro, œ and š), proportional, a regular and a bold face,
// each line kFontLineHeight pixels high. Control characters and the code page's five
// undefined ones show as a small box.
#pragma once
#include <cstdint>

enum class FontFace : uint8_t { Regular, Bold };

constexpr int kFontLineHeight = 12;  // from the top of one line to the top of the next
constexpr int kFontAscent = 10;      // from the top of a line to its baseline

// How far the pen moves for one character, in pixels.
int FontCharWidth(unsigned char c, FontFace face = FontFace::Regular);
// The width of a string of length characters (a negative length: up to its NUL).
int FontTextWidth(const char* text, int length, FontFace face = FontFace::Regular);
// Whether the character's glyph covers the pixel (x, y) of its cell, which is
// FontCharWidth wide and kFontLineHeight high; false outside the cell.
bool FontGlyphPixel(unsigned char c, FontFace face, int x, int y);
// Row y of the character's cell as bits: bit x set where the glyph covers column x.
uint32_t FontGlyphRow(unsigned char c, FontFace face, int y);

// Draws text with the top-left corner of its line at (x, y) into a buffer of
// 0xAARRGGBB pixels (pitch in pixels), in one colour, with no background; whatever
// falls outside width by height is left out. Returns the pen's x after the text.
int FontDrawText(uint32_t* pixels, int width, int height, int pitch, int x, int y, const char* text, int length,
                 uint32_t argb, FontFace face = FontFace::Regular);
