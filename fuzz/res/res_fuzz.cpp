// The compiled resource file: the reader, and everything that reads entries from it
// (strings, icon groups and their images).
#include <cstdint>

#include <windows.h>

#include "platform/kernel/resource_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (SetExecutableResources(data, size)) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    char text[64];
    for (UINT id = 0; id < 40; ++id) LoadStringA(module, id, text, sizeof text);
    for (WORD id = 0; id < 8; ++id) LoadIconA(module, MAKEINTRESOURCEA(id));
    LoadIconA(module, MAKEINTRESOURCEA(111));
    for (const char* name : {"GORVIX", "#1", "#x", "resource/background.bmp"})
      if (HRSRC found = FindResourceA(module, name, RT_BITMAP)) LockResource(LoadResource(module, found));
  }
  return 0;
}
