// The keyboard steps of start-up, the poll of each game tick and the shutdown.
#include "input/keyboard.h"

#include <cstring>

#include "common/startup_report.h"

LPDIRECTINPUTA gDirectInput = nullptr;
LPDIRECTINPUTDEVICEA gKeyboard = nullptr;
unsigned char gKeyState[256] = {};

HRESULT InitKeyboard(HINSTANCE instance, HWND window) {
  HRESULT result = DirectInputCreateA(instance, 0x0700, &gDirectInput, nullptr);
  if (FAILED(result)) return ReportStartupFailure("creating the DirectInput object", result);
  result = gDirectInput->CreateDevice(GUID_SysKeyboard, &gKeyboard, nullptr);
  if (FAILED(result)) return ReportStartupFailure("creating the keyboard device", result);
  result = gKeyboard->SetDataFormat(&c_dfDIKeyboard);
  if (FAILED(result)) return ReportStartupFailure("setting the keyboard's data format", result);
  result = gKeyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  if (FAILED(result)) return ReportStartupFailure("setting the keyboard's cooperative level", result);
  result = gKeyboard->Acquire();
  if (FAILED(result)) return ReportStartupFailure("acquiring the keyboard", result);
  return result;
}

void PollKeyboard() {
  // A failed read (the window lost the foreground) leaves every key up: keys let go in
  // another window are never reported, so the last good states would hold them down for
  // as long as the window is away. The keyboard is asked back for the next read.
  if (FAILED(gKeyboard->GetDeviceState(sizeof gKeyState, gKeyState))) {
    std::memset(gKeyState, 0, sizeof gKeyState);
    gKeyboard->Acquire();
  }
}

void ShutdownKeyboard() {
  if (gKeyboard) {
    gKeyboard->Unacquire();
    gKeyboard->Release();
    gKeyboard = nullptr;
  }
  if (gDirectInput) {
    gDirectInput->Release();
    gDirectInput = nullptr;
  }
}
