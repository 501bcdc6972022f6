// The SDL host's game controllers, plugged in and pulled out while the program runs.
#include "platform/host/sdl/sdl_gamepad.h"

#include <map>

#include "platform/host/host_gamepad.h"

namespace {
// The opened pads by instance id. Each entry holds one SDL reference, closed when its pad is
// removed.
std::map<SDL_JoystickID, SDL_GameController*>& Open() {
  static std::map<SDL_JoystickID, SDL_GameController*> open;
  return open;
}

// On false, control is left unset, so the caller must test the result before using it.
bool ControlOf(Uint8 button, GamepadControl& control) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: control = GamepadControl::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: control = GamepadControl::DPadRight; return true;
    case SDL_CONTROLLER_BUTTON_A: control = GamepadControl::A; return true;
    case SDL_CONTROLLER_BUTTON_B: control = GamepadControl::B; return true;
    case SDL_CONTROLLER_BUTTON_X: control = GamepadControl::X; return true;
    case SDL_CONTROLLER_BUTTON_START: control = GamepadControl::Start; return true;
    case SDL_CONTROLLER_BUTTON_BACK: control = GamepadControl::Back; return true;
    default: return false;
  }
}
}  // namespace

void SdlGamepadStart() {
  static bool started = false;
  if (started) return;
  // Set before the attempt, so a failed start is not tried again.
  started = true;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepadEvent(const SDL_Event& event, HostWindow focus) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Opened once: the pad's instance id names it from now on.
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        // The added event carries a device index, while the later events carry the instance id, so
        // the map needs the id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // SDL counts opens of the same pad: a repeated added event closes its extra reference and
        // keeps the first.
        if (!Open().emplace(id, pad).second) SDL_GameControllerClose(pad);
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = Open().find(event.cdevice.which);
      if (it != Open().end()) {
        // Comes before the erase, which ends the iterator. Without it, a key held by the pad would
        // stay down.
        HostGamepadRemoved(focus, it->first);
        SDL_GameControllerClose(it->second);
        Open().erase(it);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      GamepadControl control;
      if (ControlOf(event.cbutton.button, control))
        HostGamepadControl(focus, event.cbutton.which, control, event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      // Each motion restates both stick directions, and only changes go further: 15000 presses
      // right, a following 20000 sends nothing, and 9000 lets it go.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) HostGamepadStickX(focus, event.caxis.which, event.caxis.value);
      return true;
    default:
      return false;
  }
}
