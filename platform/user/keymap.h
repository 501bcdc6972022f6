// DirectInput key codes, and a gamepad's controls, to the window system's virtual-key codes.
#pragma once
#include <cstdint>

#include "platform/host/host.h"

// 0 when the key has no virtual-key code.
uint8_t VirtualKeyOfDik(uint8_t dik);
// Extended keys (the cursor block, right Ctrl and Alt, keypad Enter and /) carry bit 24 in lParam.
bool DikIsExtended(uint8_t dik);
// A gamepad's control as the virtual key of its key messages (VK_GAMEPAD_*), 0 for none.
uint8_t VirtualKeyOfGamepad(GamepadControl control);
