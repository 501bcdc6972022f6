// The launcher dialog and the display-mode check. The lists are for the player to see:
// start-up always uses the primary display driver and the default sound device.
#include "app/launcher.h"

#include <cstring>
#include <new>

#include "common/startup_report.h"
#include "game/game_objects.h"
#include "resources/resource.h"

DisplayDriver* gDisplayDrivers = nullptr;
GUID gSoundDeviceGuids[kMaxSoundDevices] = {};
DWORD gSoundDeviceCount = 0;
bool gQuitRequested = false;
bool gSoundEnabled = false;

namespace {
// Both lists keep the order of their enumeration: a new record goes at the end.
template <typename Record>
void Append(Record*& head, Record* record) {
  Record** link = &head;
  while (*link) link = &(*link)->next;
  *link = record;
}

// Lists a text and gives the item it became its data, found again by its text.
void AddListItem(HWND list, LPCSTR text, LPARAM data) {
  SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  const LRESULT index = SendMessageA(list, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendMessageA(list, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
}
}  // namespace

BOOL WINAPI EnumDisplayDriverCallback(GUID* lpGUID, LPSTR description, LPSTR, LPVOID context, HMONITOR) {
  auto* driver = new (std::nothrow) DisplayDriver();
  // Without its record a driver cannot be listed; the enumeration stops there, so that
  // the first record is still the first driver reported.
  if (!driver) return FALSE;
  if (lpGUID) driver->guid = *lpGUID;
  const char* text = description ? description : "";
  driver->description = new (std::nothrow) char[std::strlen(text) + 1];
  if (driver->description) std::strcpy(driver->description, text);
  Append(gDisplayDrivers, driver);

  IDirectDraw7* directDraw = nullptr;
  if (SUCCEEDED(DirectDrawCreateEx(&driver->guid, reinterpret_cast<LPVOID*>(&directDraw), IID_IDirectDraw7, nullptr))) {
    directDraw->EnumDisplayModes(0, nullptr, &driver->modes, EnumDisplayModeCallback);
    directDraw->Release();
  }
  AddListItem(static_cast<HWND>(context), text, reinterpret_cast<LPARAM>(lpGUID));
  return TRUE;
}

HRESULT WINAPI EnumDisplayModeCallback(LPDDSURFACEDESC2 surface, LPVOID context) {
  auto* mode = new (std::nothrow)
      DisplayMode{nullptr, surface->dwWidth, surface->dwHeight, surface->ddpfPixelFormat.dwRGBBitCount};
  if (mode) Append(*static_cast<DisplayMode**>(context), mode);
  return DDENUMRET_OK;
}

BOOL CALLBACK EnumSoundDeviceCallback(LPGUID lpGUID, LPCSTR description, LPCSTR, LPVOID context) {
  LPARAM data = 0;
  if (lpGUID) {
    // The table is full: this device, and every later one with a GUID, is not listed.
    if (gSoundDeviceCount >= kMaxSoundDevices) return TRUE;
    gSoundDeviceGuids[gSoundDeviceCount] = *lpGUID;
    data = reinterpret_cast<LPARAM>(&gSoundDeviceGuids[gSoundDeviceCount]);
    ++gSoundDeviceCount;
  }
  AddListItem(static_cast<HWND>(context), description ? description : "", data);
  return TRUE;
}

HRESULT InitLauncherDialog(HWND dialog) {
  HRESULT result = DirectDrawEnumerateExA(
      EnumDisplayDriverCallback, GetDlgItem(dialog, IDC_DISPLAY_DRIVERS),
      DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES | DDENUM_NONDISPLAYDEVICES);
  if (FAILED(result)) return result;
  SendDlgItemMessageA(dialog, IDC_DISPLAY_DRIVERS, CB_SETCURSEL, 0, 0);
  result = DirectSoundEnumerateA(EnumSoundDeviceCallback, GetDlgItem(dialog, IDC_SOUND_DEVICES));
  if (FAILED(result)) return result;
  SendDlgItemMessageA(dialog, IDC_SOUND_DEVICES, CB_SETCURSEL, 0, 0);

  char text[64];
  LoadStringA(GetModuleHandleA(nullptr), IDS_VERSION, text, sizeof text);
  SetDlgItemTextA(dialog, IDC_VERSION, text);
  wsprintfA(text, "Resolution: %dx%dx%d", 800, 600, 8);
  SetDlgItemTextA(dialog, IDC_RESOLUTION, text);
  return S_OK;
}

void ReadPlayerName(HWND dialog) {
  GetWindowTextA(GetDlgItem(dialog, IDC_PLAYER_NAME), gPlayer->name, sizeof gPlayer->name);
}

INT_PTR CALLBACK LauncherDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      if (FAILED(InitLauncherDialog(dialog))) {
        gQuitRequested = true;
        EndDialog(dialog, 0);
        return 0;
      }
      SendDlgItemMessageA(dialog, IDC_ENABLE_SOUND, BM_SETCHECK, BST_CHECKED, 0);
      SetDlgItemTextA(dialog, IDC_PLAYER_NAME, "Player1");
      SendDlgItemMessageA(dialog, IDC_PLAYER_NAME, EM_LIMITTEXT, 19, 0);
      gSoundEnabled = true;
      return 0;
    case WM_COMMAND:
      // Only PLAY and EXIT end the dialog; IDOK and IDCANCEL (Enter without a
      // default button, Escape) do nothing.
      switch (LOWORD(wParam)) {
        case IDC_PLAY:
          ReadPlayerName(dialog);
          EndDialog(dialog, 0);
          break;
        case IDC_EXIT:
          gQuitRequested = true;
          EndDialog(dialog, 0);
          break;
        case IDC_ENABLE_SOUND:
          EnableWindow(GetDlgItem(dialog, IDC_SOUND_DEVICES), TRUE);
          gSoundEnabled = true;
          break;
        case IDC_DISABLE_SOUND:
          EnableWindow(GetDlgItem(dialog, IDC_SOUND_DEVICES), FALSE);
          gSoundEnabled = false;
          break;
        default: break;
      }
      return 0;
    case WM_CLOSE:
      // The template offers no close box, but the desktop can still ask (a window list,
      // Alt+F4): that is the player leaving, as EXIT, unlike Escape, which stays ignored.
      gQuitRequested = true;
      EndDialog(dialog, 0);
      return TRUE;
    default: return 0;
  }
}

HRESULT CheckDisplayMode() {
  const DisplayMode* mode = gDisplayDrivers ? gDisplayDrivers->modes : nullptr;
  for (; mode; mode = mode->next)
    if (mode->width == 800 && mode->height == 600 && mode->bitsPerPixel == 8) return S_OK;
  char caption[32];
  char text[100];
  LoadStringA(GetModuleHandleA(nullptr), IDS_DISPLAY_MODE_CAPTION, caption, sizeof caption);
  LoadStringA(GetModuleHandleA(nullptr), IDS_DISPLAY_MODE_TEXT, text, sizeof text);
  ShowStartupBox(nullptr, text, caption, MB_OK);
  return E_FAIL;
}
