/*
 * Lists the embedded pictures with their expected sizes and turns 8-bit bitmap data into rows of
 * palette indexes and colour tables. Embedded pictures go from FindEmbedded through Pixels, the
 * background from its file, and both end in ReadRows. Missing or short data gives an empty result,
 * which callers must check before indexing.
 */
#include "art_catalogue.h"

#include "asset_bytes.h"
#include "resources/resource.h"

// Pixels takes width and height from here, not from the bitmap's header, so a wrong width would
// skew the rows.
const std::vector<Picture> kCatalogue = {
    {IDB_MISSILE_LEFT, 20, 29, true},      {IDB_MISSILE_RIGHT, 20, 29, true},    {IDB_BOMB, 30, 28, true},
    {IDB_WALKER_LEFT_SHUT, 60, 48, true},  {IDB_WALKER_LEFT_OPEN, 60, 48, true}, {IDB_WALKER_RIGHT_SHUT, 60, 48, true},
    {IDB_WALKER_RIGHT_OPEN, 60, 48, true}, {IDB_BOSS_WINGS_UP, 112, 75, true},   {IDB_BOSS_WINGS_DOWN, 112, 75, true},
    {IDB_DRAGON_LEFT_1, 100, 80, true},    {IDB_DRAGON_LEFT_2, 100, 80, true},   {IDB_DRAGON_RIGHT_1, 100, 80, true},
    {IDB_DRAGON_RIGHT_2, 100, 80, true},   {IDB_FLAME_1, 32, 43, true},          {IDB_FLAME_2, 32, 43, true},
    {IDB_FLAME_3, 32, 43, true},           {IDB_FLAME_4, 32, 43, true},          {IDB_EXPLOSION_1, 58, 52, true},
    {IDB_EXPLOSION_2, 58, 52, true},       {IDB_EXPLOSION_3, 58, 52, true},      {IDB_EXPLOSION_4, 58, 52, true},
    {IDB_EXPLOSION_5, 58, 52, true},       {IDB_EXPLOSION_6, 58, 52, true},      {IDB_GAME_OVER, 300, 200, false},
    {IDB_NEXT_LEVEL, 300, 200, false},     {IDB_VICTORY, 300, 200, false},       {IDB_INTRO, 300, 200, false},
};

namespace {
// Pixel rows of 8-bit bottom-up DIB data, each row padded to four bytes.
Rows ReadRows(const uint8_t* pixels, int width, int height) {
  // Rounds up to a multiple of four: 58 becomes 60, 300 stays 300.
  const int stride = (width + 3) & ~3;
  Rows rows(height);
  for (int y = 0; y < height; ++y) {
    // The last stored row is the top one, so y 0 reads row height - 1.
    const uint8_t* row = pixels + static_cast<size_t>(height - 1 - y) * stride;
    rows[y].assign(row, row + width);
  }
  return rows;
}
}  // namespace

Resource FindEmbedded(int id, LPCSTR type) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), type);
  if (!found) return {};
  return {static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found))), SizeofResource(nullptr, found)};
}

// Entries are stored blue, green, red, spare. The caller must provide 1024 readable bytes.
Table ReadTable(const uint8_t* at) {
  Table table;
  for (int i = 0; i < 256; ++i) table.push_back({at[4 * i + 2], at[4 * i + 1], at[4 * i]});
  return table;
}

Rows Pixels(int id) {
  for (const Picture& p : kCatalogue) {
    if (p.id != id) continue;
    const Resource dib = FindEmbedded(id, RT_BITMAP);
    const size_t stride = (p.width + 3) & ~3;
    // Header, table and padded rows: a 20 by 29 missile needs 40 + 1024 + 580 = 1644 bytes.
    if (!dib.data || dib.size < 40 + 1024 + stride * p.height) return {};
    return ReadRows(dib.data + 40 + 1024, p.width, p.height);
  }
  return {};
}

Table BackgroundTable() {
  const std::vector<uint8_t> file = ReadBytes(SourcePath("resource/background.bmp"));
  return file.size() >= 54 + 1024 ? ReadTable(file.data() + 54) : Table();
}

Rows BackgroundPixels() {
  const std::vector<uint8_t> file = ReadBytes(SourcePath("resource/background.bmp"));
  // 800 is a multiple of four, so the rows have no padding.
  if (file.size() != 14u + 40 + 1024 + 800 * 600) return {};
  return ReadRows(file.data() + 14 + 40 + 1024, 800, 600);
}
