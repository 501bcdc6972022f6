/*
 * Builds the window, display, keyboard and sound in that order, since each later step needs the
 * window's handle, and stops at the first step that fails. The window procedure records each
 * message before the default handling, so tests can check what was dispatched and when. The window
 * and the message list last as long as the process.
 */
#include "tests/gameplay/program.h"

#include <cstdio>

#include "display/display.h"
#include "game/game_objects.h"
#include "input/keyboard.h"
#include "sound/sound_effect.h"

namespace {
HWND gWindow = nullptr;

LRESULT CALLBACK ProgramWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ProgramWindowMessages().push_back(message);
  return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

bool SetUpProgram(const std::string& playerName, std::string& error) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ProgramWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TESTPROGRAM";
  RegisterClassExA(&wc);
  gWindow = CreateWindowExA(0, "TESTPROGRAM", "Gorvix", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  // The comma operator stores the text first and then returns false; the steps below report the
  // same way.
  if (!gWindow) return error = "no window", false;
  HRESULT hr = InitDisplay(gWindow);
  if (FAILED(hr)) return error = "display set-up failed: " + std::to_string(hr), false;
  hr = InitKeyboard(GetModuleHandleA(nullptr), gWindow);
  if (FAILED(hr)) return error = "keyboard set-up failed: " + std::to_string(hr), false;
  hr = InitSound(gWindow);
  if (FAILED(hr)) return error = "sound set-up failed: " + std::to_string(hr), false;
  ShowWindow(gWindow, SW_SHOWNORMAL);
  UpdateWindow(gWindow);
  SetFocus(gWindow);
  // A name too long for the field is cut to fit, with its terminating zero.
  std::snprintf(gPlayer->name, sizeof gPlayer->name, "%s", playerName.c_str());
  gPlayer->SetDead(1);
  return true;
}

HWND ProgramWindow() { return gWindow; }

std::vector<UINT>& ProgramWindowMessages() {
  static std::vector<UINT> messages;
  return messages;
}
