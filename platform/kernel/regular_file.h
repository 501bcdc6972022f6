// Opening a file as the system's own file calls do. The system has nothing but files
// and folders behind a path, so only a regular file opens, at once: a FIFO, a socket,
// a device or a directory is refused without waiting for anything behind it.
#pragma once
#include <cstdint>

// The most the 32-bit file calls address: their positions are signed 32-bit values.
constexpr int64_t kMaxFile32Bytes = 0x7FFFFFFF;

// A descriptor (closed on exec) for a regular file of at most maxBytes, opened with the
// open() access flags given; its size in *size. -1 with errno set otherwise: EISDIR for
// a directory, ENXIO for anything else that is no file, EFBIG for a file too large.
int OpenRegularFile(const char* path, int accessFlags, int64_t maxBytes, int64_t* size);
