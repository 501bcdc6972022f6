/*
 * Makes the odd things a path can name, and files that are mostly hole, and keeps a test from
 * hanging on a FIFO. FifoWatch runs a thread that, after a grace period, briefly opens the FIFO
 * for writing, which frees a reader stuck in open and counts it.
 */
#include "tests/support/not_a_file.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

const char* NameOf(NotAFile kind) {
  switch (kind) {
    case NotAFile::Fifo: return "a FIFO";
    case NotAFile::Socket: return "a socket";
    case NotAFile::Directory: return "a directory";
    case NotAFile::Device: return "a device";
  }
  return "?";
}

bool MakeNotAFile(const std::string& path, NotAFile kind) {
  std::error_code error;
  // Errors are dropped here: if something is left at the path, making the new entry fails and the
  // caller gets false.
  std::filesystem::remove_all(path, error);
  switch (kind) {
    case NotAFile::Fifo: return mkfifo(path.c_str(), 0600) == 0;
    case NotAFile::Directory: return std::filesystem::create_directory(path, error);
    case NotAFile::Device: return symlink("/dev/null", path.c_str()) == 0;
    case NotAFile::Socket: {
      sockaddr_un address = {};
      address.sun_family = AF_UNIX;
      // An equal length is refused too, which leaves room for the zero that ends the name in the
      // cleared address.
      if (path.size() >= sizeof address.sun_path) return false;
      std::memcpy(address.sun_path, path.c_str(), path.size());
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      if (fd < 0) return false;
      // The socket's file stays after its descriptor closes.
      const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      close(fd);
      return bound;
    }
  }
  return false;
}

// ftruncate sets the final length after start is written, so a size below start.size() would cut
// start short.
bool WriteSparseFile(const std::string& path, const std::string& start, int64_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok =
      write(fd, start.data(), start.size()) == static_cast<ssize_t>(start.size()) && ftruncate(fd, size) == 0;
  close(fd);
  return ok;
}

FifoWatch::FifoWatch(std::string path) : path_(std::move(path)) {
  thread_ = std::thread([this] {
    using std::chrono::milliseconds;
    const auto release = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!stop_) {
      std::this_thread::sleep_for(milliseconds(20));
      // For the first three seconds the loop just sleeps and checks stop_, so an open that
      // finishes by itself in that time isn't counted.
      if (std::chrono::steady_clock::now() < release) continue;
      // Opening a FIFO for writing without waiting succeeds only while a reader waits.
      struct stat info;
      // Without this check a device at the path would open for writing at once and be counted as a
      // waiting reader.
      if (stat(path_.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) continue;
      const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        ++waited_;
        close(fd);
        std::fprintf(stderr, "an open of %s waited for a writer\n", path_.c_str());
      }
    }
  });
}

FifoWatch::~FifoWatch() {
  // The thread uses the members, so it is joined before they go; it notices stop_ after at most
  // about one 20 ms sleep.
  stop_ = true;
  thread_.join();
}
