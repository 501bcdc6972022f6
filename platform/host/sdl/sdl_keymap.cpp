// SDL's scancodes are the USB HID keyboard usages, by which the table every host shares
// is keyed.
#include "platform/host/host_keymap.h"
#include "platform/host/sdl/sdl_window.h"

uint8_t SdlScancodeToDik(SDL_Scancode scancode) { return HostDikOfUsage(static_cast<uint16_t>(scancode)); }
