// Reads a program's message box under Wine, from inside the virtual desktop: waits for a
// top-level dialog of the given caption that has a message box's text and its OK
// button, and prints that text; the test answers the box as a player would.
//   message_box_text <caption> <seconds>
// exits 0 once it found the box, 1 when no such box came in time.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>

namespace {
struct Search {
  const char* caption;
  HWND box = nullptr;
  std::string text;
};

// The text of a dialog's static controls, in UTF-8 whatever the code page; an icon's
// static has none.
BOOL CALLBACK CollectText(HWND child, LPARAM param) {
  char className[32] = "";
  GetClassNameA(child, className, sizeof className);
  wchar_t text[1024] = L"";
  if (lstrcmpiA(className, "Static") == 0 && GetWindowTextW(child, text, 1024) > 0) {
    char utf8[4096] = "";
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::string& all = *reinterpret_cast<std::string*>(param);
    all += (all.empty() ? "" : "\n") + std::string(utf8);
  }
  return TRUE;
}

// A dialog of the caption with text and an OK button: the game's launcher, also a
// dialog called "Gorvix", has no static text beside its labels' and no IDOK.
BOOL CALLBACK FindBox(HWND window, LPARAM param) {
  Search& search = *reinterpret_cast<Search*>(param);
  char className[32] = "", caption[256] = "";
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, caption, sizeof caption);
  if (std::string(className) != "#32770" || std::string(caption) != search.caption || !IsWindowVisible(window) ||
      !GetDlgItem(window, IDOK))
    return TRUE;
  search.box = window;
  EnumChildWindows(window, CollectText, reinterpret_cast<LPARAM>(&search.text));
  return FALSE;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: message_box_text <caption> <seconds>\n");
    return 2;
  }
  const ULONGLONG deadline = GetTickCount64() + 1000ull * std::atoi(argv[2]);
  Search search;
  search.caption = argv[1];
  while (EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search)), !search.box) {
    if (GetTickCount64() > deadline) {
      std::fprintf(stderr, "message_box_text: no message box \"%s\" came\n", argv[1]);
      return 1;
    }
    Sleep(100);
  }
  std::printf("%s\n", search.text.c_str());
  return 0;
}
