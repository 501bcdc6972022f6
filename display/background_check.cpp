#include "display/background_check.h"

#include <cstdio>
#include <string>

#include "common/file_access.h"
#include "common/startup_report.h"
#include "display/display.h"

namespace {
constexpr WORD kBitmapSignature = 0x4D42;  // "BM"
constexpr DWORD kInfoHeaderSize = 40;
// The pixel rows may begin no sooner than after the headers and the 256 colours.
constexpr DWORD kRowsStart = sizeof(BITMAPFILEHEADER) + kInfoHeaderSize + 256 * sizeof(RGBQUAD);
// A row of 800 bytes is a whole number of 4-byte words already: no row is padded.
constexpr DWORD kRowsBytes = kScreenWidth * kScreenHeight;
// Room for a gap a writer leaves before the rows, or bytes it pads the file's end with.
constexpr DWORD kLargestFile = kRowsStart + kRowsBytes + 64 * 1024;
constexpr const char* kTooLarge = "this one is larger than such a BMP can be";

// What is wrong with the headers, or nothing; the counts are what the reads returned.
bool FindHeaderProblem(const BITMAPFILEHEADER& file, UINT fileRead, const BITMAPINFOHEADER& info, UINT infoRead,
                       char* problem, size_t capacity) {
  const unsigned long headerSize = info.biSize;
  if (fileRead == 0) {
    std::snprintf(problem, capacity, "this one is empty");
  } else if (fileRead != sizeof file || file.bfType != kBitmapSignature) {
    std::snprintf(problem, capacity, "this one is not a BMP file");
  } else if (infoRead >= sizeof info.biSize && headerSize < kInfoHeaderSize) {
    // An older header whose fields lie elsewhere.
    std::snprintf(problem, capacity, "this one has a %lu-byte header, not 40", headerSize);
  } else if (infoRead != sizeof info) {
    std::snprintf(problem, capacity, "this one is cut short");
  } else if (info.biPlanes != 1) {
    std::snprintf(problem, capacity, "this one has %u planes, not 1", static_cast<unsigned>(info.biPlanes));
  } else if (info.biBitCount != kScreenBitsPerPixel) {
    std::snprintf(problem, capacity, "this one is %u-bit", static_cast<unsigned>(info.biBitCount));
  } else if (headerSize != kInfoHeaderSize) {
    // The palette is read right after a 40-byte header; a longer one has its colours further on.
    std::snprintf(problem, capacity, "this one has a %lu-byte header, not 40", headerSize);
  } else if (info.biCompression != BI_RGB) {
    std::snprintf(problem, capacity, "this one is compressed");
  } else if (info.biClrUsed != 0 && info.biClrUsed != 256) {
    std::snprintf(problem, capacity, "this one has %lu colours", static_cast<unsigned long>(info.biClrUsed));
  } else if (info.biWidth != kScreenWidth || (info.biHeight != kScreenHeight && info.biHeight != -kScreenHeight)) {
    // A negative height is a picture stored top row first.
    const long long height = info.biHeight < 0 ? -static_cast<long long>(info.biHeight) : info.biHeight;
    std::snprintf(problem, capacity, "this one is %ld \u00d7 %lld", static_cast<long>(info.biWidth), height);
  } else {
    return false;
  }
  return true;
}

// What is wrong with where the pixel rows lie in a file of length bytes (counted no
// further than one past the largest file taken), or nothing.
bool FindLengthProblem(const BITMAPFILEHEADER& file, DWORD length, char* problem, size_t capacity) {
  if (file.bfOffBits < kRowsStart) {
    std::snprintf(problem, capacity, "this one has its pixels inside its headers or colours");
  } else if (length > kLargestFile) {
    std::snprintf(problem, capacity, "%s", kTooLarge);
  } else if (static_cast<unsigned long long>(file.bfOffBits) + kRowsBytes > length) {
    std::snprintf(problem, capacity, "this one is cut short");
  } else {
    return false;
  }
  return true;
}

// The bytes left in the file from where it is read, counted up to one past limit.
DWORD CountRest(HFILE file, DWORD limit) {
  BYTE chunk[16 * 1024];
  DWORD count = 0;
  while (count <= limit) {
    const UINT read = _lread(file, chunk, sizeof chunk);
    if (read == 0 || read == static_cast<UINT>(HFILE_ERROR)) break;
    count += read;
  }
  return count;
}
}  // namespace

bool FindBackgroundProblem(LPCSTR path, char* problem, size_t capacity) {
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) {
    std::snprintf(problem, capacity, "this one cannot be opened");
    return true;
  }
  BITMAPFILEHEADER fileHeader = {};
  BITMAPINFOHEADER infoHeader = {};
  const UINT fileRead = _lread(file, &fileHeader, sizeof fileHeader);
  const UINT infoRead = _lread(file, &infoHeader, sizeof infoHeader);
  // The whole file is looked at before anything loads it: the loaders of some systems
  // read past the end of a file whose rows it does not hold.
  bool found = FindHeaderProblem(fileHeader, fileRead, infoHeader, infoRead, problem, capacity);
  if (!found) {
    const DWORD length = fileRead + infoRead + CountRest(file, kLargestFile - fileRead - infoRead);
    found = FindLengthProblem(fileHeader, length, problem, capacity);
  }
  _lclose(file);
  return found;
}

HRESULT CheckBackgroundFile(LPCSTR path) {
  char reason[64];
  char problem[96];
  const FileAccess access = CheckFileAccess(path, reason, sizeof reason);
  if (access == FileAccess::NotAFile) std::snprintf(problem, sizeof problem, "this one is not a file");
  else if (access == FileAccess::TooLarge) std::snprintf(problem, sizeof problem, "%s", kTooLarge);
  else if (access == FileAccess::Opens && !FindBackgroundProblem(path, problem, sizeof problem)) return S_OK;
  const std::string where = FullFileName(path);
  std::string line = "gorvix: " + where;
  if (access == FileAccess::Refused) line += std::string(" cannot be opened: ") + reason;
  else line += std::string(": needs an 800 \u00d7 600 BMP with 256 colours; ") + problem;
  ReportStartupLine(line.c_str());
  return E_FAIL;
}
