#include "common/startup_report.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
void (*gScreenGiveBack)() = nullptr;

void GiveBackScreen() {
  if (gScreenGiveBack) gScreenGiveBack();
}

// The line on standard error; on Windows also in the debugger's output (elsewhere that
// is standard error) and, unless a box of its own was shown, in a box, in the letters it
// was written in, whatever the system's code page (a Windows program has no console its
// player sees).
void WriteStartupLine(const char* line, bool boxShown) {
  std::fprintf(stderr, "%s\n", line);
#ifdef _WIN32
  const std::string debugLine = std::string(line) + "\n";
  OutputDebugStringA(debugLine.c_str());
  if (boxShown) return;
  const int length = MultiByteToWideChar(CP_UTF8, 0, line, -1, nullptr, 0);
  std::vector<wchar_t> text(length > 0 ? length : 1, L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, line, -1, text.data(), length);
  GiveBackScreen();
  MessageBoxW(nullptr, text.data(), L"Gorvix", MB_OK | MB_ICONERROR);
#else
  (void)boxShown;
#endif
}

HRESULT WriteStartupFailure(const char* step, HRESULT result, bool boxShown) {
  char line[512];
  std::snprintf(line, sizeof line, "gorvix: start-up failed: %s (HRESULT 0x%08X)", step, static_cast<unsigned>(result));
  WriteStartupLine(line, boxShown);
  return result;
}
}  // namespace

HRESULT ReportStartupFailure(const char* step, HRESULT result) { return WriteStartupFailure(step, result, false); }

HRESULT ReportShownStartupFailure(const char* step, HRESULT result) { return WriteStartupFailure(step, result, true); }

void ReportStartupLine(const char* line) { WriteStartupLine(line, false); }

void ShowStartupBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  GiveBackScreen();
  MessageBoxA(owner, text, caption, type);
}

void SetScreenGiveBack(void (*giveBack)()) { gScreenGiveBack = giveBack; }
