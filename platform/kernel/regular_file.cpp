/*
 * Opens a path without waiting, then judges what was opened through the descriptor, so the file
 * checked is the file returned. A failed check closes it again.
 */
#include "platform/kernel/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/host.h"

namespace {
// errno is set after close, which may change it.
int Refuse(int fd, int error) {
  close(fd);
  errno = error;
  return -1;
}
}  // namespace

int OpenRegularFile(const char* path, int accessFlags, int64_t maxBytes, int64_t* size) {
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  HostAwaitFile(path);
  // Without O_NONBLOCK, opening a FIFO waits for a writer and a terminal for its line.
  const int fd = open(path, accessFlags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0) return Refuse(fd, errno);
  if (S_ISDIR(info.st_mode)) return Refuse(fd, EISDIR);
  if (!S_ISREG(info.st_mode)) return Refuse(fd, ENXIO);
  if (info.st_size > maxBytes) return Refuse(fd, EFBIG);
  // O_NONBLOCK was for the open alone; the caller gets a descriptor in ordinary blocking mode.
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return Refuse(fd, errno);
  if (size) *size = info.st_size;
  return fd;
}
