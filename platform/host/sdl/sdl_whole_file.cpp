// Replacing a file whole. The temporary is "<name>.XXXXXX" as mkstemp makes it, and its
// writer holds a lock on it from the moment it has it until it is renamed: the lock goes
// with the writer, so a temporary that can be locked is one a killed writer left behind.
#include "platform/host/sdl/sdl_whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

namespace {
constexpr size_t kRandomLetters = 6;  // the X's of mkstemp's pattern

bool IsTemporaryOf(const std::string& name, const std::string& base) {
  if (name.size() != base.size() + 1 + kRandomLetters || name.compare(0, base.size(), base) != 0 ||
      name[base.size()] != '.')
    return false;
  for (size_t i = base.size() + 1; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Removes the temporaries beside path that no writer holds: plain files of this user that
// can be locked, and only while the name still is the file that was locked.
void RemoveStaleTemporaries(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* listing = opendir(folder.c_str());
  if (!listing) return;
  const int at = dirfd(listing);
  while (const dirent* entry = readdir(listing)) {
    if (!IsTemporaryOf(entry->d_name, base)) continue;
    const int fd = openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held, named;
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      unlinkat(at, entry->d_name, 0);
    close(fd);
  }
  closedir(listing);
}

// A new temporary beside path, locked, or -1. Another writer may take a temporary for
// stale in the moment between its making and its lock and remove it: then it is made anew.
int MakeLockedTemporary(const std::string& path, std::string& temporary) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    temporary = path + "." + std::string(kRandomLetters, 'X');
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // Where the file system has no locks, no other writer can lock it either.
    flock(fd, LOCK_EX);
    struct stat status;
    if (fstat(fd, &status) == 0 && status.st_nlink > 0) return fd;
    close(fd);
  }
  errno = EAGAIN;
  return -1;
}
}  // namespace

bool ReplaceFileWhole(const std::string& path, const std::string& text) {
  RemoveStaleTemporaries(path);
  std::string temporary;
  const int fd = MakeLockedTemporary(path, temporary);
  if (fd < 0) return false;
  // Renamed while still locked: once the lock goes, the name is no temporary's any more.
  bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0 &&
                 std::rename(temporary.c_str(), path.c_str()) == 0;
  const int error = errno;
  if (!written) unlink(temporary.c_str());
  // Its data is on the disk already (fsync): closing can lose nothing.
  close(fd);
  errno = error;
  return written;
}
