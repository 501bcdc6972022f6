// Gamepad controls into key events: which key each control stands for, and how many
// controls hold each key down.
#include "platform/host/host_gamepad.h"

#include <array>
#include <map>

namespace {
constexpr int kControls = static_cast<int>(GamepadControl::Count);
// A stick pushed less than about a third of the way counts as centred.
constexpr int kStickDeadZone = 10000;

struct Pads {
  std::map<int, std::array<bool, kControls>> held;  // by pad, whether each control is down
  int holders[256] = {};                // by key, how many controls hold it down
};

Pads& ThePads() {
  static Pads pads;
  return pads;
}

void SendKey(HostWindow window, uint8_t dik, bool down) {
  HostEvent event;
  event.type = down ? HOST_EVENT_KEY_DOWN : HOST_EVENT_KEY_UP;
  event.window = window;
  event.dik = dik;
  HostDeliverEvent(event);
}
}  // namespace

uint8_t GamepadControlKey(GamepadControl control) {
  switch (control) {
    case GamepadControl::DPadLeft:
    case GamepadControl::StickLeft: return 0xCB;   // left arrow: walk left
    case GamepadControl::DPadRight:
    case GamepadControl::StickRight: return 0xCD;  // right arrow: walk right
    case GamepadControl::A: return 0xC8;           // up arrow: a missile
    case GamepadControl::B:
    case GamepadControl::X: return 0xD0;           // down arrow: fire breath
    case GamepadControl::Start: return 0x3B;       // F1: a new game
    default: return 0;
  }
}

void HostGamepadControl(HostWindow window, int pad, GamepadControl control, bool down) {
  const int index = static_cast<int>(control);
  if (index < 0 || index >= kControls) return;
  bool& held = ThePads().held[pad][index];
  if (held == down) return;
  held = down;
  const uint8_t dik = GamepadControlKey(control);
  if (!dik) return;
  int& holders = ThePads().holders[dik];
  holders += down ? 1 : -1;
  if ((down && holders == 1) || (!down && holders == 0)) SendKey(window, dik, down);
}

void HostGamepadStickX(HostWindow window, int pad, int value) {
  HostGamepadControl(window, pad, GamepadControl::StickLeft, value < -kStickDeadZone);
  HostGamepadControl(window, pad, GamepadControl::StickRight, value > kStickDeadZone);
}

void HostGamepadRemoved(HostWindow window, int pad) {
  for (int i = 0; i < kControls; ++i) HostGamepadControl(window, pad, static_cast<GamepadControl>(i), false);
  ThePads().held.erase(pad);
}
