// Where the picture goes on screens and windows of every shape, and how evenly its
// pixels are spread between whole scales.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/host/picture_scale.h"

TEST(PictureScale, ThePictureTakesTheLargestSizeWithItsAspectKeptCentred) {
  const struct {
    const char* name;
    int areaWidth, areaHeight;
    PictureRect place;
  } cases[] = {
      {"the mode itself", 800, 600, {0, 0, 800, 600}},
      {"twice the mode", 1600, 1200, {0, 0, 1600, 1200}},
      {"a 1280 by 800 full screen", 1280, 800, {107, 0, 1066, 800}},
      {"a 1000 by 700 window", 1000, 700, {33, 0, 933, 700}},
      {"a 1920 by 1080 full screen", 1920, 1080, {240, 0, 1440, 1080}},
      {"a tall window", 800, 1000, {0, 200, 800, 600}},
      {"smaller than the mode", 400, 400, {0, 50, 400, 300}},
      {"nothing to fill", 0, 600, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(PlacePicture(c.areaWidth, c.areaHeight, 800, 600), c.place) << c.name;
  // No picture yet (nothing presented) has no place either.
  EXPECT_EQ(PlacePicture(800, 600, 0, 0), PictureRect{});
  EXPECT_EQ(PlacePicture(800, 600, 800, 0), PictureRect{});
}

TEST(PictureScale, AtWholeScalesEveryWindowPixelIsOnePicturePixel) {
  for (int scale : {1, 2, 3}) {
    const std::vector<ScaleTap> taps = ScaleTaps(600, 600 * scale);
    for (int d = 0; d < 600 * scale; ++d) {
      ASSERT_EQ(taps[d].first, d / scale) << scale << " " << d;
      ASSERT_EQ(taps[d].weight, 0u) << scale << " " << d;
    }
  }
}

TEST(PictureScale, BetweenWholeScalesPixelsStaySquareAndEven) {
  // 800 by 600 shown at 1066 by 800, 933 by 700 and 1024 by 768.
  for (auto [picture, size] : {std::pair{800, 1066}, {600, 800}, {800, 933}, {600, 700}, {800, 1024}}) {
    SCOPED_TRACE(std::to_string(picture) + " at " + std::to_string(size));
    const std::vector<ScaleTap> taps = ScaleTaps(picture, size);
    std::vector<double> share(static_cast<size_t>(picture));
    int blended = 0;
    for (int d = 0; d < size; ++d) {
      const ScaleTap& t = taps[d];
      // A window pixel blends at most two neighbours, and only at an edge between them.
      ASSERT_TRUE(t.second == t.first || t.second == t.first + 1) << d;
      ASSERT_LE(t.weight, 256u);
      if (d > 0) {
        ASSERT_GE(t.first, taps[d - 1].first) << d;
      }
      share[t.first] += (256 - t.weight) / 256.0;
      share[t.second] += t.weight / 256.0;
      blended += t.weight != 0;
    }
    // Each picture pixel covers as much of the window as any other within a third of a
    // window pixel (plain nearest-pixel scaling would make some a whole pixel wider
    // than others), and at least half the window pixels are a single picture pixel.
    const double even = static_cast<double>(size) / picture;
    for (int s = 0; s < picture; ++s) ASSERT_NEAR(share[s], even, 0.34) << s;
    EXPECT_LE(blended, size / 2);
  }
}

TEST(PictureScale, APartDrawnAloneMatchesTheWholePicturesPixels) {
  constexpr int kWidth = 40, kHeight = 30;
  std::vector<uint32_t> picture(kWidth * kHeight);
  for (int i = 0; i < kWidth * kHeight; ++i) picture[i] = 0x01000193u * static_cast<uint32_t>(i + 7);
  int fetched = 0;  // picture pixels asked for
  const auto fetch = [&](int row, int first, int count, uint32_t* out) {
    ASSERT_GE(first, 0);
    ASSERT_LE(first + count, kWidth);
    for (int x = 0; x < count; ++x) out[x] = picture[row * kWidth + first + x];
    fetched += count;
  };
  const PictureRect parts[] = {{0, 0, kWidth, kHeight}, {5, 3, 4, 2}, {kWidth - 1, kHeight - 1, 1, 1}, {17, 0, 9, 30}};
  for (const PictureRect place : {PictureRect{0, 0, 40, 30}, PictureRect{3, 1, 80, 60}, PictureRect{0, 2, 53, 40}}) {
    SCOPED_TRACE(std::to_string(place.w) + " by " + std::to_string(place.h));
    PictureScaler scaler;
    scaler.Prepare(kWidth, kHeight, place);
    const int pitch = place.x + place.w;
    std::vector<uint32_t> whole(static_cast<size_t>(pitch) * (place.y + place.h));
    scaler.Draw(place, whole.data() + place.y * pitch + place.x, pitch, fetch);
    if (place.w == kWidth) {
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(whole[y * pitch + x], picture[y * kWidth + x]) << x << "," << y;
    }
    for (const PictureRect& part : parts) {
      const PictureRect area = scaler.Reach(part);
      std::vector<uint32_t> alone(whole.size());
      fetched = 0;
      scaler.Draw(area, alone.data() + area.y * pitch + area.x, pitch, fetch);
      for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
          ASSERT_EQ(alone[y * pitch + x], whole[y * pitch + x]) << x << "," << y;
      // A narrow part reads little more than its own columns, not whole rows.
      EXPECT_LE(fetched, (part.w + 2) * area.h);
    }
  }
}

TEST(PictureScale, BetweenWholeScalesEachBlendIsTheNearest256thOfItsShare) {
  // The picture enlarged to the whole multiple above the scale, sampled at each window
  // pixel's centre: the next picture pixel's exact share there, and the weight given to
  // it, which rounds that share to the nearest 256th.
  for (auto [picture, size] : {std::pair{800, 1066}, {600, 800}, {800, 933}, {600, 700}, {3, 4}, {2, 3}}) {
    SCOPED_TRACE(std::to_string(picture) + " at " + std::to_string(size));
    const std::vector<ScaleTap> taps = ScaleTaps(picture, size);
    const int multiple = (size + picture - 1) / picture;
    const int enlarged = picture * multiple;
    for (int d = 0; d < size; ++d) {
      const double at = (2.0 * d + 1) * enlarged / (2.0 * size) - 0.5;
      const int below = static_cast<int>(std::floor(at));
      const int first = below / multiple;
      const bool edge = below + 1 < enlarged && (below + 1) / multiple != first;
      const double exact = edge ? (at - below) * 256 : 0;
      const ScaleTap& t = taps[d];
      double given;
      if (t.weight != 0) {
        ASSERT_EQ(t.first, first) << d;
        ASSERT_EQ(t.second, first + 1) << d;
        given = t.weight;
      } else {
        ASSERT_TRUE(t.first == first || (edge && t.first == first + 1)) << d;
        given = t.first == first ? 0 : 256;
      }
      ASSERT_NEAR(given, exact, 0.5 + 1e-9) << d;
    }
  }
}
