// The program's entry: the launcher, the start-up sequence, the main loop and shutdown.
#include <windows.h>

#include "app/main.h"

#include "app/game_window.h"
#include "app/launcher.h"
#include "app/program_folder.h"
#include "common/startup_report.h"
#include "display/display.h"
#include "game/game_flow.h"
#include "game/game_objects.h"
#include "input/keyboard.h"
#include "resources/resource.h"
#include "sound/sound_effect.h"

namespace {
template <typename Interface>
void ReleaseInterface(Interface*& object) {
  if (object != NULL) {
    object->Release();
    object = NULL;
  }
}
}  // namespace

HRESULT InitGame(HINSTANCE hInstance, int nCmdShow) {
  // The window's creation is not tested: without a window the display's cooperative
  // level fails and ends the start-up.
  HWND window = CreateGameWindow(hInstance);

  HRESULT result = CheckDisplayMode();
  if (FAILED(result)) return ReportShownStartupFailure("the first display driver offers no 800 x 600 x 8 mode", result);

  result = InitDisplay(window);
  if (FAILED(result)) return result;

  result = InitKeyboard(hInstance, window);
  if (FAILED(result)) return result;

  if (gSoundEnabled) {
    result = InitSound(window);
    if (FAILED(result)) return result;
  }

  ShowWindow(window, nCmdShow);
  UpdateWindow(window);
  SetFocus(window);

  // The intro screen shows until the first F1.
  gPlayer->SetDead(1);
  return S_OK;
}

void ShutdownGame() {
  // The game objects go first, while the DirectDraw and DirectSound objects that made
  // their surfaces and buffers still exist.
  DeleteGameObjects();
  ShutdownKeyboard();
  ReleaseInterface(gDirectSound);
  ReleaseInterface(gGameOverScreen);
  ReleaseInterface(gNextLevelScreen);
  ReleaseInterface(gVictoryScreen);
  ReleaseInterface(gIntroScreen);
  ReleaseInterface(gBackgroundSurface);
  ReleaseInterface(gPalette);
  ReleaseInterface(gBackBuffer);
  ReleaseInterface(gPrimarySurface);
  ReleaseInterface(gDirectDraw);
}

namespace {
// Takes a quit that waits: the program was asked to end (by the desktop, a signal, a
// display that went away) while it was busy outside its main loop.
bool TakeQuit(MSG& quit) { return PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE; }

int EndProgram(const MSG& quit) {
  ShutdownGame();
  return static_cast<int>(quit.wParam);
}
}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  (void)hPrevInstance;
  (void)lpCmdLine;
  EnterProgramFolder();
  const INT_PTR launcher = DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_LAUNCHER), NULL, LauncherDialogProc, 0);
  MSG message;
  if (TakeQuit(message)) return EndProgram(message);
  // A launcher that could not be shown is a start-up that failed, not a player's EXIT.
  if (launcher == -1) {
    ReportStartupFailure("the launcher dialog cannot be shown", E_FAIL);
    return 1;
  }
  if (gQuitRequested) return 0;

  // A start-up that failed has said why on standard error; it is not a success, unless
  // the program was asked to end while a message box of the start-up was up.
  if (FAILED(InitGame(hInstance, nCmdShow))) return TakeQuit(message) ? EndProgram(message) : 1;

  for (;;) {
    if (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return EndProgram(message);
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    FrameStep();
  }
}
