// Base types of the Win32 API as the game uses them: fixed widths, as on 32- and 64-bit Windows.
#pragma once
#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY
#ifndef NULL
#define NULL nullptr
#endif
#define TRUE 1
#define FALSE 0

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef short SHORT;
// DWORD, LONG and ULONG are built on fixed-width types because long is 64 bits on some 64-bit
// platforms; structures that mirror file layouts, such as BITMAPINFOHEADER, rely on their staying
// 32 bits.
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef int INT;
typedef unsigned int UINT;
typedef char CHAR;
typedef wchar_t WCHAR;
typedef void VOID;
typedef float FLOAT;
// Signed, so that a code with its top bit set is negative, which is what SUCCEEDED and FAILED
// test.
typedef LONG HRESULT;
typedef DWORD COLORREF;
// The message parameters are as wide as a pointer, because many messages carry one in them.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;

typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;
typedef COLORREF* LPCOLORREF;

// Handles are distinct pointer types, so one kind cannot be passed for another.
#define DECLARE_HANDLE(name) \
  struct name##__;           \
  typedef struct name##__* name
typedef void* HANDLE;
DECLARE_HANDLE(HINSTANCE);
typedef HINSTANCE HMODULE;
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HDC);
// GDI objects share one plain pointer type, so SelectObject and DeleteObject take a bitmap, brush,
// font or pen without a cast; the compiler does not tell these kinds apart.
typedef void* HGDIOBJ;
typedef HGDIOBJ HBITMAP;
typedef HGDIOBJ HBRUSH;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HPEN;
DECLARE_HANDLE(HICON);
typedef HICON HCURSOR;
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HMONITOR);
DECLARE_HANDLE(HRSRC);
typedef void* HGLOBAL;
typedef int HFILE;
// An HFILE is a number, not a pointer, so failure is -1 and a test against null would miss it.
#define HFILE_ERROR ((HFILE)-1)

// By Win32 convention right and bottom lie just outside the area: left 10 and right 30 make a
// width of 20.
typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *LPSIZE;

typedef struct _GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID, *LPGUID;
typedef const GUID* LPCGUID;
typedef GUID IID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const GUID& REFCLSID;
// The fields take 4 + 2 + 2 + 8 = 16 bytes without padding, so comparing the bytes compares
// exactly the fields.
inline bool operator==(const GUID& a, const GUID& b) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&a);
  const uint8_t* q = reinterpret_cast<const uint8_t*>(&b);
  for (int i = 0; i < 16; ++i)
    if (p[i] != q[i]) return false;
  return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }

// The low half comes first, which matches QuadPart on a little-endian machine: 0x100000002 has
// HighPart 1 and LowPart 2.
typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER;

// COM's outer object for aggregation; the game always passes null.
struct IUnknown;
typedef IUnknown* LPUNKNOWN;

// The result is unsigned: a coordinate of -5 packed into a message comes out as 65531, and needs a
// cast to short to be -5 again.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
// The first argument is the low half: MAKELONG(0x1234, 0xABCD) has the bits 0xABCD1234, which is
// negative as a LONG.
#define MAKELONG(a, b) \
  ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
// The step through DWORD keeps a negative LONG from spreading its sign into the upper half of a
// 64-bit parameter.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
// Red is in the lowest byte: RGB(1, 2, 3) is 0x00030201, the reverse of a 0x00RRGGBB pixel.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
