// The old kernel file calls: _lopen, _lread and _lclose over the system's own files.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <windows.h>

#include "platform/kernel/regular_file.h"

HFILE WINAPI _lopen(LPCSTR lpPathName, int iReadWrite) {
  if (!lpPathName) return HFILE_ERROR;
  int flags = 0;
  switch (iReadWrite & 3) {
    case OF_READ: flags |= O_RDONLY; break;
    case OF_WRITE: flags |= O_WRONLY; break;
    case OF_READWRITE: flags |= O_RDWR; break;
    default: return HFILE_ERROR;
  }
  // Their positions are 32-bit: a file larger than that cannot be read this way.
  const int fd = OpenRegularFile(lpPathName, flags, kMaxFile32Bytes, nullptr);
  return fd < 0 ? HFILE_ERROR : fd;
}

UINT WINAPI _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes) {
  if (hFile == HFILE_ERROR || (!lpBuffer && uBytes > 0)) return static_cast<UINT>(HFILE_ERROR);
  // A read returns what the file holds up to the count; only the end of the file stops it short.
  UINT done = 0;
  while (done < uBytes) {
    const ssize_t n = read(hFile, static_cast<char*>(lpBuffer) + done, uBytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done ? done : static_cast<UINT>(HFILE_ERROR);
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

HFILE WINAPI _lclose(HFILE hFile) {
  if (hFile == HFILE_ERROR || close(hFile) != 0) return HFILE_ERROR;
  return 0;
}
