// A gamepad plays as the keyboard does: each control the game knows stands for one key,
// and the host hands its presses and releases to the program as that key's events
// (the DirectInput key state and the window's key messages alike). In a dialog the pad
// moves through the controls instead: there its presses go to the program as the pad's
// own events (HOST_EVENT_GAMEPAD_*). Shared by every host that reads gamepads.
#pragma once
#include <cstdint>

#include "platform/host/host.h"

// The DirectInput key code a control stands for in play, 0 for none. Back stands for
// ESC only once held for kGamepadQuitHoldSeconds (HostGamepadPump): a short press, or
// one by accident, quits nothing.
uint8_t GamepadControlKey(GamepadControl control);
constexpr int kGamepadQuitHoldSeconds = 1;
// A control of a pad went down or up; its event goes to the window (0: none has the
// focus), and its release to wherever its press went. A key held by several controls
// is let go when the last of them is.
void HostGamepadControl(HostWindow window, int pad, GamepadControl control, bool down);
// The left stick's axes, -32768 (left, up) to 32767 (right, down).
void HostGamepadStickX(HostWindow window, int pad, int value);
void HostGamepadStickY(HostWindow window, int pad, int value);
// A pad went away: whatever it held is let go.
void HostGamepadRemoved(HostWindow window, int pad);
// What a control held long enough stands for, sent once its time has come: each host
// calls it whenever it reads its events.
void HostGamepadPump();
