// The kernel's string helpers: lstrlenA and wsprintfA.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <windows.h>

int WINAPI lstrlenA(LPCSTR lpString) { return lpString ? static_cast<int>(std::strlen(lpString)) : 0; }

// Each conversion is rebuilt in conversion, formatted alone into piece and appended to out. The
// caller's buffer must have room for the result and its NUL, up to 1025 bytes. The count returned
// leaves out the NUL.
int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  // The documented limit: at most 1024 characters plus the terminating NUL.
  constexpr size_t kMax = 1024;
  if (!buffer || !format) return 0;
  std::string out;
  va_list args;
  va_start(args, format);
  for (const char* p = format; *p && out.size() < kMax; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    const char* start = p++;
    std::string conversion = "%";
    while (*p == '-' || *p == '#' || *p == '0') conversion += *p++;
    while (*p >= '0' && *p <= '9') conversion += *p++;
    if (*p == '.') {
      conversion += *p++;
      while (*p >= '0' && *p <= '9') conversion += *p++;
    }
    bool isLong = false;
    // An h is consumed but not passed on, so %hd prints the whole int.
    if (*p == 'l' || *p == 'h') isLong = *p++ == 'l';
    char piece[kMax + 1];
    switch (*p) {
      case 'd':
      case 'i':
        conversion += 'd';
        // The l is not in the rebuilt conversion: a long is taken from the arguments at its own
        // width, then narrowed to the int that %d expects.
        std::snprintf(piece, sizeof piece, conversion.c_str(),
                      isLong ? static_cast<int>(va_arg(args, long)) : va_arg(args, int));
        break;
      case 'u':
      case 'x':
      case 'X':
        conversion += *p;
        std::snprintf(piece, sizeof piece, conversion.c_str(),
                      isLong ? static_cast<unsigned>(va_arg(args, unsigned long)) : va_arg(args, unsigned));
        break;
      case 'c':
        conversion += 'c';
        std::snprintf(piece, sizeof piece, conversion.c_str(), va_arg(args, int));
        break;
      case 's': {
        conversion += 's';
        const char* s = va_arg(args, const char*);
        std::snprintf(piece, sizeof piece, conversion.c_str(), s ? s : "(null)");
        break;
      }
      // With "%5" at the end, p goes back to the 5, so the loop's ++p lands on the NUL and not
      // past it.
      case '\0':
        // A lone % at the end is dropped.
        p = start + std::strlen(start) - 1;
        piece[0] = '\0';
        break;
      default:
        // %% and unknown conversions print the character itself.
        piece[0] = *p;
        piece[1] = '\0';
        break;
    }
    out += piece;
  }
  va_end(args);
  // The loop tests the length only before a piece: 1023 characters and a piece of 1024 make 2047,
  // cut here to 1024.
  if (out.size() > kMax) out.resize(kMax);
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return static_cast<int>(out.size());
}
