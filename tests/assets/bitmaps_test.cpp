// The pictures the game embeds and the background it reads: their sizes and format,
// the one colour table they share, and what the game's transparency, animations and
// screens rest on.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "art_catalogue.h"
#include "asset_bytes.h"
#include "resources/resource.h"

namespace {
// Transparent pixels that no path of transparent pixels joins to the picture's edge.
int Holes(const Rows& rows) {
  const int height = static_cast<int>(rows.size()), width = static_cast<int>(rows[0].size());
  std::vector<std::vector<bool>> seen(height, std::vector<bool>(width));
  std::vector<std::pair<int, int>> todo;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x == 0 || y == 0 || x == width - 1 || y == height - 1) && rows[y][x] == kBlack) {
        seen[y][x] = true;
        todo.push_back({x, y});
      }
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    const std::pair<int, int> next[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (auto [nx, ny] : next)
      if (nx >= 0 && ny >= 0 && nx < width && ny < height && !seen[ny][nx] && rows[ny][nx] == kBlack) {
        seen[ny][nx] = true;
        todo.push_back({nx, ny});
      }
  }
  int holes = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) holes += rows[y][x] == kBlack && !seen[y][x];
  return holes;
}

int Opaque(const Rows& rows) {
  int count = 0;
  for (const auto& row : rows)
    for (uint8_t index : row) count += index != kBlack;
  return count;
}
}  // namespace

TEST(Bitmaps, EveryIdHasItsSizeDepthAndTheSharedTable) {
  const Table shared = BackgroundTable();
  ASSERT_EQ(shared.size(), 256u);
  for (const Picture& p : kCatalogue) {
    SCOPED_TRACE(p.id);
    const Resource dib = FindEmbedded(p.id, RT_BITMAP);
    ASSERT_NE(dib.data, nullptr);
    const size_t stride = (p.width + 3) & ~3;
    ASSERT_GE(dib.size, 40 + 1024 + stride * p.height);
    EXPECT_EQ(Dword(dib.data), 40u);                                 // biSize
    EXPECT_EQ(static_cast<int32_t>(Dword(dib.data + 4)), p.width);   // biWidth
    EXPECT_EQ(static_cast<int32_t>(Dword(dib.data + 8)), p.height);  // biHeight, positive: bottom-up
    EXPECT_EQ(Word(dib.data + 12), 1);                               // biPlanes
    EXPECT_EQ(Word(dib.data + 14), 8);                               // biBitCount
    EXPECT_EQ(Dword(dib.data + 16), 0u);                             // biCompression: BI_RGB
    EXPECT_EQ(Dword(dib.data + 32), 0u);                             // biClrUsed: the full table
    EXPECT_EQ(ReadTable(dib.data + 40), shared);
  }
}

TEST(Bitmaps, SharedTableHoldsTheSystemColoursAndBlackOnlyOnce) {
  const Table table = BackgroundTable();
  ASSERT_EQ(table.size(), 256u);
  const Colour system[20] = {
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
  };
  for (int i = 0; i < 10; ++i) EXPECT_EQ(table[i], system[i]) << "entry " << i;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(table[246 + i], system[10 + i]) << "entry " << 246 + i;
  // Black is the transparent colour: any second black entry would make the key ambiguous.
  EXPECT_EQ(std::set<Colour>(table.begin(), table.end()).size(), 256u);
}

TEST(Background, IsAn800By600FileWithTheTableAtByte54) {
  const std::vector<uint8_t> file = ReadBytes(SourcePath("resource/background.bmp"));
  ASSERT_EQ(file.size(), 14u + 40 + 1024 + 800 * 600);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Dword(file.data() + 2), file.size());
  EXPECT_EQ(Dword(file.data() + 10), 14u + 40 + 1024);
  const uint8_t* info = file.data() + 14;
  EXPECT_EQ(Dword(info), 40u);
  EXPECT_EQ(static_cast<int32_t>(Dword(info + 4)), 800);
  EXPECT_EQ(static_cast<int32_t>(Dword(info + 8)), 600);
  EXPECT_EQ(Word(info + 14), 8);
  EXPECT_EQ(Dword(info + 16), 0u);
  EXPECT_EQ(Dword(info + 32), 0u);
  const Table sprites = ReadTable(FindEmbedded(IDB_DRAGON_LEFT_1, RT_BITMAP).data + 40);
  EXPECT_EQ(ReadTable(file.data() + 54), sprites);
}

TEST(Bitmaps, SpritesShowNoTransparentPixelsInsideTheFigure) {
  // Only the opening blast rings are meant to let the playfield through their middle.
  const std::set<int> rings = {IDB_EXPLOSION_3, IDB_EXPLOSION_4, IDB_EXPLOSION_5, IDB_EXPLOSION_6};
  for (const Picture& p : kCatalogue) {
    if (!p.sprite || rings.count(p.id)) continue;
    SCOPED_TRACE(p.id);
    EXPECT_EQ(Holes(Pixels(p.id)), 0);
  }
}

TEST(Bitmaps, RightFacingFramesMirrorTheLeftFacingOnes) {
  const std::pair<int, int> pairs[] = {
      {IDB_MISSILE_LEFT, IDB_MISSILE_RIGHT},         {IDB_WALKER_LEFT_SHUT, IDB_WALKER_RIGHT_SHUT},
      {IDB_WALKER_LEFT_OPEN, IDB_WALKER_RIGHT_OPEN}, {IDB_DRAGON_LEFT_1, IDB_DRAGON_RIGHT_1},
      {IDB_DRAGON_LEFT_2, IDB_DRAGON_RIGHT_2},
  };
  for (auto [left, right] : pairs) {
    SCOPED_TRACE(left);
    Rows mirrored = Pixels(left);
    for (auto& row : mirrored) std::reverse(row.begin(), row.end());
    EXPECT_EQ(mirrored, Pixels(right));
  }
}

TEST(Bitmaps, TwoFramesOfOneAnimationDiffer) {
  const std::pair<int, int> pairs[] = {
      {IDB_WALKER_LEFT_SHUT, IDB_WALKER_LEFT_OPEN},
      {IDB_BOSS_WINGS_UP, IDB_BOSS_WINGS_DOWN},
      {IDB_DRAGON_LEFT_1, IDB_DRAGON_LEFT_2},
  };
  for (auto [a, b] : pairs) EXPECT_NE(Pixels(a), Pixels(b)) << a << " and " << b;
}

TEST(Bitmaps, WalkersAndDragonStandOnTheirBottomRow) {
  // The game puts the dragon's feet on the ground at y 480 and the walkers' at 498
  // through the sprites' heights, so the figures must reach their last row.
  for (int id : {IDB_WALKER_LEFT_SHUT, IDB_WALKER_LEFT_OPEN, IDB_DRAGON_LEFT_1, IDB_DRAGON_LEFT_2}) {
    const Rows rows = Pixels(id);
    EXPECT_GT(Opaque({rows.back()}), 0) << id;
  }
}

TEST(Bitmaps, FlameGrowsAndTheBlastOpensAroundADarkCentre) {
  const int flame[] = {IDB_FLAME_1, IDB_FLAME_2, IDB_FLAME_3, IDB_FLAME_4};
  for (int i = 1; i < 4; ++i) EXPECT_GT(Opaque(Pixels(flame[i])), Opaque(Pixels(flame[i - 1]))) << flame[i];
  EXPECT_GT(Opaque(Pixels(IDB_EXPLOSION_2)), Opaque(Pixels(IDB_EXPLOSION_1)));
  const struct {
    int id;
    bool centreShowsThrough;
  } blast[] = {{IDB_EXPLOSION_1, false}, {IDB_EXPLOSION_2, false}, {IDB_EXPLOSION_3, true}, {IDB_EXPLOSION_4, true}};
  for (const auto& frame : blast) EXPECT_EQ(Pixels(frame.id)[26][29] == kBlack, frame.centreShowsThrough) << frame.id;
  // The last frame is only fragments: far less fire than the ring before it.
  EXPECT_LT(Opaque(Pixels(IDB_EXPLOSION_6)) * 2, Opaque(Pixels(IDB_EXPLOSION_5)));
}

TEST(Screens, AreBlackLetteringOnWhiteInABlackFrame) {
  for (int id : {IDB_GAME_OVER, IDB_NEXT_LEVEL, IDB_VICTORY, IDB_INTRO}) {
    SCOPED_TRACE(id);
    const Rows rows = Pixels(id);
    for (int x = 0; x < 300; ++x) EXPECT_TRUE(rows[0][x] == kBlack && rows[199][x] == kBlack) << x;
    for (int y = 0; y < 200; ++y) EXPECT_TRUE(rows[y][0] == kBlack && rows[y][299] == kBlack) << y;
    int white = 0, black = 0;
    for (int y = 10; y < 190; ++y)
      for (int x = 10; x < 290; ++x) {
        white += rows[y][x] == kWhite;
        black += rows[y][x] == kBlack;
      }
    EXPECT_GT(white, 180 * 280 * 6 / 10);
    EXPECT_GT(black, 180 * 280 / 50);
  }
}

TEST(Screens, NextLevelKeepsTheBandForThePointsClear) {
  const Rows rows = Pixels(IDB_NEXT_LEVEL);
  int marked = 0;
  for (int y = 174; y <= 194; ++y)
    for (int x = 20; x <= 250; ++x) marked += rows[y][x] != kWhite;
  EXPECT_EQ(marked, 0);
}

// Whether the way from (x, y) to the picture's edge, a step (dx, dy) at a time, crosses a
// frame inside the border: it ends black (the border), white, black (the frame).
bool CrossesAFrame(const Rows& rows, int x, int y, int dx, int dy) {
  std::vector<bool> runs;  // black or not, one entry a run
  for (; y >= 0 && y < static_cast<int>(rows.size()) && x >= 0 && x < static_cast<int>(rows[0].size());
       x += dx, y += dy) {
    const bool black = rows[y][x] == kBlack;
    if (runs.empty() || runs.back() != black) runs.push_back(black);
  }
  const size_t n = runs.size();
  return n >= 3 && runs[n - 1] && !runs[n - 2] && runs[n - 3];
}

TEST(Screens, NextLevelFramesTheBandForThePoints) {
  // The band's rows 174 to 194 and columns 20 to 250: from each side of it, outwards.
  const Rows rows = Pixels(IDB_NEXT_LEVEL);
  for (int x = 20; x <= 250; ++x) {
    EXPECT_TRUE(CrossesAFrame(rows, x, 194, 0, 1)) << "below, column " << x;
    EXPECT_TRUE(CrossesAFrame(rows, x, 174, 0, -1)) << "above, column " << x;
  }
  for (int y = 174; y <= 194; ++y) {
    EXPECT_TRUE(CrossesAFrame(rows, 20, y, -1, 0)) << "left, row " << y;
    EXPECT_TRUE(CrossesAFrame(rows, 250, y, 1, 0)) << "right, row " << y;
  }
}

TEST(Screens, NameTheKeysInOneWording) {
  std::set<std::string> wordings;
  for (const char* drawing : {"intro", "next_level", "game_over", "victory"}) {
    const std::vector<uint8_t> bytes = ReadBytes(SourcePath(std::string("tools/art/") + drawing + ".svg"));
    const std::string svg(bytes.begin(), bytes.end());
    ASSERT_FALSE(svg.empty()) << drawing;
    for (size_t at = svg.find("Arrows"); at != std::string::npos; at = svg.find("Arrows", at + 1))
      wordings.insert(svg.substr(at, svg.find('<', at) - at));
  }
  EXPECT_EQ(wordings, (std::set<std::string>{"Arrows walk · Up: missile · Down: fire"}));
}

TEST(Icon, IsOne32By32ImageOf16Colours) {
  const Resource group = FindEmbedded(IDI_GORVIX, RT_GROUP_ICON);
  ASSERT_NE(group.data, nullptr);
  ASSERT_GE(group.size, 6u + 14);
  EXPECT_EQ(Word(group.data + 2), 1);  // icons
  EXPECT_EQ(Word(group.data + 4), 1);  // one image
  const uint8_t* entry = group.data + 6;
  EXPECT_EQ(entry[0], 32);
  EXPECT_EQ(entry[1], 32);
  EXPECT_EQ(entry[2], 16);
  const Resource image = FindEmbedded(Word(entry + 12), RT_ICON);
  ASSERT_NE(image.data, nullptr);
  ASSERT_EQ(image.size, 40u + 16 * 4 + 32 * 16 + 32 * 4);
  EXPECT_EQ(Dword(image.data), 40u);
  EXPECT_EQ(static_cast<int32_t>(Dword(image.data + 4)), 32);
  EXPECT_EQ(static_cast<int32_t>(Dword(image.data + 8)), 64);  // the colour image and its mask
  EXPECT_EQ(Word(image.data + 14), 4);
}
