// Which names the bitmap loaders hand to the file path: a text name that is no resource
// is read as a file, but a resource number never is (a system would take the number for
// the address of a path). Here LoadImageA is this file's own: it records each call and
// finds nothing, so the loaders' fallback is seen whatever a real LoadImageA does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>
#include <ddraw.h>

#include "display/bitmap_loader.h"

namespace {
struct ImageCall {
  bool fromFile;
  bool numbered;
  std::string name;  // a text name; empty for a number
  bool operator==(const ImageCall&) const = default;
};

std::vector<ImageCall>& Calls() {
  static std::vector<ImageCall> calls;
  return calls;
}
}  // namespace

HANDLE WINAPI LoadImageA(HINSTANCE, LPCSTR name, UINT, int, int, UINT fuLoad) {
  const bool numbered = IS_INTRESOURCE(name);
  Calls().push_back({(fuLoad & LR_LOADFROMFILE) != 0, numbered, numbered ? std::string() : std::string(name)});
  return nullptr;
}

namespace {
struct Loader {
  const char* what;
  bool (*loads)(LPCSTR name);  // whether it made something of the name
};

const Loader kLoaders[] = {
    {"LoadBitmapSurface", [](LPCSTR name) { return LoadBitmapSurface(nullptr, name, 0, 0) != nullptr; }},
    {"ReloadBitmap", [](LPCSTR name) { return SUCCEEDED(ReloadBitmap(nullptr, name)); }},
};
}  // namespace

TEST(BitmapNames, AMissingResourceNumberFailsWithoutTryingAFile) {
  for (const Loader& loader : kLoaders) {
    Calls().clear();
    EXPECT_FALSE(loader.loads(MAKEINTRESOURCE(142))) << loader.what;
    EXPECT_EQ(Calls(), (std::vector<ImageCall>{{false, true, ""}})) << loader.what;
  }
}

TEST(BitmapNames, ATextNameThatIsNoResourceIsReadAsAFile) {
  for (const Loader& loader : kLoaders) {
    Calls().clear();
    EXPECT_FALSE(loader.loads("resource/background.bmp")) << loader.what;
    EXPECT_EQ(Calls(), (std::vector<ImageCall>{{false, false, "resource/background.bmp"},
                                               {true, false, "resource/background.bmp"}}))
        << loader.what;
  }
}
