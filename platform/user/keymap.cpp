/*
 * Translates host key codes and gamepad controls into the virtual-key codes that key messages
 * carry. Each function is a plain lookup that keeps nothing between calls. The message queue looks
 * a control up first and drops the event when the answer is 0. For a keyboard key it then asks
 * whether the code is extended, to fill in lParam.
 */
#include "platform/user/keymap.h"

#include <windows.h>

// Codes the switch doesn't name fall through to the table. Its unlisted tail is zero-initialised,
// so an unknown code gives 0 and not a stray key.
uint8_t VirtualKeyOfDik(uint8_t dik) {
  static const uint8_t table[256] = {
      // 0x00
      0, VK_ESCAPE, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', VK_OEM_MINUS, VK_OEM_PLUS, VK_BACK, VK_TAB,
      // 0x10
      'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', VK_OEM_4, VK_OEM_6, VK_RETURN, VK_CONTROL, 'A', 'S',
      // 0x20
      'D', 'F', 'G', 'H', 'J', 'K', 'L', VK_OEM_1, VK_OEM_7, VK_OEM_3, VK_SHIFT, VK_OEM_5, 'Z', 'X', 'C', 'V',
      // 0x30
      'B', 'N', 'M', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2, VK_SHIFT, VK_MULTIPLY, VK_MENU, VK_SPACE, VK_CAPITAL, VK_F1,
      VK_F2, VK_F3, VK_F4, VK_F5,
      // 0x40
      VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_NUMLOCK, VK_SCROLL, VK_NUMPAD7, VK_NUMPAD8, VK_NUMPAD9, VK_SUBTRACT,
      VK_NUMPAD4, VK_NUMPAD5, VK_NUMPAD6, VK_ADD, VK_NUMPAD1,
      // 0x50
      VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD0, VK_DECIMAL, 0, 0, VK_OEM_102, VK_F11, VK_F12};
  // These codes have the high bit set and lie past the listed entries. Keypad Enter, 0x9C, gives
  // the same VK_RETURN as 0x1C does through the table.
  switch (dik) {
    case 0x9C: return VK_RETURN;   // keypad Enter
    case 0x9D: return VK_CONTROL;  // right Ctrl
    case 0xB5: return VK_DIVIDE;
    case 0xB7: return VK_SNAPSHOT;
    case 0xB8: return VK_MENU;  // right Alt
    case 0xC5: return VK_PAUSE;
    case 0xC7: return VK_HOME;
    case 0xC8: return VK_UP;
    case 0xC9: return VK_PRIOR;
    case 0xCB: return VK_LEFT;
    case 0xCD: return VK_RIGHT;
    case 0xCF: return VK_END;
    case 0xD0: return VK_DOWN;
    case 0xD1: return VK_NEXT;
    case 0xD2: return VK_INSERT;
    case 0xD3: return VK_DELETE;
    case 0xDB: return VK_LWIN;
    case 0xDC: return VK_RWIN;
    case 0xDD: return VK_APPS;
    default: return table[dik];
  }
}

// PostKey puts the low seven bits in lParam as the scan code, so right Ctrl, 0x9D, becomes 0x1D
// there and only this flag tells it from left Ctrl.
bool DikIsExtended(uint8_t dik) { return dik >= 0x80; }

uint8_t VirtualKeyOfGamepad(GamepadControl control) {
  switch (control) {
    case GamepadControl::DPadLeft: return VK_GAMEPAD_DPAD_LEFT;
    case GamepadControl::DPadRight: return VK_GAMEPAD_DPAD_RIGHT;
    case GamepadControl::DPadUp: return VK_GAMEPAD_DPAD_UP;
    case GamepadControl::DPadDown: return VK_GAMEPAD_DPAD_DOWN;
    case GamepadControl::StickLeft: return VK_GAMEPAD_LEFT_THUMBSTICK_LEFT;
    case GamepadControl::StickRight: return VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT;
    case GamepadControl::StickUp: return VK_GAMEPAD_LEFT_THUMBSTICK_UP;
    case GamepadControl::StickDown: return VK_GAMEPAD_LEFT_THUMBSTICK_DOWN;
    case GamepadControl::A: return VK_GAMEPAD_A;
    case GamepadControl::B: return VK_GAMEPAD_B;
    case GamepadControl::X: return VK_GAMEPAD_X;
    case GamepadControl::Start: return VK_GAMEPAD_MENU;
    case GamepadControl::Back: return VK_GAMEPAD_VIEW;
    default: return 0;
  }
}
