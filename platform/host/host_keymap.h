// The keys every host knows, by the names each desktop gives them: the USB HID usage
// (which SDL's scancodes are) and the browser's KeyboardEvent.code, each with its
// DirectInput key code (the PC scan code, +0x80 for extended keys). One table, so a
// key is the same key on every host.
#pragma once
#include <cstddef>
#include <cstdint>

struct HostKeyName {
  uint16_t usage;    // USB HID keyboard usage (page 7)
  const char* code;  // KeyboardEvent.code
  uint8_t dik;
};

// Every key with a DirectInput code; the keypad keeps its own codes, so keypad arrows
// are not the cursor-block arrows.
const HostKeyName* HostKeyNames(size_t* count);
// 0 when the key has no DirectInput code.
uint8_t HostDikOfUsage(uint16_t usage);
