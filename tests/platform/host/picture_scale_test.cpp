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
