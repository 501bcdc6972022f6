/*
 * Tests a file by asking for its attributes, then opening and closing it, and turns the system's
 * error code into short words for a message.
 */
#include "common/file_access.h"

#include <cstdio>
#include <filesystem>

namespace {
void DescribeError(DWORD error, char* reason, size_t capacity) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: std::snprintf(reason, capacity, "no such file"); break;
    case ERROR_ACCESS_DENIED: std::snprintf(reason, capacity, "access denied"); break;
    case ERROR_SHARING_VIOLATION: std::snprintf(reason, capacity, "another program holds it"); break;
    case ERROR_TOO_MANY_OPEN_FILES: std::snprintf(reason, capacity, "too many files are open"); break;
    case ERROR_FILENAME_EXCED_RANGE: std::snprintf(reason, capacity, "its name is too long"); break;
    default: std::snprintf(reason, capacity, "system error %lu", static_cast<unsigned long>(error)); break;
  }
}
}  // namespace

// Only Refused writes to reason; after the other results it holds whatever it held before, so read
// it for Refused alone.
FileAccess CheckFileAccess(LPCSTR path, char* reason, size_t capacity) {
  const DWORD attributes = GetFileAttributesA(path);
  DWORD error = ERROR_SUCCESS;
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    error = GetLastError();
  } else if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
    // Settled before the open, which on Windows would fail for a folder with a misleading "access
    // denied".
    return FileAccess::NotAFile;
  } else {
    const HFILE file = _lopen(path, OF_READ);
    if (file != HFILE_ERROR) {
      _lclose(file);
      return FileAccess::Opens;
    }
    error = GetLastError();
    if (error == ERROR_FILE_TOO_LARGE) return FileAccess::TooLarge;
  }
  DescribeError(error, reason, capacity);
  return FileAccess::Refused;
}

std::string FullFileName(LPCSTR path) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error);
  // When no absolute name can be made, the name as given is used, so the caller still gets one.
  if (error) full = path;
  full.make_preferred();
  // In C++20 this is a string of char8_t, so its bytes are copied unchanged into a plain one.
  const std::u8string text = full.u8string();
  return std::string(text.begin(), text.end());
}
