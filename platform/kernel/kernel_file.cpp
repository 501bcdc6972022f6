// The old kernel file calls, _lopen, _lread and _lclose, and a file's attributes, over
// the system's own files; a failure sets the last error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <windows.h>

#include "platform/host/host.h"
#include "platform/kernel/regular_file.h"

namespace {
// The system's error code for what the file system said. Windows has no FIFOs or
// devices among its files: what is no file is refused as a folder is.
DWORD ErrorOf(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENXIO:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    default: return ERROR_GEN_FAILURE;
  }
}

HFILE Fail(DWORD error) {
  SetLastError(error);
  return HFILE_ERROR;
}
}  // namespace

HFILE WINAPI _lopen(LPCSTR lpPathName, int iReadWrite) {
  if (!lpPathName) return Fail(ERROR_INVALID_PARAMETER);
  int flags = 0;
  switch (iReadWrite & 3) {
    case OF_READ: flags |= O_RDONLY; break;
    case OF_WRITE: flags |= O_WRONLY; break;
    case OF_READWRITE: flags |= O_RDWR; break;
    default: return Fail(ERROR_INVALID_PARAMETER);
  }
  // Their positions are 32-bit: a file larger than that cannot be read this way.
  const int fd = OpenRegularFile(lpPathName, flags, kMaxFile32Bytes, nullptr);
  return fd < 0 ? Fail(ErrorOf(errno)) : fd;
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

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
  struct stat info;
  if (lpFileName) HostAwaitFile(lpFileName);
  if (!lpFileName || stat(lpFileName, &info) != 0) {
    SetLastError(lpFileName ? ErrorOf(errno) : ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  // A FIFO, a socket or a device: what Windows keeps for its devices.
  if (!S_ISREG(info.st_mode)) return FILE_ATTRIBUTE_DEVICE;
  // Of a file's own attributes (read-only, hidden, archive) nothing asks.
  return FILE_ATTRIBUTE_NORMAL;
}
