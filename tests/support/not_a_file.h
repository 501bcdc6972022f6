// What a path can name besides a regular file (a FIFO, a socket, a directory, a device),
// made where a test wants it, and sparse files larger than their disk blocks.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

enum class NotAFile { Fifo, Socket, Directory, Device };
inline const std::vector<NotAFile> kNotFiles = {NotAFile::Fifo, NotAFile::Socket, NotAFile::Directory,
                                                NotAFile::Device};
const char* NameOf(NotAFile kind);
// Replaces whatever is at path with one of kind (a device: a link to /dev/null).
bool MakeNotAFile(const std::string& path, NotAFile kind);

// A file of size bytes whose first bytes are start and whose rest is a hole.
bool WriteSparseFile(const std::string& path, const std::string& start, int64_t size);

// While it lives, any open of the FIFO that waits for a writer is let go after a few
// seconds (it then reads an empty file), counted and told on standard error ("an open
// of PATH waited for a writer"), so a test of an open that must never wait fails
// instead of hanging. (A process that forks makes it in the child: a thread running
// across a fork can leave the child's allocator locked.)
class FifoWatch {
 public:
  explicit FifoWatch(std::string path);
  ~FifoWatch();
  FifoWatch(const FifoWatch&) = delete;
  FifoWatch& operator=(const FifoWatch&) = delete;
  int waited() const { return waited_; }

 private:
  std::string path_;
  std::atomic<bool> stop_{false};
  std::atomic<int> waited_{0};
  std::thread thread_;
};

// Puts each kind in turn at path and runs open on it under a FifoWatch: a test failure
// when the open waited for a writer.
inline void ForEachNotAFile(const std::string& path, const std::function<void()>& open) {
  for (NotAFile kind : kNotFiles) {
    SCOPED_TRACE(NameOf(kind));
    ASSERT_TRUE(MakeNotAFile(path, kind));
    FifoWatch watch(path);
    open();
    EXPECT_EQ(watch.waited(), 0) << "the open waited for a writer";
  }
}

// Sizes about what 32-bit file positions reach: just under 2 GiB, 2 GiB, past 4 GiB
// (whose size cut to 32 bits is small), and 6 GiB.
struct FileSizeCase {
  int64_t size;
  bool opens;
};
inline const std::vector<FileSizeCase> kSizesAbout32Bits = {
    {(int64_t{1} << 31) - 1, true},
    {int64_t{1} << 31, false},
    {(int64_t{4} << 30) + (64 << 10), false},
    {int64_t{6} << 30, false},
};
