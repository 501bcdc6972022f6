// A gamepad plays as the keyboard does: each control the game knows stands for one key,
// and the host hands its presses and releases to the program as that key's events
// (the DirectInput key state and the window's key messages alike). Shared by every
// host that reads gamepads.
#pragma once
#include <cstdint>

#include "platform/host/host.h"

enum class GamepadControl : uint8_t {
  DPadLeft,
  DPadRight,
  StickLeft,   // the left stick pushed left past its dead zone
  StickRight,
  A,
  B,
  X,
  Start,
  Back,        // stays unmapped: a quit by accident costs more than reaching for the keyboard
  Count,
};

// The DirectInput key code a control stands for, 0 for none.
uint8_t GamepadControlKey(GamepadControl control);
// A control of a pad went down or up; the key goes to the window (0: none has the focus).
// A key held by several controls is let go when the last of them is.
void HostGamepadControl(HostWindow window, int pad, GamepadControl control, bool down);
// The left stick's horizontal axis, -32768 (left) to 32767 (right).
void HostGamepadStickX(HostWindow window, int pad, int value);
// A pad went away: whatever it held is let go.
void HostGamepadRemoved(HostWindow window, int pad);
