// Drawing the classic look: clipped fills and lines, edges, focus rectangles, arrows
// and captions with their mnemonics in the built-in font.
#include "platform/user/control_draw.h"

#include <algorithm>

#include "platform/gdi/font.h"

// Draws into a pixel buffer through canvases that carry an origin and a clip rectangle, both in
// buffer coordinates, while callers use coordinates relative to the origin. Child moves the origin
// and narrows the clip, never widening it; a child wholly outside its parent gets an empty clip.
// Lines, edges, arrows and focus rectangles come down to Fill, which does their clipping, while
// Text hands the font just the clipped part of the buffer. Captions are first parsed for their '&'
// marks, so measuring, wrapping and drawing agree on what is shown.
Canvas Canvas::Child(int x, int y, int cx, int cy) const {
  Canvas child = *this;
  child.origin = {origin.x + x, origin.y + y};
  child.clip.left = std::max(clip.left, child.origin.x);
  child.clip.top = std::max(clip.top, child.origin.y);
  child.clip.right = std::max(child.clip.left, std::min<LONG>(clip.right, child.origin.x + cx));
  child.clip.bottom = std::max(child.clip.top, std::min<LONG>(clip.bottom, child.origin.y + cy));
  return child;
}

// The right and bottom edges are exclusive, and pitch counts pixels, not bytes. A rectangle
// outside the clip can end with right below left; the max in the fill turns that into an empty
// run.
void Canvas::Fill(RECT r, uint32_t color) const {
  const int left = std::max<int>(clip.left, r.left + origin.x);
  const int right = std::min<int>(clip.right, r.right + origin.x);
  const int top = std::max<int>(clip.top, r.top + origin.y);
  const int bottom = std::min<int>(clip.bottom, r.bottom + origin.y);
  for (int y = top; y < bottom; ++y)
    std::fill(pixels + y * pitch + left, pixels + y * pitch + std::max(left, right), color);
}

void Canvas::Pixel(int x, int y, uint32_t color) const { Fill({x, y, x + 1, y + 1}, color); }
void Canvas::HLine(int x0, int x1, int y, uint32_t color) const { Fill({x0, y, x1, y + 1}, color); }
void Canvas::VLine(int x, int y0, int y1, uint32_t color) const { Fill({x, y0, x + 1, y1}, color); }

// Returns the x where the text ends, in this canvas's coordinates, even when part or all of it is
// clipped.
int Canvas::Text(int x, int y, std::string_view text, uint32_t color) const {
  const int w = clip.right - clip.left, h = clip.bottom - clip.top;
  if (w <= 0 || h <= 0) return x + FontTextWidth(text.data(), static_cast<int>(text.size()));
  // The font clips to the buffer it is given, so it is given just the clip rectangle.
  uint32_t* sub = pixels + clip.top * pitch + clip.left;
  // Converts x to the clipped buffer, where it may be negative. With origin 20, clip.left 25 and x
  // = 2 the font gets -3; a text 20 wide ends at 17, and the return line turns that back into 22.
  const int end = FontDrawText(sub, w, h, pitch, x + origin.x - clip.left, y + origin.y - clip.top, text.data(),
                               static_cast<int>(text.size()), color);
  return end - origin.x + clip.left;
}

namespace {
// Two L-shaped lines: the top and left in one colour, the bottom and right in another.
void Bevel(const Canvas& c, RECT r, uint32_t topLeft, uint32_t bottomRight) {
  c.HLine(r.left, r.right - 1, r.top, topLeft);
  c.VLine(r.left, r.top, r.bottom - 1, topLeft);
  // The bottom and right lines own the top-right and bottom-left corner pixels, since the first
  // two lines stop one pixel short of them.
  c.HLine(r.left, r.right, r.bottom - 1, bottomRight);
  c.VLine(r.right - 1, r.top, r.bottom - 1, bottomRight);
}

RECT Inset(RECT r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }
}  // namespace

// Like the pressed and sunken edges, this takes two pixels on each side, so content has to start
// at least 2 in.
void DrawRaisedEdge(const Canvas& c, RECT r) {
  Bevel(c, r, classic::kHighlight, classic::kDarkShadow);
  Bevel(c, Inset(r, 1), classic::kLight, classic::kShadow);
}

void DrawPressedEdge(const Canvas& c, RECT r) {
  Bevel(c, r, classic::kDarkShadow, classic::kDarkShadow);
  Bevel(c, Inset(r, 1), classic::kShadow, classic::kShadow);
}

void DrawSunkenEdge(const Canvas& c, RECT r) {
  Bevel(c, r, classic::kShadow, classic::kHighlight);
  Bevel(c, Inset(r, 1), classic::kDarkShadow, classic::kLight);
}

// Two one-pixel frames, the light one shifted right and down by 1 and drawn over the dark one,
// read as a groove.
void DrawEtchedFrame(const Canvas& c, RECT r) {
  Bevel(c, {r.left, r.top, r.right - 1, r.bottom - 1}, classic::kShadow, classic::kShadow);
  Bevel(c, {r.left + 1, r.top + 1, r.right, r.bottom}, classic::kHighlight, classic::kHighlight);
  // Where the two grooves cross at the inner corners the shadow shows through.
  c.Pixel(r.right - 2, r.top + 1, classic::kShadow);
  c.Pixel(r.left + 1, r.bottom - 2, classic::kShadow);
}

// Sets every second pixel and leaves those between as they were, so it has to be drawn after the
// background.
void DrawFocusRect(const Canvas& c, RECT r) {
  for (int x = r.left; x < r.right; x += 2) {
    c.Pixel(x, r.top, classic::kText);
    c.Pixel(x, r.bottom - 1, classic::kText);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    c.Pixel(r.left, y, classic::kText);
    c.Pixel(r.right - 1, y, classic::kText);
  }
}

// Four rows of 7, 5, 3 and 1 pixels, from cy - 2 down to cy + 1. The up arrow fills the same rows
// with its widest at the bottom.
void DrawDownArrow(const Canvas& c, int cx, int cy, uint32_t color) {
  for (int row = 0; row < 4; ++row) c.HLine(cx - 3 + row, cx + 4 - row, cy - 2 + row, color);
}

void DrawUpArrow(const Canvas& c, int cx, int cy, uint32_t color) {
  for (int row = 0; row < 4; ++row) c.HLine(cx - 3 + row, cx + 4 - row, cy + 1 - row, color);
}

// Takes the marks out and notes the first marked character by its place in the shown text: "Save
// &As" gives "Save As" and 5. A doubled "&&" shows one '&' and marks nothing, and a lone '&' at
// the end is kept as text.
Mnemonic ParseMnemonic(std::string_view caption) {
  Mnemonic m;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != '&' && m.underlined < 0) m.underlined = static_cast<int>(m.shown.size());
    }
    m.shown += caption[i];
  }
  return m;
}

// Returns 0 when nothing is marked. Only a to z are raised to capitals; other characters come back
// unchanged.
char MnemonicKey(std::string_view caption) {
  const Mnemonic m = ParseMnemonic(caption);
  if (m.underlined < 0) return 0;
  const unsigned char c = static_cast<unsigned char>(m.shown[m.underlined]);
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

int CaptionWidth(std::string_view caption) {
  const Mnemonic m = ParseMnemonic(caption);
  return FontTextWidth(m.shown.data(), static_cast<int>(m.shown.size()));
}

void DrawCaption(const Canvas& c, int x, int y, std::string_view caption, bool enabled, uint32_t color) {
  const Mnemonic m = ParseMnemonic(caption);
  auto draw = [&](int dx, int dy, uint32_t colour) {
    c.Text(x + dx, y + dy, m.shown, colour);
    if (m.underlined < 0) return;
    // The underline starts after the width of the characters before the marked one, and stops a
    // pixel short of that character's full width unless this would leave nothing.
    const int from = x + dx + FontTextWidth(m.shown.data(), m.underlined);
    const int width = FontCharWidth(static_cast<unsigned char>(m.shown[m.underlined]));
    c.HLine(from, from + std::max(1, width - 1), y + dy + kFontAscent + 1, colour);
  };
  if (enabled) {
    draw(0, 0, color);
  } else {
    // Disabled text is a light copy one pixel right and down with the dark text over it; the
    // reverse order would let the light copy cover the dark.
    draw(1, 1, classic::kHighlight);
    draw(0, 0, classic::kShadow);
  }
}

// Fills each line with as many words as fit. The '&' marks stay in the lines but don't count
// towards the width, so each line can still go to DrawCaption.
std::vector<std::string> WrapCaption(std::string_view caption, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < caption.size()) {
    const size_t space = caption.find(' ', i);
    const size_t end = space == std::string_view::npos ? caption.size() : space;
    const std::string word(caption.substr(i, end - i));
    const std::string joined = line.empty() ? word : line + ' ' + word;
    // A word wider than the limit is not split but gets a line of its own. The space at a break is
    // dropped.
    if (!line.empty() && CaptionWidth(joined) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = joined;
    }
    i = end + 1;
  }
  // An empty caption still gives one empty line, so callers always get at least one.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}
