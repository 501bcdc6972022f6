// Prints where the game's font puts ink for a text, as rows of '#' and '.', so the
// end-to-end tests can find that text on a screenshot. The game writes in a device
// context's default font, which is the bold face.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/font.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s TEXT\n", argv[0]);
    return 2;
  }
  const int length = static_cast<int>(std::strlen(argv[1]));
  const int width = FontTextWidth(argv[1], length, FontFace::Bold);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * kFontLineHeight, 0);
  FontDrawText(pixels.data(), width, kFontLineHeight, width, 0, 0, argv[1], length, 0xFFFFFFFFu, FontFace::Bold);
  for (int y = 0; y < kFontLineHeight; ++y) {
    for (int x = 0; x < width; ++x) std::putchar(pixels[static_cast<size_t>(y) * width + x] ? '#' : '.');
    std::putchar('\n');
  }
  return 0;
}
