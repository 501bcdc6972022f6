// SDL's virtual game controller, with every button and axis of the standard layout: a
// pad a test plugs in and plays through SDL_JoystickSetVirtualButton and ...Axis.
#pragma once
#include <SDL.h>

// The opened pad, or null (SDL_GetError says why).
inline SDL_Joystick* AttachVirtualPad() {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Virtual pad";
  return SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
}
