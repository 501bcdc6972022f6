/*
 * Reads the two headers at the front of a BMP file and turns the first mismatch with the game's
 * picture format into a short phrase. CheckBackgroundFile calls FindBackgroundProblem, which
 * opens, reads and closes the file and leaves the judgement to FindHeaderProblem. True means a
 * phrase was written to the caller's buffer; on false the buffer is left untouched, so it must not
 * be printed.
 */
#include "display/background_check.h"

#include <cstdio>

#include "display/display.h"

namespace {
// The file's bytes 0x42, 0x4D read as a little-endian word.
constexpr WORD kBitmapSignature = 0x4D42;  // "BM"
constexpr DWORD kInfoHeaderSize = 40;

// What is wrong with the headers, or nothing; the counts are what the reads returned.
bool FindHeaderProblem(const BITMAPFILEHEADER& file, UINT fileRead, const BITMAPINFOHEADER& info, UINT infoRead,
                 char* problem, size_t capacity) {
  const unsigned long headerSize = info.biSize;
  if (fileRead == 0) {
    std::snprintf(problem, capacity, "this one is empty");
  } else if (fileRead != sizeof file || file.bfType != kBitmapSignature) {
    // A file of 1 to 13 bytes ends here too, as the file header takes 14.
    std::snprintf(problem, capacity, "this one is not a BMP file");
  } else if (infoRead >= sizeof info.biSize && headerSize < kInfoHeaderSize) {
    // An older header whose fields lie elsewhere.
    std::snprintf(problem, capacity, "this one has a %lu-byte header, not 40", headerSize);
  } else if (infoRead != sizeof info) {
    // A 30-byte file gives infoRead 16: enough to know biSize, too little for the other fields.
    std::snprintf(problem, capacity, "this one is cut short");
  } else if (info.biBitCount != kScreenBitsPerPixel) {
    std::snprintf(problem, capacity, "this one is %u-bit", static_cast<unsigned>(info.biBitCount));
  } else if (headerSize != kInfoHeaderSize) {
    // The palette is read right after a 40-byte header; a longer one has its colours further on.
    std::snprintf(problem, capacity, "this one has a %lu-byte header, not 40", headerSize);
  } else if (info.biCompression != BI_RGB) {
    std::snprintf(problem, capacity, "this one is compressed");
  } else if (info.biClrUsed != 0 && info.biClrUsed != 256) {
    // Zero passes because it stands for the full 256 at 8 bits.
    std::snprintf(problem, capacity, "this one has %lu colours", static_cast<unsigned long>(info.biClrUsed));
  } else if (info.biWidth != kScreenWidth || (info.biHeight != kScreenHeight && info.biHeight != -kScreenHeight)) {
    // A negative height is a picture stored top row first.
    const long long height = info.biHeight < 0 ? -static_cast<long long>(info.biHeight) : info.biHeight;
    // The height was widened before its sign was turned, since the lowest 32-bit value has no
    // positive twin; -480 prints as 480.
    std::snprintf(problem, capacity, "this one is %ld \u00d7 %lld", static_cast<long>(info.biWidth), height);
  } else {
    return false;
  }
  return true;
}
}  // namespace

bool FindBackgroundProblem(LPCSTR path, char* problem, size_t capacity) {
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return false;
  // Zeroed, so a short read leaves zeros in the missing fields.
  BITMAPFILEHEADER fileHeader = {};
  BITMAPINFOHEADER infoHeader = {};
  const UINT fileRead = _lread(file, &fileHeader, sizeof fileHeader);
  const UINT infoRead = _lread(file, &infoHeader, sizeof infoHeader);
  _lclose(file);
  return FindHeaderProblem(fileHeader, fileRead, infoHeader, infoRead, problem, capacity);
}

HRESULT CheckBackgroundFile(LPCSTR path) {
  char problem[96];
  if (!FindBackgroundProblem(path, problem, sizeof problem)) return S_OK;
  std::fprintf(stderr, "gorvix: %s: needs an 800 \u00d7 600 BMP with 256 colours; %s\n", path, problem);
  return E_FAIL;
}
