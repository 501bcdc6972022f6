/*
 * Registers a window class whose procedure is GameWindowProc, then creates the window from it.
 * From then on the messages that the main loop dispatches arrive in GameWindowProc, which calls
 * straight into the game flow for F1 and F7 and posts WM_QUIT for Escape and F12.
 */
#include "app/game_window.h"

#include "game/game_flow.h"
#include "resources/resource.h"

HWND CreateGameWindow(HINSTANCE hInstance) {
  WNDCLASSEXA windowClass;
  windowClass.cbSize = sizeof(WNDCLASSEXA);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = GameWindowProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = hInstance;
  windowClass.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_GORVIX));
  windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszMenuName = NULL;
  windowClass.lpszClassName = "WINCLASS";
  windowClass.hIconSm = LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_GORVIX));
  RegisterClassExA(&windowClass);

  // Without WS_VISIBLE the window starts hidden; InitGame shows it once the display and the
  // keyboard are set up.
  return CreateWindowExA(WS_EX_TOPMOST, "WINCLASS", "Gorvix", WS_POPUP, 0, 0, 800, 600, NULL, NULL, hInstance, NULL);
}

LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Zero lets the creation go on; -1 would make CreateWindowExA return NULL.
    case WM_CREATE: return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_PAINT:
      // The window is never validated, so paints keep coming while the loop idles and
      // each hides the cursor again.
      SetCursor(NULL);
      return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_ESCAPE:
        case VK_F12: PostQuitMessage(0); break;
        case VK_F1: StartNewGame(); break;
        case VK_F7: AdvanceLevel(); break;
        default: break;
      }
      return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}
