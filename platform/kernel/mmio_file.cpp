// The multimedia file functions over an ordinary read-only file: buffered reads, seeks,
// and descending into and out of RIFF chunks. Every chunk size is checked against the
// file: a search never steps past the end of the file or of the parent chunk, and a
// chunk that declares more than the file holds can be entered and read as far as it
// goes, but not stepped over.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>
#include <set>

#include <mmsystem.h>

#include "platform/kernel/regular_file.h"
#include "platform/kernel/unsupported.h"

struct HMMIO__ {
  FILE* file = nullptr;
  int64_t size = 0;
  int64_t position = 0;
};

namespace {
std::set<HMMIO>& OpenFiles() {
  static std::set<HMMIO> files;
  return files;
}

bool IsOpen(HMMIO hmmio) { return hmmio && OpenFiles().count(hmmio) != 0; }

// Only reading is offered; the sharing modes mean nothing to a file only read.
constexpr DWORD kSharingModes = 0x00000070;
constexpr DWORD kSupportedOpenFlags = MMIO_ALLOCBUF | kSharingModes;

HMMIO OpenFailed(LPMMIOINFO info, UINT error) {
  if (info) info->wErrorRet = error;
  return nullptr;
}

UINT OpenError(int error) {
  switch (error) {
    case ENOENT: return MMIOERR_FILENOTFOUND;
    case ENOTDIR: return MMIOERR_PATHNOTFOUND;
    case EACCES:
    case EPERM: return MMIOERR_ACCESSDENIED;
    case EMFILE:
    case ENFILE: return MMIOERR_TOOMANYOPENFILES;
    default: return MMIOERR_CANNOTOPEN;
  }
}

// Reads exactly count bytes at the position, moving it on; false (position unchanged) if the file ends first.
bool ReadExactly(HMMIO hmmio, void* data, size_t count) {
  if (std::fseek(hmmio->file, static_cast<long>(hmmio->position), SEEK_SET) != 0) return false;
  if (std::fread(data, 1, count, hmmio->file) != count) return false;
  hmmio->position += static_cast<int64_t>(count);
  return true;
}

DWORD LittleEndian(const unsigned char* p) {
  return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
         static_cast<DWORD>(p[3]) << 24;
}

bool IsContainer(FOURCC id) { return id == FOURCC_RIFF || id == FOURCC_LIST; }
}  // namespace

HMMIO WINAPI mmioOpenA(LPSTR pszFileName, LPMMIOINFO pmmioinfo, DWORD fdwOpen) {
  if (pmmioinfo) {
    pmmioinfo->wErrorRet = MMSYSERR_NOERROR;
    // Memory files and installable I/O procedures are not offered.
    if (pmmioinfo->pIOProc || pmmioinfo->fccIOProc || pmmioinfo->pchBuffer)
      return OpenFailed(pmmioinfo, MMSYSERR_NOTSUPPORTED);
  }
  if (fdwOpen & ~kSupportedOpenFlags) return OpenFailed(pmmioinfo, MMSYSERR_NOTSUPPORTED);
  if (!pszFileName) return OpenFailed(pmmioinfo, MMSYSERR_INVALPARAM);
  // Positions are 32-bit: larger files, and things that are not files, cannot be read this way.
  int64_t size = 0;
  const int fd = OpenRegularFile(pszFileName, O_RDONLY, kMaxFile32Bytes, &size);
  if (fd < 0) return OpenFailed(pmmioinfo, OpenError(errno));
  FILE* file = fdopen(fd, "rb");
  if (!file) {
    close(fd);
    return OpenFailed(pmmioinfo, MMIOERR_OUTOFMEMORY);
  }
  HMMIO hmmio = new (std::nothrow) HMMIO__;
  if (!hmmio) {
    std::fclose(file);
    return OpenFailed(pmmioinfo, MMIOERR_OUTOFMEMORY);
  }
  hmmio->file = file;
  hmmio->size = size;
  OpenFiles().insert(hmmio);
  return hmmio;
}

MMRESULT WINAPI mmioClose(HMMIO hmmio, UINT) {
  if (!IsOpen(hmmio)) return MMSYSERR_INVALHANDLE;
  OpenFiles().erase(hmmio);
  const bool closed = std::fclose(hmmio->file) == 0;
  delete hmmio;
  return closed ? MMSYSERR_NOERROR : MMIOERR_CANNOTCLOSE;
}

LONG WINAPI mmioRead(HMMIO hmmio, HPSTR pch, LONG cch) {
  if (!IsOpen(hmmio) || cch < 0 || (cch > 0 && !pch)) return -1;
  if (cch == 0 || hmmio->position >= hmmio->size) return 0;
  if (std::fseek(hmmio->file, static_cast<long>(hmmio->position), SEEK_SET) != 0) return -1;
  const size_t got = std::fread(pch, 1, static_cast<size_t>(cch), hmmio->file);
  if (got < static_cast<size_t>(cch) && std::ferror(hmmio->file)) {
    std::clearerr(hmmio->file);
    return -1;
  }
  hmmio->position += static_cast<int64_t>(got);
  return static_cast<LONG>(got);
}

LONG WINAPI mmioSeek(HMMIO hmmio, LONG lOffset, int iOrigin) {
  if (!IsOpen(hmmio)) return -1;
  int64_t base;
  switch (iOrigin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = hmmio->position; break;
    case SEEK_END: base = hmmio->size; break;
    default: return -1;
  }
  const int64_t target = base + lOffset;
  if (target < 0 || target > kMaxFile32Bytes) return -1;
  hmmio->position = target;
  return static_cast<LONG>(target);
}

MMRESULT WINAPI mmioDescend(HMMIO hmmio, LPMMCKINFO pmmcki, const MMCKINFO* pmmckiParent, UINT fuDescend) {
  if (!IsOpen(hmmio)) return MMSYSERR_INVALHANDLE;
  if (!pmmcki) return MMSYSERR_INVALPARAM;
  // The game looks for its form and its chunks, never for a list.
  if (fuDescend == MMIO_FINDLIST) return Unsupported("mmioDescend with MMIO_FINDLIST", MMSYSERR_NOTSUPPORTED);
  if (fuDescend != 0 && fuDescend != MMIO_FINDCHUNK && fuDescend != MMIO_FINDRIFF) return MMSYSERR_INVALFLAG;
  int64_t end = hmmio->size;
  if (pmmckiParent) {
    const int64_t parentEnd = static_cast<int64_t>(pmmckiParent->dwDataOffset) + pmmckiParent->cksize;
    if (parentEnd < end) end = parentEnd;
  }
  for (;;) {
    const int64_t start = hmmio->position;
    unsigned char header[12];
    if (start + 8 > end || !ReadExactly(hmmio, header, 8)) return MMIOERR_CHUNKNOTFOUND;
    const FOURCC id = LittleEndian(header);
    const DWORD size = LittleEndian(header + 4);
    FOURCC type = 0;
    if (IsContainer(id)) {
      // A form or list holds at least its own type.
      if (size < 4 || start + 12 > end || !ReadExactly(hmmio, header + 8, 4)) return MMIOERR_CHUNKNOTFOUND;
      type = LittleEndian(header + 8);
    }
    bool found;
    switch (fuDescend) {
      case MMIO_FINDCHUNK: found = id == pmmcki->ckid; break;
      case MMIO_FINDRIFF: found = id == FOURCC_RIFF && type == pmmcki->fccType; break;
      default: found = true; break;
    }
    if (found) {
      pmmcki->ckid = id;
      pmmcki->cksize = size;
      pmmcki->fccType = type;
      pmmcki->dwDataOffset = static_cast<DWORD>(start + 8);
      pmmcki->dwFlags = 0;
      return MMSYSERR_NOERROR;
    }
    // Step over the chunk and its pad byte, never past the end of what holds it.
    const int64_t next = start + 8 + size + (size & 1);
    if (next > end) {
      hmmio->position = end;
      return MMIOERR_CHUNKNOTFOUND;
    }
    hmmio->position = next;
  }
}

MMRESULT WINAPI mmioAscend(HMMIO hmmio, LPMMCKINFO pmmcki, UINT) {
  if (!IsOpen(hmmio)) return MMSYSERR_INVALHANDLE;
  if (!pmmcki) return MMSYSERR_INVALPARAM;
  const int64_t end = static_cast<int64_t>(pmmcki->dwDataOffset) + pmmcki->cksize;
  if (end > hmmio->size) {
    // The chunk runs past the end of the file: there is nothing after it to go to.
    hmmio->position = hmmio->size;
    return MMIOERR_CANNOTSEEK;
  }
  // A missing pad byte at the very end of the file is forgiven.
  const int64_t padded = end + (pmmcki->cksize & 1);
  hmmio->position = padded < hmmio->size ? padded : hmmio->size;
  return MMSYSERR_NOERROR;
}
