// The pictures the game embeds, and reading them: from the embedded resources, and
// the background from the committed file.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <windows.h>

struct Picture {
  int id;
  int width;
  int height;
  bool sprite;
};
extern const std::vector<Picture> kCatalogue;

using Colour = std::array<uint8_t, 3>;  // red, green, blue
using Table = std::vector<Colour>;
using Rows = std::vector<std::vector<uint8_t>>;  // palette indexes, top row first

constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 255;

struct Resource {
  const uint8_t* data = nullptr;
  size_t size = 0;
};
Resource FindEmbedded(int id, LPCSTR type);

Table ReadTable(const uint8_t* at);
// The pixels of an embedded bitmap of the catalogue.
Rows Pixels(int id);
// The background file's colour table and pixels (empty when it cannot be read).
Table BackgroundTable();
Rows BackgroundPixels();
