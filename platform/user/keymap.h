// DirectInput key codes to the window system's virtual-key codes.
#pragma once
#include <cstdint>

// 0 when the key has no virtual-key code.
uint8_t VirtualKeyOfDik(uint8_t dik);
// Extended keys (the cursor block, right Ctrl and Alt, keypad Enter and /) carry bit 24 in lParam.
bool DikIsExtended(uint8_t dik);
