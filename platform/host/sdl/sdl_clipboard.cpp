// The SDL host's clipboard: the desktop's own, as text.
#include "platform/host/sdl/sdl_window.h"

std::string HostGetClipboardText() {
  if (!SdlEnsureVideo()) return {};
  char* text = SDL_GetClipboardText();
  std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

void HostSetClipboardText(const std::string& text) {
  if (SdlEnsureVideo()) SDL_SetClipboardText(text.c_str());
}
