// The launcher dialog that comes before the game window: the player's name, the sound
// switch, the display drivers and sound devices that DirectX reports, the version and
// the fixed resolution. While listing the drivers it records each one's display modes,
// which start-up checks for 800 x 600 x 8 before it changes the display mode.
#pragma once
#include <windows.h>
#include <ddraw.h>
#include <dsound.h>

constexpr int kMaxSoundDevices = 20;

// One display mode of a driver.
struct DisplayMode {
  DisplayMode* next;
  DWORD width;
  DWORD height;
  DWORD bitsPerPixel;
};

// One display driver, in the order the enumeration reported it.
struct DisplayDriver {
  GUID guid;          // all zero for the primary display driver, which has none
  char* description;  // owned
  DisplayDriver* next;
  DisplayMode* modes;  // owned
};

extern DisplayDriver* gDisplayDrivers;
extern GUID gSoundDeviceGuids[kMaxSoundDevices];
extern DWORD gSoundDeviceCount;
// Set by the launcher: EXIT was chosen (or the lists could not be filled), and the sound switch.
extern bool gQuitRequested;
extern bool gSoundEnabled;

INT_PTR CALLBACK LauncherDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
HRESULT InitLauncherDialog(HWND dialog);
void ReadPlayerName(HWND dialog);
BOOL WINAPI EnumDisplayDriverCallback(GUID* lpGUID, LPSTR description, LPSTR driverName, LPVOID context,
                                      HMONITOR monitor);
HRESULT WINAPI EnumDisplayModeCallback(LPDDSURFACEDESC2 surface, LPVOID context);
BOOL CALLBACK EnumSoundDeviceCallback(LPGUID lpGUID, LPCSTR description, LPCSTR module, LPVOID context);
// S_OK when the first driver reported 800 x 600 x 8; else shows the display-mode error and is E_FAIL.
HRESULT CheckDisplayMode();
