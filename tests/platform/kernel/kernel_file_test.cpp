// The old kernel file calls over real files, and over paths that are no file.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/support/display_test_util.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/not_a_file.h"

// Each read goes on from where the one before stopped: two bytes, then the three left, then 0 for
// the end.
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
  // The short read wrote only three bytes, so the fourth still has the zero it was given at the
  // start.
  EXPECT_EQ(buffer[3], 0);
  EXPECT_EQ(_lread(file, buffer, 8), 0u);
  EXPECT_EQ(_lclose(file), 0);
  EXPECT_EQ(_lclose(file), HFILE_ERROR);
  EXPECT_EQ(_lopen("missing.bin", OF_READ), HFILE_ERROR);
  EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
  // A read that fails gives HFILE_ERROR as a UINT, not 0, so a caller can tell it from the end of
  // the file.
  EXPECT_EQ(_lread(HFILE_ERROR, buffer, 1), static_cast<UINT>(HFILE_ERROR));
}

TEST(KernelFile, OnlyARegularFileOpensAndNothingElseIsWaitedFor) {
  ScopedWorkDirectory work;
  ForEachNotAFile("thing", [] {
    const HFILE file = _lopen("thing", OF_READ);
    EXPECT_EQ(file, HFILE_ERROR);
    // Runs only when the expectation above has failed, so that a handle opened by mistake is not
    // left open for the following kinds.
    if (file != HFILE_ERROR) _lclose(file);
  });
}

TEST(KernelFile, FilesTheir32BitPositionsCannotReachAreRefused) {
  ScopedWorkDirectory work;
  for (const FileSizeCase& c : kSizesAbout32Bits) {
    SCOPED_TRACE(c.size);
    ASSERT_TRUE(WriteSparseFile("large.bin", "BM", c.size));
    const HFILE file = _lopen("large.bin", OF_READ);
    // Stops the test on a wrong outcome, in either direction; past this line a bad handle means a
    // size that was rightly refused.
    ASSERT_EQ(file != HFILE_ERROR, c.opens);
    if (file == HFILE_ERROR) continue;
    char start[2] = {};
    EXPECT_EQ(_lread(file, start, 2), 2u);
    EXPECT_EQ(start[1], 'M');
    EXPECT_EQ(_lclose(file), 0);
  }
}

TEST(KernelFile, AFilesAttributesSayFolderDeviceOrFileAndAFailureSetsTheLastError) {
  ScopedWorkDirectory work;
  ASSERT_TRUE(WriteFile("data.bin", {1}));
  EXPECT_EQ(GetFileAttributesA("data.bin"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(MakeNotAFile("folder", NotAFile::Directory));
  EXPECT_EQ(GetFileAttributesA("folder"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  // All three kinds share one attribute: the caller learns that the thing is no ordinary file, not
  // which kind it is.
  for (NotAFile kind : {NotAFile::Fifo, NotAFile::Socket, NotAFile::Device}) {
    SCOPED_TRACE(NameOf(kind));
    ASSERT_TRUE(MakeNotAFile("thing", kind));
    EXPECT_EQ(GetFileAttributesA("thing"), static_cast<DWORD>(FILE_ATTRIBUTE_DEVICE));
  }
  // The second path goes through data.bin, which is a file and not a folder, so it is the path
  // that fails and not the last name in it. The first lacks only its last name.
  const struct {
    const char* path;
    DWORD error;
  } missing[] = {{"missing.bin", ERROR_FILE_NOT_FOUND},
                 {"data.bin/inside", ERROR_PATH_NOT_FOUND},
                 {nullptr, ERROR_INVALID_PARAMETER}};
  for (const auto& c : missing) {
    SCOPED_TRACE(c.path ? c.path : "no path");
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetFileAttributesA(c.path), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), c.error);
    // Cleared again because the call above left the same code behind; without this the check after
    // _lopen would pass even if _lopen set nothing.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(_lopen(c.path, OF_READ), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST(KernelFile, AnOpeningRefusedSaysWhyInTheLastError) {
  ScopedWorkDirectory work;
  ForEachNotAFile("thing", [] {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(_lopen("thing", OF_READ), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "as Windows refuses a folder";
  });
  // Three GiB is 3221225472, above the 2147483647 that a signed 32-bit position can reach. The
  // shift is made in 64 bits because the result would not fit an int.
  ASSERT_TRUE(WriteSparseFile("large.bin", "BM", int64_t{3} << 30));
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(_lopen("large.bin", OF_READ), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
  ASSERT_TRUE(WriteFile("data.bin", {1}));
  // The file exists and could be read, so the refusal can only come from the mode: 3 is none of
  // OF_READ, OF_WRITE and OF_READWRITE (0, 1 and 2).
  EXPECT_EQ(_lopen("data.bin", 3), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}
