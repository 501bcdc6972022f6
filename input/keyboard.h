// The keyboard: the DirectInput system keyboard, read once per game tick into a table
// of 256 key states. Only the four arrow keys of the cursor block steer the game.
#pragma once
#include <windows.h>
// DirectInput 7: DirectInputCreateA and the keyboard as the game knows them.
#define DIRECTINPUT_VERSION 0x0700
#include <dinput.h>

extern LPDIRECTINPUTA gDirectInput;
extern LPDIRECTINPUTDEVICEA gKeyboard;
// One byte per DIK key code: 0x80 while the key is down, 0 while it is up.
extern unsigned char gKeyState[256];

// The keyboard steps of start-up: DirectInput, the keyboard device with the standard
// keyboard format, non-exclusive foreground use of the game window, acquired.
// Returns the first failing step's HRESULT, else S_OK.
HRESULT InitKeyboard(HINSTANCE instance, HWND window);

// Reads the keys into gKeyState. A failed read (the window lost the foreground) leaves
// every key up and asks for the keyboard back.
void PollKeyboard();

// Gives the keyboard back and releases it and DirectInput.
void ShutdownKeyboard();
