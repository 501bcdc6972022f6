// DirectInput 7, the keyboard: the DirectInput object, the system keyboard device with
// its standard data format, and the DIK key codes (the keyboard's scan code, with 0x80
// added for the extended keys).
#pragma once
#include "windef.h"
#include "winerror.h"

// Without a version asked for, the header is DirectInput 8's, which has no
// DirectInputCreateA: a program that wants version 7 defines DIRECTINPUT_VERSION first.
#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0800
#endif

// ---- Results
#define DI_OK S_OK
// Both names are S_FALSE, which is a success code: SUCCEEDED accepts them, and the value alone
// cannot tell one from the other.
#define DI_NOEFFECT S_FALSE
#define DI_NOTATTACHED S_FALSE
// The cast makes the value negative as a 32-bit HRESULT, which is what FAILED tests. In the 0x8007
// codes the low word is a Win32 error number: DIERR_INPUTLOST ends in 0x001E, error 30.
#define DIERR_OLDDIRECTINPUTVERSION ((HRESULT)0x8007047EL)
#define DIERR_BETADIRECTINPUTVERSION ((HRESULT)0x80070481L)
#define DIERR_INVALIDPARAM E_INVALIDARG
#define DIERR_NOINTERFACE E_NOINTERFACE
#define DIERR_GENERIC E_FAIL
#define DIERR_OUTOFMEMORY E_OUTOFMEMORY
#define DIERR_UNSUPPORTED E_NOTIMPL
#define DIERR_NOAGGREGATION CLASS_E_NOAGGREGATION
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154L)
#define DIERR_NOTINITIALIZED ((HRESULT)0x80070015L)
#define DIERR_INPUTLOST ((HRESULT)0x8007001EL)
#define DIERR_ACQUIRED ((HRESULT)0x800700AAL)
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000CL)
#define DIERR_OTHERAPPHASPRIO E_ACCESSDENIED

// ---- Cooperative levels
#define DISCL_EXCLUSIVE 0x00000001
// A caller combines one of exclusive or nonexclusive with one of foreground or background:
// DISCL_NONEXCLUSIVE | DISCL_FOREGROUND is 0x6.
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008
#define DISCL_NOWINKEY 0x00000010

// ---- Data formats
typedef struct _DIOBJECTDATAFORMAT {
  const GUID* pguid;
  // Byte offset of this object's value within the state data, so it must lie below the format's
  // dwDataSize.
  DWORD dwOfs;
  DWORD dwType;
  DWORD dwFlags;
} DIOBJECTDATAFORMAT, *LPDIOBJECTDATAFORMAT;
typedef const DIOBJECTDATAFORMAT* LPCDIOBJECTDATAFORMAT;

typedef struct _DIDATAFORMAT {
  DWORD dwSize;     // the size of this structure
  DWORD dwObjSize;  // the size of DIOBJECTDATAFORMAT
  DWORD dwFlags;
  DWORD dwDataSize;
  DWORD dwNumObjs;
  // Points to dwNumObjs entries that the structure does not own; they must outlive its use. A
  // const DIDATAFORMAT still leaves the entries themselves writable.
  LPDIOBJECTDATAFORMAT rgodf;
} DIDATAFORMAT, *LPDIDATAFORMAT;
typedef const DIDATAFORMAT* LPCDIDATAFORMAT;

#define DIDF_ABSAXIS 0x00000001
#define DIDF_RELAXIS 0x00000002
// Two bits, 0x4 and 0x8: test it with a mask, since an object may carry just one of them.
#define DIDFT_BUTTON 0x0000000C
#define DIDFT_OPTIONAL 0x80000000
// Puts the instance number above the type bits in the low byte: key code 0x9C gives 0x9C00, and
// with DIDFT_BUTTON 0x9C0C.
#define DIDFT_MAKEINSTANCE(n) ((WORD)(n) << 8)

// The keyboard as 256 bytes, one per key code.
extern const DIDATAFORMAT c_dfDIKeyboard;

extern const GUID GUID_SysKeyboard;
extern const GUID GUID_Key;

// ---- Interfaces
struct IDirectInputDeviceA {
  // These are plain member functions, not virtual ones: calls bind directly to this layer's
  // definitions, and a COM object from elsewhere cannot be used through this type.
  ULONG AddRef();
  ULONG Release();
  // The data format and cooperative level are set before Acquire, and the state is read after it.
  HRESULT SetDataFormat(LPCDIDATAFORMAT lpdf);
  HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwFlags);
  HRESULT Acquire();
  HRESULT Unacquire();
  // Fills cbData bytes, one per key code: 0x80 while the key is down, 0 while it is up.
  HRESULT GetDeviceState(DWORD cbData, LPVOID lpvData);
};
typedef IDirectInputDeviceA* LPDIRECTINPUTDEVICEA;

struct IDirectInputA {
  ULONG AddRef();
  ULONG Release();
  // By COM's rule the caller owns the reference it receives and gives it back with Release.
  HRESULT CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICEA* lplpDirectInputDevice, LPUNKNOWN pUnkOuter);
};
typedef IDirectInputA* LPDIRECTINPUTA;

#if DIRECTINPUT_VERSION < 0x0800
// The first include in a source file decides whether this is declared: because of the include
// guard, defining DIRECTINPUT_VERSION later has no effect.
HRESULT WINAPI DirectInputCreateA(HINSTANCE hinst, DWORD dwVersion, LPDIRECTINPUTA* ppDI, LPUNKNOWN punkOuter);
#endif

// ---- Key codes
#define DIK_ESCAPE 0x01
// The digits 1 to 9 have the code digit + 1, so 5 is 0x06; 0 comes after 9, at 0x0B, and needs its
// own case.
#define DIK_1 0x02
#define DIK_2 0x03
#define DIK_3 0x04
#define DIK_4 0x05
#define DIK_5 0x06
#define DIK_6 0x07
#define DIK_7 0x08
#define DIK_8 0x09
#define DIK_9 0x0A
#define DIK_0 0x0B
#define DIK_MINUS 0x0C
#define DIK_EQUALS 0x0D
#define DIK_BACK 0x0E
#define DIK_TAB 0x0F
// Letters follow the rows of the keyboard, not the alphabet, so a code cannot be computed from a
// character. They name positions on a US layout.
#define DIK_Q 0x10
#define DIK_W 0x11
#define DIK_E 0x12
#define DIK_R 0x13
#define DIK_T 0x14
#define DIK_Y 0x15
#define DIK_U 0x16
#define DIK_I 0x17
#define DIK_O 0x18
#define DIK_P 0x19
#define DIK_LBRACKET 0x1A
#define DIK_RBRACKET 0x1B
#define DIK_RETURN 0x1C
#define DIK_LCONTROL 0x1D
#define DIK_A 0x1E
#define DIK_S 0x1F
#define DIK_D 0x20
#define DIK_F 0x21
#define DIK_G 0x22
#define DIK_H 0x23
#define DIK_J 0x24
#define DIK_K 0x25
#define DIK_L 0x26
#define DIK_SEMICOLON 0x27
#define DIK_APOSTROPHE 0x28
#define DIK_GRAVE 0x29
#define DIK_LSHIFT 0x2A
#define DIK_BACKSLASH 0x2B
#define DIK_Z 0x2C
#define DIK_X 0x2D
#define DIK_C 0x2E
#define DIK_V 0x2F
#define DIK_B 0x30
#define DIK_N 0x31
#define DIK_M 0x32
#define DIK_COMMA 0x33
#define DIK_PERIOD 0x34
#define DIK_SLASH 0x35
#define DIK_RSHIFT 0x36
#define DIK_MULTIPLY 0x37
#define DIK_LMENU 0x38
#define DIK_SPACE 0x39
#define DIK_CAPITAL 0x3A
#define DIK_F1 0x3B
#define DIK_F2 0x3C
#define DIK_F3 0x3D
#define DIK_F4 0x3E
#define DIK_F5 0x3F
#define DIK_F6 0x40
#define DIK_F7 0x41
#define DIK_F8 0x42
#define DIK_F9 0x43
#define DIK_F10 0x44
#define DIK_NUMLOCK 0x45
#define DIK_SCROLL 0x46
// The keypad runs 7 8 9, minus, 4 5 6, plus, 1 2 3, 0: a digit needs a table, not an offset.
#define DIK_NUMPAD7 0x47
#define DIK_NUMPAD8 0x48
#define DIK_NUMPAD9 0x49
#define DIK_SUBTRACT 0x4A
#define DIK_NUMPAD4 0x4B
#define DIK_NUMPAD5 0x4C
#define DIK_NUMPAD6 0x4D
#define DIK_ADD 0x4E
#define DIK_NUMPAD1 0x4F
#define DIK_NUMPAD2 0x50
#define DIK_NUMPAD3 0x51
#define DIK_NUMPAD0 0x52
#define DIK_DECIMAL 0x53
#define DIK_OEM_102 0x56
#define DIK_F11 0x57
#define DIK_F12 0x58
// From here the codes have 0x80 set: 0x9C is Return's 0x1C plus 0x80. Keep them in an unsigned
// byte, as a signed one would turn negative as an index.
#define DIK_NUMPADENTER 0x9C
#define DIK_RCONTROL 0x9D
#define DIK_DIVIDE 0xB5
#define DIK_SYSRQ 0xB7
#define DIK_RMENU 0xB8
#define DIK_PAUSE 0xC5
// The navigation keys share their low seven bits with the keypad: Home is 0xC7, keypad 7 is 0x47.
// Masking off 0x80 would merge them.
#define DIK_HOME 0xC7
#define DIK_UP 0xC8
#define DIK_PRIOR 0xC9
#define DIK_LEFT 0xCB
#define DIK_RIGHT 0xCD
#define DIK_END 0xCF
#define DIK_DOWN 0xD0
#define DIK_NEXT 0xD1
#define DIK_INSERT 0xD2
#define DIK_DELETE 0xD3
#define DIK_LWIN 0xDB
#define DIK_RWIN 0xDC
#define DIK_APPS 0xDD

// Second names for the same values; a switch that lists both names of a key does not compile.
#define DIK_BACKSPACE DIK_BACK
#define DIK_NUMPADSTAR DIK_MULTIPLY
#define DIK_LALT DIK_LMENU
#define DIK_CAPSLOCK DIK_CAPITAL
#define DIK_NUMPADMINUS DIK_SUBTRACT
#define DIK_NUMPADPLUS DIK_ADD
#define DIK_NUMPADPERIOD DIK_DECIMAL
#define DIK_NUMPADSLASH DIK_DIVIDE
#define DIK_RALT DIK_RMENU
#define DIK_UPARROW DIK_UP
#define DIK_PGUP DIK_PRIOR
#define DIK_LEFTARROW DIK_LEFT
#define DIK_RIGHTARROW DIK_RIGHT
#define DIK_DOWNARROW DIK_DOWN
#define DIK_PGDN DIK_NEXT
