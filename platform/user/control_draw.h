// The classic three-dimensional look of dialogs and their controls: a grey face lit
// from the top left, with white highlights and grey and black shadows, and the
// built-in font. Controls draw in their own client coordinates into a Canvas, which
// places them in the picture of their top-level window and clips them to their rect.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace classic {
constexpr uint32_t kFace = 0xFFC0C0C0;
constexpr uint32_t kHighlight = 0xFFFFFFFF;
constexpr uint32_t kLight = 0xFFDFDFDF;
constexpr uint32_t kShadow = 0xFF808080;
constexpr uint32_t kDarkShadow = 0xFF000000;
constexpr uint32_t kWindow = 0xFFFFFFFF;
constexpr uint32_t kText = 0xFF000000;
constexpr uint32_t kGrayText = 0xFF808080;
constexpr uint32_t kSelection = 0xFF000080;
constexpr uint32_t kSelectionText = 0xFFFFFFFF;
}  // namespace classic

struct Canvas {
  uint32_t* pixels = nullptr;  // the whole picture, 0xAARRGGBB
  int width = 0, height = 0, pitch = 0;
  POINT origin = {};  // where the control's client (0, 0) lies in the picture
  RECT clip = {};     // picture pixels that may be drawn

  // The same picture for a child at (x, y) of this canvas's client area, clipped to its size.
  Canvas Child(int x, int y, int cx, int cy) const;
  void Fill(RECT r, uint32_t color) const;
  void Pixel(int x, int y, uint32_t color) const;
  void HLine(int x0, int x1, int y, uint32_t color) const;  // x1 excluded
  void VLine(int x, int y0, int y1, uint32_t color) const;  // y1 excluded
  // Text in the built-in font with the top of its line at (x, y); returns the pen's x after it.
  int Text(int x, int y, std::string_view text, uint32_t color) const;
};

// A raised edge two pixels wide: a button or a scroll arrow at rest.
void DrawRaisedEdge(const Canvas& c, RECT r);
// The same pressed in: one shadow line inside one black line, as a pressed button.
void DrawPressedEdge(const Canvas& c, RECT r);
// A sunken edge two pixels wide: an edit field or a drop-down list.
void DrawSunkenEdge(const Canvas& c, RECT r);
// A groove of a shadow and a highlight line: the frame of a group box.
void DrawEtchedFrame(const Canvas& c, RECT r);
// The dotted rectangle around the caption of the control that has the keyboard focus.
void DrawFocusRect(const Canvas& c, RECT r);
// A small solid triangle pointing down, centred on (cx, cy): the drop-down arrow.
void DrawDownArrow(const Canvas& c, int cx, int cy, uint32_t color);
void DrawUpArrow(const Canvas& c, int cx, int cy, uint32_t color);

// Captions with mnemonics: "&E" shows E underlined, "&&" shows one ampersand.
struct Mnemonic {
  std::string shown;    // the text without its markers
  int underlined = -1;  // index in shown of the underlined character, or -1
};
Mnemonic ParseMnemonic(std::string_view caption);
// The character that Alt plus a letter selects, upper case, or 0 when there is none.
char MnemonicKey(std::string_view caption);
int CaptionWidth(std::string_view caption);
// Draws a caption at (x, y); greyed captions are embossed, as disabled controls show them.
void DrawCaption(const Canvas& c, int x, int y, std::string_view caption, bool enabled,
                 uint32_t color = classic::kText);
// Breaks a caption into lines at most width pixels wide, at spaces where it can.
std::vector<std::string> WrapCaption(std::string_view caption, int width);
