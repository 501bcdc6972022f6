// Gamepad controls into events: which key each control stands for in play, how many
// controls hold each key down, and which windows are dialogs, where the pad's own
// events go instead.
#include "platform/host/host_gamepad.h"

#include <array>
#include <map>
#include <set>

namespace {
constexpr int kControls = static_cast<int>(GamepadControl::Count);
// A stick pushed less than about a third of the way counts as centred.
constexpr int kStickDeadZone = 10000;
constexpr uint8_t kEscape = 0x01;

// Where a control's press went, so that its release goes there too.
struct Held {
  bool down = false;
  HostWindow window = 0;
  bool dialog = false;  // sent as the pad's own event, not as a key
};

struct Pad {
  std::array<Held, kControls> controls;
  uint64_t backSince = 0;  // when Back went down in play
  bool backSent = false;   // its ESC has gone for this press
};

struct Pads {
  std::map<int, Pad> byPad;
  int holders[256] = {};  // by key, how many controls hold it down
  std::set<HostWindow> dialogs;
};

Pads& ThePads() {
  static Pads pads;
  return pads;
}

// A key's press or release, or, for a control named, the pad's own event of it.
void Send(HostWindow window, bool down, uint8_t dik, GamepadControl control = GamepadControl::Count) {
  const bool key = control == GamepadControl::Count;
  HostEvent event;
  event.type =
      key ? (down ? HOST_EVENT_KEY_DOWN : HOST_EVENT_KEY_UP) : (down ? HOST_EVENT_GAMEPAD_DOWN : HOST_EVENT_GAMEPAD_UP);
  event.window = window;
  event.dik = dik;
  event.pad = control;
  HostDeliverEvent(event);
}

// A stick's two directions on one axis, as two controls: the one let go first, so that
// a stick swung across never holds both.
void Stick(HostWindow window, int pad, GamepadControl less, GamepadControl more, int value) {
  if (value < -kStickDeadZone) {
    HostGamepadControl(window, pad, more, false);
    HostGamepadControl(window, pad, less, true);
  } else {
    HostGamepadControl(window, pad, less, false);
    HostGamepadControl(window, pad, more, value > kStickDeadZone);
  }
}
}  // namespace

void HostSetWindowIsDialog(HostWindow window, bool dialog) {
  if (dialog) ThePads().dialogs.insert(window);
  else ThePads().dialogs.erase(window);
}

uint8_t GamepadControlKey(GamepadControl control) {
  switch (control) {
    case GamepadControl::DPadLeft:
    case GamepadControl::StickLeft: return 0xCB;  // left arrow: walk left
    case GamepadControl::DPadRight:
    case GamepadControl::StickRight: return 0xCD;  // right arrow: walk right
    case GamepadControl::A: return 0xC8;           // up arrow: a missile
    case GamepadControl::B:
    case GamepadControl::X: return 0xD0;      // down arrow: fire breath
    case GamepadControl::Start: return 0x3B;  // F1: a new game
    default: return 0;
  }
}

void HostGamepadControl(HostWindow window, int pad, GamepadControl control, bool down) {
  const int index = static_cast<int>(control);
  if (index < 0 || index >= kControls) return;
  Pad& state = ThePads().byPad[pad];
  Held& held = state.controls[index];
  // A pad may report a control's state again: only a change counts.
  if (held.down == down) return;
  held.down = down;
  if (down) {
    held.window = window;
    held.dialog = ThePads().dialogs.count(window) != 0;
  }
  if (held.dialog) {
    Send(held.window, down, 0, control);
    return;
  }
  if (control == GamepadControl::Back) {
    state.backSince = HostClockCount();
    state.backSent = false;
    return;
  }
  const uint8_t dik = GamepadControlKey(control);
  if (!dik) return;
  int& holders = ThePads().holders[dik];
  holders += down ? 1 : -1;
  if ((down && holders == 1) || (!down && holders == 0)) Send(held.window, down, dik);
}

void HostGamepadStickX(HostWindow window, int pad, int value) {
  Stick(window, pad, GamepadControl::StickLeft, GamepadControl::StickRight, value);
}

void HostGamepadStickY(HostWindow window, int pad, int value) {
  Stick(window, pad, GamepadControl::StickUp, GamepadControl::StickDown, value);
}

void HostGamepadRemoved(HostWindow window, int pad) {
  for (int i = 0; i < kControls; ++i) HostGamepadControl(window, pad, static_cast<GamepadControl>(i), false);
  ThePads().byPad.erase(pad);
}

void HostGamepadPump() {
  const uint64_t now = HostClockCount();
  for (auto& [number, state] : ThePads().byPad) {
    const Held& back = state.controls[static_cast<int>(GamepadControl::Back)];
    if (!back.down || back.dialog || state.backSent) continue;
    if (now - state.backSince < kGamepadQuitHoldSeconds * HostClockFrequency()) continue;
    // Held long enough: ESC, pressed and let go, as the player would quit from the keyboard.
    state.backSent = true;
    Send(back.window, true, kEscape);
    Send(back.window, false, kEscape);
  }
}
