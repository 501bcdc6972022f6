// MessageBoxA on a host without boxes of its own: the dialog manager shows the box.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "tests/support/dialog_script.h"
#include "platform/gdi/font.h"

namespace {
constexpr char kCaption[] = "SOUND DEVICE ERROR";
constexpr char kText[] = "Couldn't initialize sound device. Try again with sound disabled.";

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessSetOwnMessageBoxes(false); }
  void TearDown() override {
    HeadlessSetOwnMessageBoxes(true);
    HeadlessSetWindowsAvailable(true);
  }
  INT_PTR Show(const char* text = kText) {
    return script.RunWith([&] { return MessageBoxA(nullptr, text, kCaption, MB_OK); });
  }
  DialogScript script;
};

// The box's text: the child that is not its button.
HWND LabelOf(HWND box) {
  for (HWND child : box->children)
    if (child->id != IDOK) return child;
  return nullptr;
}

TEST_F(MessageBoxTest, ShowsTheCaptionTheTextAndAnOkButtonWithTheFocus) {
  const size_t hostBoxes = HeadlessMessageBoxes().size();
  bool seen = false;
  script.Then([&](HWND box) {
    seen = true;
    EXPECT_EQ(DialogPicture(box).title, kCaption);
    EXPECT_TRUE(DialogPicture(box).visible);
    // A framed window with a caption and the desktop's close box, as the system's box.
    EXPECT_FALSE(DialogPicture(box).desc.borderless);
    EXPECT_TRUE(DialogPicture(box).desc.windowMenu);
    HWND ok = GetDlgItem(box, IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text, "OK");
    EXPECT_EQ(GetFocus(), ok);
    HWND label = LabelOf(box);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, kText);
    EXPECT_TRUE(IsWindowVisible(label));
    // The text on one line, the button below it, all inside the box.
    const RECT& text = label->rect;
    const RECT& button = ok->rect;
    EXPECT_GE(text.right - text.left, FontTextWidth(kText, sizeof kText - 1));
    EXPECT_GE(button.top, text.bottom);
    EXPECT_LE(button.bottom, DialogPicture(box).desc.height);
    // The same margin on either side of the text, the button in the middle.
    EXPECT_NEAR(DialogPicture(box).desc.width - text.right, text.left, 1);
    EXPECT_NEAR(DialogPicture(box).desc.width - button.right, button.left, 1);
  });
  script.Key(dik::kEnter).Then([](HWND) { ADD_FAILURE() << "Enter left the box up"; });
  EXPECT_EQ(Show(), IDOK);
  EXPECT_TRUE(seen);
  EXPECT_EQ(HeadlessMessageBoxes().size(), hostBoxes) << "the host was given a box it cannot show";
  EXPECT_EQ(script.StepsLeft(), 1u);
}

TEST_F(MessageBoxTest, EachWayOfAnsweringEndsTheBox) {
  struct Answer {
    const char* what;
    uint8_t key;
    uint16_t mods;
  };
  for (const Answer& a :
       {Answer{"Space", dik::kSpace, 0}, Answer{"Escape", dik::kEscape, 0}, Answer{"Alt+F4", dik::kF4, HOST_MOD_ALT}}) {
    SCOPED_TRACE(a.what);
    script.Key(a.key, a.mods).Then([](HWND) { ADD_FAILURE() << "the box stayed up"; });
    EXPECT_EQ(Show(), IDOK);
    EXPECT_EQ(script.StepsLeft(), 1u);
    script = DialogScript();
  }
  // A gamepad alone: A presses the focused OK, Start the default button.
  for (const GamepadControl control : {GamepadControl::A, GamepadControl::Start}) {
    SCOPED_TRACE(static_cast<int>(control));
    script.Pad(control).Then([](HWND) { ADD_FAILURE() << "the box stayed up"; });
    EXPECT_EQ(Show(), IDOK);
    EXPECT_EQ(script.StepsLeft(), 1u);
    script = DialogScript();
  }
  script.Then([](HWND box) {
    HostEvent close;
    close.type = HOST_EVENT_CLOSE;
    DialogScript::Send(box, close);
  });
  script.Then([](HWND) { ADD_FAILURE() << "the desktop's close left the box up"; });
  EXPECT_EQ(Show(), IDOK);
  EXPECT_EQ(script.StepsLeft(), 1u);
}

TEST_F(MessageBoxTest, ALongTextIsWrappedInABoxOfReadableWidth) {
  std::string text;
  for (int i = 0; i < 12; ++i) text += "The sound device could not be opened. ";
  script.Then([&](HWND box) {
    HWND label = LabelOf(box);
    ASSERT_NE(label, nullptr);
    const RECT& r = label->rect;
    EXPECT_LT(r.right - r.left, FontTextWidth(text.c_str(), static_cast<int>(text.size())) / 2);
    EXPECT_GE(r.bottom - r.top, 3 * kFontLineHeight) << "the text has room for its lines";
    EXPECT_LT(DialogPicture(box).desc.width, 500);
    EndDialog(box, IDOK);
  });
  EXPECT_EQ(Show(text.c_str()), IDOK);
}

TEST_F(MessageBoxTest, WithoutAnyWindowTheBoxAnswersNothing) {
  HeadlessSetWindowsAvailable(false);
  EXPECT_EQ(Show(), 0);
}
}  // namespace
