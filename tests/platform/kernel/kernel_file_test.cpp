// The old kernel file calls over real files.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/support/display_test_util.h"
#include "tests/support/bmp_builder.h"

TEST(KernelFile, ReadsInPiecesUntilTheEndAndClosesOnce) {
  ScopedWorkDirectory work;
  ASSERT_TRUE(WriteFile("data.bin", {1, 2, 3, 4, 5}));
  HFILE file = _lopen("data.bin", OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  uint8_t buffer[8] = {};
  EXPECT_EQ(_lread(file, buffer, 2), 2u);
  EXPECT_EQ(buffer[1], 2);
  EXPECT_EQ(_lread(file, buffer, 8), 3u);  // only what is left
  EXPECT_EQ(buffer[0], 3);
  EXPECT_EQ(buffer[3], 0);
  EXPECT_EQ(_lread(file, buffer, 8), 0u);
  EXPECT_EQ(_lclose(file), 0);
  EXPECT_EQ(_lclose(file), HFILE_ERROR);
  EXPECT_EQ(_lopen("missing.bin", OF_READ), HFILE_ERROR);
  EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
  EXPECT_EQ(_lread(HFILE_ERROR, buffer, 1), static_cast<UINT>(HFILE_ERROR));
}
