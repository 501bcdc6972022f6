// The SDL host's debugger output: a player never sees it, a developer asks for it with
// GORVIX_DEBUG_OUTPUT=1 and reads it on standard error.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/host/host.h"

void HostDebugOutput(const char* text) {
  static const bool wanted = [] {
    const char* setting = std::getenv("GORVIX_DEBUG_OUTPUT");
    return setting && *setting && std::string_view(setting) != "0";
  }();
  if (wanted) std::fputs(text, stderr);
}
