// The SDL host's game controllers, plugged in and pulled out while the program runs.
#include "platform/host/sdl/sdl_gamepad.h"

#include <fcntl.h>
#include <unistd.h>

#include <map>

#include "platform/host/host_gamepad.h"

namespace {
struct OpenPad {
  SDL_GameController* controller;
  int wake;  // our own reading of the pad's device, -1 for none (a virtual pad, one we may not read)
};

std::map<SDL_JoystickID, OpenPad>& Open() {
  static std::map<SDL_JoystickID, OpenPad> open;
  return open;
}

bool ControlOf(Uint8 button, GamepadControl& control) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: control = GamepadControl::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: control = GamepadControl::DPadRight; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: control = GamepadControl::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: control = GamepadControl::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_A: control = GamepadControl::A; return true;
    case SDL_CONTROLLER_BUTTON_B: control = GamepadControl::B; return true;
    case SDL_CONTROLLER_BUTTON_X: control = GamepadControl::X; return true;
    case SDL_CONTROLLER_BUTTON_START: control = GamepadControl::Start; return true;
    case SDL_CONTROLLER_BUTTON_BACK: control = GamepadControl::Back; return true;
    default: return false;
  }
}

// The device file SDL reads the pad from, opened a second time: each reader of an input
// device is sent every event, so ours wakes a wait without taking anything from SDL's.
int WakeHandleOf(SDL_GameController* pad) {
  const char* path = SDL_GameControllerPath(pad);
  return path ? open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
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
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (Open().count(id)) SDL_GameControllerClose(pad);
        else Open().emplace(id, OpenPad{pad, WakeHandleOf(pad)});
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = Open().find(event.cdevice.which);
      if (it != Open().end()) {
        HostGamepadRemoved(focus, it->first);
        if (it->second.wake >= 0) close(it->second.wake);
        SDL_GameControllerClose(it->second.controller);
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
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) HostGamepadStickX(focus, event.caxis.which, event.caxis.value);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) HostGamepadStickY(focus, event.caxis.which, event.caxis.value);
      return true;
    default: return false;
  }
}

int SdlGamepadWakeHandles(pollfd* handles, int room) {
  int count = 0;
  for (const auto& [id, pad] : Open())
    if (pad.wake >= 0 && count < room) handles[count++] = {pad.wake, POLLIN, 0};
  return count;
}

bool SdlGamepadAllHeard() {
  for (const auto& [id, pad] : Open())
    if (pad.wake < 0) return false;
  return true;
}

void SdlGamepadTakeWakeHandles() {
  char discard[4096];
  for (const auto& [id, pad] : Open())
    if (pad.wake >= 0)
      while (read(pad.wake, discard, sizeof discard) > 0) {
      }
}
