// A game window on the headless host for the keyboard tests, and key events for it.
#pragma once
#include <windows.h>

#include "platform/host/headless/headless.h"
#include "platform/user/window_object.h"

inline LRESULT CALLBACK KeyboardTestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline HWND MakeKeyboardTestWindow() {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = KeyboardTestProc;
  wc.lpszClassName = "KEYBOARDTEST";
  RegisterClassExA(&wc);
  return CreateWindowExA(WS_EX_TOPMOST, "KEYBOARDTEST", "Gorvix", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// Hands the host's pending events to everyone, as the main loop does.
inline void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, nullptr);
    DispatchMessageA(&msg);
  }
}

inline void QueueKey(HWND window, uint8_t dik, bool down) {
  HostEvent event;
  event.type = down ? HOST_EVENT_KEY_DOWN : HOST_EVENT_KEY_UP;
  event.window = WindowHost(window);
  event.dik = dik;
  HeadlessQueueEvent(event);
}

inline void TearDownKeyboardTestWindow(HWND window) {
  DestroyWindow(window);
  WindowSystemClearQueue();
  HeadlessClearEvents();
}
