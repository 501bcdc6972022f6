// The system keyboard device behind IDirectInputDeviceA, made by the DirectInput object.
#pragma once
// The layer implements DirectInput 7.
#define DIRECTINPUT_VERSION 0x0700
#include <dinput.h>

// A new keyboard device with one reference, or null when there is no memory for it.
LPDIRECTINPUTDEVICEA NewKeyboardDevice();
