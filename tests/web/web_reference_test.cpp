// The launcher as the page must show it, drawn by the headless host with the web host's
// device names: first as it opens, then with a name typed after two Tabs. Also the
// place of the controls the page tests click, in the launcher's own pixels, and the
// first line of the status panel with the name the page tests type.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/launcher.h"
#include "platform/gdi/font.h"
#include "platform/host/headless/headless_audio.h"
#include "resources/resource.h"
#include "tests/support/dialog_script.h"
#include "tests/support/golden_reference.h"

namespace {
const std::string kGolden = "tests/web/golden/";

Picture Shown(HWND dialog) {
  const HeadlessWindowState& w = DialogPicture(dialog);
  Picture picture;
  picture.width = w.desc.width;
  picture.height = w.desc.height;
  picture.argb = w.picture;
  return picture;
}

std::string ControlBox(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  const POINT at = WindowOriginInTopLevel(control);
  std::ostringstream out;
  out << "[" << at.x << ", " << at.y << ", " << control->rect.right - control->rect.left << ", "
      << control->rect.bottom - control->rect.top << "]";
  return out.str();
}

class WebReference : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names the web host gives its one display and its one sound output.
    HeadlessSetDisplays({"Browser display"});
    HeadlessSetAudioDevices({"Web Audio"});
  }
  void TearDown() override {
    HeadlessSetDisplays({"Headless display"});
    HeadlessSetAudioDevices({"Headless audio"});
  }
  INT_PTR Run() { return script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), LauncherDialogProc); }
  DialogScript script;
};
}  // namespace

TEST_F(WebReference, LauncherAsItOpens) {
  Picture shown;
  std::string boxes;
  script.Then([&](HWND dialog) {
    shown = Shown(dialog);
    boxes = "{\"play\": " + ControlBox(dialog, IDC_PLAY) + ", \"name\": " + ControlBox(dialog, IDC_PLAYER_NAME) + "}\n";
  });
  Run();
  ExpectAsRecorded(shown, kGolden + "launcher.png");
  ExpectTextAsRecorded(boxes, kGolden + "launcher.json");
}

TEST_F(WebReference, LauncherWithANameTypedAfterTwoTabs) {
  Picture shown;
  script.Key(dik::kTab).Key(dik::kTab).Type("Zed").Then([&](HWND dialog) { shown = Shown(dialog); });
  Run();
  ExpectAsRecorded(shown, kGolden + "launcher-named.png");
}

// The status panel's first line, (0, 505)-(200, 517) of the game's picture: the name in
// the game's own font, white on the panel's black, in the program's code page, where a
// letter beyond it reads as '?'.
TEST(WebReferencePanel, TheNameTypedOnThePanel) {
  const char* name =
      "J\xF6rg \xD1"
      "and\xFA ?";
  Picture shown;
  shown.width = 200;
  shown.height = kFontLineHeight;
  shown.argb.assign(static_cast<size_t>(shown.width) * shown.height, 0xFF000000u);
  FontDrawText(shown.argb.data(), shown.width, shown.height, shown.width, 10, 0, name, -1, 0xFFFFFFFFu, FontFace::Bold);
  ExpectAsRecorded(shown, kGolden + "panel-name.png");
}
