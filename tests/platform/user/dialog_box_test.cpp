// The dialog manager: a dialog made from its template, its modal loop, the keyboard
// interface (Tab order, arrows in a group, Enter, Escape, mnemonics) and the mouse.
#include <gtest/gtest.h>

#include <vector>

#include "platform/user/control_draw.h"
#include "platform/gdi/font.h"
#include "platform/kernel/resource_file.h"
#include "resources/resource.h"
#include "tests/support/dialog_script.h"
#include "tests/support/res_builder.h"

namespace {
// One WM_COMMAND as the procedure received it: the low word of wParam is the id, the high word the
// notification code, and lParam the control. The control is null when the id was sent without one,
// as for Escape in a dialog that has no IDCANCEL button.
struct Command {
  int id;
  int code;
  HWND control;
};
// The procedures are plain functions without captures, so what they record goes into globals.
// Entries pile up over all dialogs run in one test; a test that runs a second dialog and compares
// the whole list must clear it in between.
std::vector<Command> gCommands;
// Null until a WM_INITDIALOG has been recorded, which is how a test tells that a dialog was
// refused before its procedure was initialised.
HWND gInitFocus = nullptr;
LPARAM gInitParam = 0;
// Read while WM_INITDIALOG is handled, so it must be set before the dialog is run. Setting it from
// a script step would come too late for that dialog.
bool gCheckEnableSound = false;

// Records what the dialog tells its procedure; handles nothing, as the launcher does.
INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    gInitFocus = reinterpret_cast<HWND>(wParam);
    gInitParam = lParam;
    // BM_SETCHECK changes the button without sending a WM_COMMAND, so this initial check leaves
    // gCommands empty and the tests can count just the commands that input causes.
    if (gCheckEnableSound) SendDlgItemMessageA(dialog, IDC_ENABLE_SOUND, BM_SETCHECK, BST_CHECKED, 0);
  }
  if (message == WM_COMMAND) gCommands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
  // Zero says the message was not handled. Nothing here calls EndDialog, so IDOK and IDCANCEL
  // leave the dialog open and a script can go on after Enter, Escape or a close event.
  return 0;
}

// Ends the dialog while it is still being initialised. The 42 has to come back as the result of
// the call that made the dialog.
INT_PTR CALLBACK EndingDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) EndDialog(dialog, 42);
  return 0;
}

std::vector<int> CommandIds() {
  std::vector<int> ids;
  for (const Command& c : gCommands) ids.push_back(c.id);
  return ids;
}

// Gives 0 when no window has the focus, so a failed expectation prints an id instead of reading
// through a null window.
int FocusId() {
  HWND focus = GetFocus();
  return focus ? focus->id : 0;
}

// Names the control's class by text, where the launcher's template may use ordinals. The child and
// visible styles are added here, so callers pass just what sets a control apart. Positions and
// sizes are in dialog units, and the order of the items in the template is their Tab order.
DialogItemTemplate Item(const char* className, const char* text, int id, DWORD style, short x, short y, short cx,
                        short cy) {
  DialogItemTemplate item;
  item.windowClass.text = className;
  item.text.text = text;
  item.id = id;
  item.style = WS_CHILD | WS_VISIBLE | style;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

// A titled dialog of 120 by 60 dialog units around the given items. hasFont goes with DS_SETFONT:
// the point size and typeface are part of a template that has this style.
DialogTemplate SmallDialog(std::vector<DialogItemTemplate> items) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  t.title = "Test";
  t.cx = 120;
  t.cy = 60;
  t.hasFont = true;
  t.pointSize = 8;
  t.typeface = "MS Sans Serif";
  t.items = std::move(items);
  return t;
}

class DialogBoxTest : public ::testing::Test {
 protected:
  // The globals outlive each test, so they are reset before every one; otherwise commands or an
  // initial focus left by an earlier dialog could satisfy or break an expectation.
  void SetUp() override {
    gCommands.clear();
    gInitFocus = nullptr;
    gInitParam = 0;
    gCheckEnableSound = false;
  }
  DialogScript script;
};
}  // namespace

TEST_F(DialogBoxTest, BuildsTheTemplateInPixelsOfTheFontsBaseUnits) {
  const DialogBaseUnits units = DialogFontBaseUnits();
  // The built-in font stands in for the 8-point font: about 6 by 12 pixels a character.
  EXPECT_GE(units.x, 4);
  EXPECT_LE(units.x, 8);
  EXPECT_EQ(units.y, kFontLineHeight);
  script.Then([&](HWND dialog) {
    const HeadlessWindowState& w = DialogPicture(dialog);
    EXPECT_TRUE(w.visible);
    EXPECT_FALSE(w.desc.borderless) << "a dialog with a caption gets a framed window";
    EXPECT_EQ(w.title, "Gorvix");
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. With a base width of 6 pixels, 232 units make 232 * 6 / 4 = 348 pixels.
    EXPECT_EQ(w.desc.width, DialogUnitsToPixels(232, units.x, 4));
    EXPECT_EQ(w.desc.height, DialogUnitsToPixels(195, units.y, 8));
    EXPECT_EQ(w.iconWidth, 32) << "the desktop shows the program's icon";
    EXPECT_GT(w.presents, 0u);

    HWND play = GetDlgItem(dialog, IDC_PLAY);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->rect.left, DialogUnitsToPixels(170, units.x, 4));
    EXPECT_EQ(play->rect.top, DialogUnitsToPixels(7, units.y, 8));
    // Left edge and width are converted separately and then added, because converting their sum
    // can round differently. With a base width of 5, 170 units are 212.5 pixels and 55 are 68.75;
    // rounded one by one they need not add up to the rounded 281.25.
    EXPECT_EQ(play->rect.right, DialogUnitsToPixels(170, units.x, 4) + DialogUnitsToPixels(55, units.x, 4));
    EXPECT_EQ(GetParent(play), dialog);
    EXPECT_TRUE(GetDlgItem(dialog, IDC_PLAYER_NAME)->exStyle & WS_EX_CLIENTEDGE) << "edit borders are sunken";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_DISPLAY_DRIVERS)));
    // The icon static takes its icon's size; the combo box's window is its field only.
    HWND icon = GetDlgItem(dialog, IDC_STATIC);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->rect.right - icon->rect.left, 32);
    EXPECT_NE(SendMessageA(icon, STM_GETICON, 0, 0), 0);
    HWND sound = GetDlgItem(dialog, IDC_SOUND_DEVICES);
    EXPECT_LT(sound->rect.bottom - sound->rect.top, DialogUnitsToPixels(49, units.y, 8));
    char text[32];
    // The count leaves out the terminating null but includes the ampersand: the text keeps its
    // mnemonic mark, which is interpreted when the control is drawn or a key is matched.
    EXPECT_EQ(GetDlgItemTextA(dialog, IDC_ENABLE_SOUND, text, sizeof text), 13u);
    EXPECT_STREQ(text, "&Enable Sound");
    // No control has this id. The buffer still holds the text read just before, so the empty
    // string expected next proves that a failed read clears it.
    EXPECT_EQ(GetDlgItemTextA(dialog, 4242, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(SetDlgItemTextA(dialog, IDC_VERSION, "v2"));
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_VERSION, WM_GETTEXTLENGTH, 0, 0), 2);
  });
  // The procedure ends nothing itself, so the result is the script's own kScriptEnded. The 77
  // travels as the creation parameter and must arrive as the lParam of WM_INITDIALOG.
  EXPECT_EQ(script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc, 77), kScriptEnded);
  EXPECT_NE(gInitFocus, nullptr) << "WM_INITDIALOG names the first tab stop";
  EXPECT_EQ(gInitParam, 77);
}

TEST_F(DialogBoxTest, InitDialogNamesTheFirstTabStopAndFocusStartsThere) {
  script.Then([](HWND dialog) {
    EXPECT_EQ(gInitFocus, GetDlgItem(dialog, IDC_PLAY));
    EXPECT_EQ(FocusId(), IDC_PLAY) << "a procedure that set no focus leaves it on the first tab stop";
    EXPECT_EQ(GetActiveWindow(), dialog);
  });
  script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc);
}

TEST_F(DialogBoxTest, TabAndShiftTabFollowTheTemplateOverEnabledTabStops) {
  struct Case {
    bool radioChecked;
    uint16_t mods;
    std::vector<int> order;
  };
  // The disabled driver list is passed over; a checked radio button becomes its group's tab stop.
  const Case cases[] = {
      {false, 0, {IDC_EXIT, IDC_PLAYER_NAME, IDC_SOUND_DEVICES, IDC_PLAY, IDC_EXIT}},
      {false, HOST_MOD_SHIFT, {IDC_SOUND_DEVICES, IDC_PLAYER_NAME, IDC_EXIT, IDC_PLAY}},
      {true, 0, {IDC_EXIT, IDC_PLAYER_NAME, IDC_ENABLE_SOUND, IDC_SOUND_DEVICES, IDC_PLAY}},
  };
  // Every case runs a fresh dialog, so each walk starts with the focus on PLAY. In the first, four
  // Tabs go through EXIT, the name field and the sound list and wrap to PLAY, and a fifth reaches
  // EXIT again. The unchecked radio buttons are not stops there; the third case checks one, which
  // adds it between the name field and the sound list.
  for (const Case& c : cases) {
    gCheckEnableSound = c.radioChecked;
    DialogScript s;
    std::vector<int> seen;
    // Then only queues a step; the steps run inside Run, while seen is still in scope. One reading
    // follows each key, so seen grows to the length of the expected order and also shows the stops
    // on the way.
    for (size_t i = 0; i < c.order.size(); ++i) s.Key(dik::kTab, c.mods).Then([&](HWND) { seen.push_back(FocusId()); });
    s.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc);
    EXPECT_EQ(seen, c.order);
  }
}

// A gamepad alone goes wherever the keyboard goes: the d-pad and the left stick up and
// down as Shift+Tab and Tab, left and right as the arrows, within a group too.
TEST_F(DialogBoxTest, AGamepadMovesAsTabAndShiftTabAndTheArrowsWithinAGroup) {
  using G = GamepadControl;
  // The two lists run in parallel: focus[i] is the control expected after controls[i], starting
  // from PLAY. A move that must leave the focus in place repeats the id.
  struct Case {
    std::vector<G> controls;
    std::vector<int> focus;
  };
  const Case cases[] = {
      {{G::DPadDown, G::DPadDown, G::DPadDown, G::DPadDown, G::DPadDown},
       {IDC_EXIT, IDC_PLAYER_NAME, IDC_ENABLE_SOUND, IDC_SOUND_DEVICES, IDC_PLAY}},
      {{G::StickDown, G::StickDown}, {IDC_EXIT, IDC_PLAYER_NAME}},
      {{G::DPadUp, G::StickUp, G::StickUp}, {IDC_SOUND_DEVICES, IDC_ENABLE_SOUND, IDC_PLAYER_NAME}},
      // Across the group of PLAY, EXIT and the name field, as the arrows go; the name
      // field keeps them for its caret.
      {{G::DPadRight, G::StickLeft}, {IDC_EXIT, IDC_PLAY}},
      {{G::StickRight, G::DPadRight, G::DPadLeft}, {IDC_EXIT, IDC_PLAYER_NAME, IDC_PLAYER_NAME}},
  };
  for (const Case& c : cases) {
    gCheckEnableSound = true;  // as the launcher does
    DialogScript s;
    std::vector<int> seen;
    for (G control : c.controls) s.Pad(control).Then([&](HWND) { seen.push_back(FocusId()); });
    s.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc);
    EXPECT_EQ(seen, c.focus) << "after control " << static_cast<int>(c.controls[0]);
  }
  EXPECT_TRUE(gCommands.empty()) << "moving presses nothing";

  // Right on a radio button checks the next of its group, as the arrow does.
  auto checked = [](HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; };
  // gCheckEnableSound is still true from the loop, and this part depends on it: from PLAY, one
  // step up wraps to the sound list and the next lands on the checked radio button. The list is
  // emptied so that the single command expected below can come only from the move to the right.
  gCommands.clear();
  script.Pad(G::DPadUp)
      .Pad(G::DPadUp)
      .Then([](HWND) { EXPECT_EQ(FocusId(), IDC_ENABLE_SOUND); })
      .Pad(G::DPadRight)
      .Then([&](HWND dialog) {
        EXPECT_EQ(FocusId(), IDC_DISABLE_SOUND);
        EXPECT_TRUE(checked(dialog, IDC_DISABLE_SOUND));
      });
  script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc);
  EXPECT_EQ(CommandIds(), (std::vector<int>{IDC_DISABLE_SOUND}));
}

// A presses the focused control as the space bar does; Start presses the dialog's
// default button wherever the focus is; B, X and Back do nothing in a dialog.
TEST_F(DialogBoxTest, AGamepadsAIsTheSpaceBarAndStartPressesTheDefaultButton) {
  script
      .Pad(GamepadControl::A)  // PLAY has the focus
      .Pad(GamepadControl::DPadDown)
      .Pad(GamepadControl::Start)  // EXIT has the focus and the frame, PLAY stays the default
      .Pad(GamepadControl::A)
      .Pad(GamepadControl::B)
      .Pad(GamepadControl::X)
      .Pad(GamepadControl::Back)
      .Then([](HWND) { SetFocus(GetDlgItem(GetActiveWindow(), IDC_DISABLE_SOUND)); })
      .Pad(GamepadControl::A)
      .Then([](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_DISABLE_SOUND, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_TRUE(IsWindowVisible(dialog));
      });
  script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc);
  // In order: A on the focused PLAY, Start pressing the default PLAY although EXIT has the focus,
  // A on EXIT, and A on the radio button. B, X and Back leave no entry between the last two.
  EXPECT_EQ(CommandIds(), (std::vector<int>{IDC_PLAY, IDC_PLAY, IDC_EXIT, IDC_DISABLE_SOUND}));

  // Without a default button, as a message box's OK: Start sends IDOK.
  gCommands.clear();
  const DialogTemplate t = SmallDialog({
      Item("Edit", "", 10, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 4, 4, 60, 14),
      Item("Button", "&Cancel", IDCANCEL, WS_TABSTOP, 70, 4, 40, 14),
  });
  DialogScript s;
  s.Pad(GamepadControl::Start);
  s.Run(t, RecordingDialogProc);
  // The Cancel button lacks BS_DEFPUSHBUTTON and no item has the id IDOK, so the command is sent
  // for an id that belongs to no control. Pressing the nearest button instead would record
  // IDCANCEL.
  EXPECT_EQ(CommandIds(), (std::vector<int>{IDOK}));
}

TEST_F(DialogBoxTest, TabbingIntoAnEditFieldSelectsItsText) {
  // The text is set before the field gets the focus, because the selection is made on entry. Two
  // Tabs lead from PLAY over EXIT to the name field.
  script.Then([](HWND dialog) { SetDlgItemTextA(dialog, IDC_PLAYER_NAME, "Player1"); })
      .Key(dik::kTab)
      .Key(dik::kTab)
      .Then([](HWND dialog) {
        // 99 is neither of the expected ends, so a message that wrote nothing back would not pass
        // for a selection from 0 to 7, the length of the text.
        DWORD start = 99, end = 99;
        SendDlgItemMessageA(dialog, IDC_PLAYER_NAME, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                            reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 7u);
      });
  script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc);
}

TEST_F(DialogBoxTest, EnterPressesTheFramedButtonAndTheFrameFollowsTheFocus) {
  // The frame is part of the button's style: the type bits read BS_DEFPUSHBUTTON while a button
  // has it. The other style bits must be masked off before comparing.
  auto framed = [](HWND dialog, int id) { return (GetDlgItem(dialog, id)->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON; };
  script
      .Key(dik::kTab)  // EXIT takes the focus and the frame
      .Then([&](HWND dialog) {
        EXPECT_TRUE(framed(dialog, IDC_EXIT));
        EXPECT_FALSE(framed(dialog, IDC_PLAY));
        // The frame and the default id are kept apart. While EXIT wears the frame the dialog still
        // answers with PLAY in the low word and DC_HASDEFID in the high word, which is how the
        // frame finds its way back once the focus leaves the buttons.
        EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDC_PLAY, DC_HASDEFID));
      })
      .Key(dik::kEnter)
      .Key(dik::kTab)  // the name field: the frame goes back to the default button
      .Then([&](HWND dialog) {
        EXPECT_TRUE(framed(dialog, IDC_PLAY));
        EXPECT_FALSE(framed(dialog, IDC_EXIT));
      })
      .Key(dik::kEnter);
  script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc);
  // Exactly two, so neither the Tabs nor entering the name field counts as a command. It is an
  // ASSERT because the lines below index into the list.
  ASSERT_EQ(gCommands.size(), 2u);
  EXPECT_EQ(gCommands[0].id, IDC_EXIT);
  EXPECT_EQ(gCommands[1].id, IDC_PLAY);
  EXPECT_EQ(gCommands[1].code, BN_CLICKED);
  EXPECT_NE(gCommands[1].control, nullptr);
}

TEST_F(DialogBoxTest, EscapeAndTheDesktopsCloseBothSendCancel) {
  script.Key(dik::kEscape).Then([](HWND dialog) {
    HostEvent close;
    close.type = HOST_EVENT_CLOSE;
    // Sent events wait in the queue until the step returns and the dialog's loop takes them, so
    // their effect has to be checked in a later step.
    DialogScript::Send(dialog, close);
  });
  script.Then([](HWND dialog) { EXPECT_TRUE(IsWindowVisible(dialog)) << "the procedure ignored both"; });
  EXPECT_EQ(script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc), kScriptEnded);
  ASSERT_EQ(gCommands.size(), 2u);
  for (const Command& c : gCommands) {
    EXPECT_EQ(c.id, IDCANCEL);
    EXPECT_EQ(c.control, nullptr) << "the launcher has no IDCANCEL button";
  }
}

TEST_F(DialogBoxTest, SpaceAndClicksPressButtonsAndAPressDraggedOffIsNoClick) {
  // Declared outside the script because several steps share it by reference: one step finds the
  // button and the following ones query it.
  HWND exitButton = nullptr;
  script
      .Key(dik::kSpace)  // PLAY has the focus
      .ClickOn(IDC_EXIT)
      .Then([&](HWND dialog) {
        EXPECT_EQ(FocusId(), IDC_EXIT) << "a clicked button takes the focus";
        exitButton = GetDlgItem(dialog, IDC_EXIT);
        const POINT at = WindowOriginInTopLevel(exitButton);
        // The press is built by hand since a whole click would release at the same spot. Event
        // coordinates count from the top-level window's corner, so the button's origin is added to
        // the 5 pixels.
        HostEvent e;
        e.button = 1;
        e.x = at.x + 5;
        e.y = at.y + 5;
        e.type = HOST_EVENT_MOUSE_DOWN;
        DialogScript::Send(dialog, e);
      })
      .Then([&](HWND dialog) {
        EXPECT_EQ(SendMessageA(exitButton, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
        HostEvent e;
        e.button = 1;
        // The point (2, 2) lies outside the button. The button must still learn of the move, as it
        // holds the mouse from press to release, or it would stay drawn as pushed.
        e.x = 2;
        e.y = 2;
        e.type = HOST_EVENT_MOUSE_MOVE;
        DialogScript::Send(dialog, e);
      })
      .Then([&](HWND) {
        EXPECT_EQ(SendMessageA(exitButton, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "drawn up once the pointer left";
        HostEvent e;
        e.button = 1;
        e.x = 2;
        e.y = 2;
        e.type = HOST_EVENT_MOUSE_UP;
        DialogScript::Send(exitButton->parent, e);
      });
  script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc);
  // The single EXIT comes from the full click. The later press, released outside the button, adds
  // nothing; a third entry here would mean that the release counted wherever it happened.
  EXPECT_EQ(CommandIds(), (std::vector<int>{IDC_PLAY, IDC_EXIT}));
}

TEST_F(DialogBoxTest, RadioButtonsCheckOneOfTheirGroup) {
  auto checked = [](HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; };
  gCheckEnableSound = true;
  script.ClickOn(IDC_DISABLE_SOUND)
      .Then([&](HWND dialog) {
        EXPECT_TRUE(checked(dialog, IDC_DISABLE_SOUND));
        EXPECT_FALSE(checked(dialog, IDC_ENABLE_SOUND));
        EXPECT_EQ(FocusId(), IDC_DISABLE_SOUND);
      })
      .Key(dik::kUp)  // arrows move within the group and check where they land
      .Then([&](HWND dialog) {
        EXPECT_EQ(FocusId(), IDC_ENABLE_SOUND);
        EXPECT_TRUE(checked(dialog, IDC_ENABLE_SOUND));
        EXPECT_FALSE(checked(dialog, IDC_DISABLE_SOUND));
      })
      .Key(dik::kUp)  // and wrap around, over the group's other controls
      .Then([&](HWND dialog) { EXPECT_TRUE(checked(dialog, IDC_DISABLE_SOUND)); });
  script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc);
  // The click and both arrow moves each report the button they check. From Disable, Up goes to
  // Enable, and the second Up wraps round to Disable again. Enable's initial check is not in the
  // list because a message set it.
  EXPECT_EQ(CommandIds(), (std::vector<int>{IDC_DISABLE_SOUND, IDC_ENABLE_SOUND, IDC_DISABLE_SOUND}));
}

// A radio button alone in its group has nowhere to move: an arrow checks nothing.
TEST_F(DialogBoxTest, AnArrowOnARadioButtonAloneInItsGroupDoesNothing) {
  // A group runs from one WS_GROUP item up to the next. Both items carry the style, so the group
  // of button 20 ends before 21 and an arrow finds no other member to go to.
  const DialogTemplate t = SmallDialog({
      Item("Button", "&One", 20, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 4, 4, 50, 10),
      Item("Button", "Two", 21, WS_TABSTOP | WS_GROUP, 60, 4, 40, 14),
  });
  script.Then([](HWND dialog) { SetFocus(GetDlgItem(dialog, 20)); })
      .Key(dik::kDown)
      .Key(dik::kUp)
      .Then([](HWND dialog) {
        EXPECT_EQ(FocusId(), 20);
        EXPECT_EQ(SendDlgItemMessageA(dialog, 20, BM_GETCHECK, 0, 0), BST_UNCHECKED);
      });
  script.Run(t, RecordingDialogProc);
  EXPECT_TRUE(gCommands.empty());
}

TEST_F(DialogBoxTest, MnemonicsActWithAltAndAloneWhereNoCharactersAreTyped) {
  script
      .Then([](HWND dialog) {
        // The desktop sends Alt+D's character between the key's press and release.
        DialogScript::Send(dialog, DialogScript::KeyEvent(HOST_EVENT_KEY_DOWN, dik::kD, HOST_MOD_ALT));
        // The character event has no modifier of its own. It counts as typed with Alt because it
        // stands between the press and the release of the key, so these three events must be sent
        // in this order.
        HostEvent text;
        text.type = HOST_EVENT_TEXT;
        text.text[0] = 'd';
        DialogScript::Send(dialog, text);
        DialogScript::Send(dialog, DialogScript::KeyEvent(HOST_EVENT_KEY_UP, dik::kD, HOST_MOD_ALT));
      })
      .Then([](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_DISABLE_SOUND, BM_GETCHECK, 0, 0), BST_CHECKED);
        SetFocus(GetDlgItem(dialog, IDC_PLAY));
      })
      .Type("e")  // on a button a plain letter is a mnemonic
      .Then([](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_ENABLE_SOUND, BM_GETCHECK, 0, 0), BST_CHECKED);
        SetFocus(GetDlgItem(dialog, IDC_PLAYER_NAME));
      })
      .Type("e")  // in the name field it is a letter
      .Key(dik::kE, HOST_MOD_ALT);
  script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc);
  // The third entry is the name field's own notice that its text changed, not a button press:
  // there the plain letter was typed. The same letter on PLAY, and with Alt in the field, reaches
  // the radio button instead.
  EXPECT_EQ(CommandIds(), (std::vector<int>{IDC_DISABLE_SOUND, IDC_ENABLE_SOUND, IDC_PLAYER_NAME, IDC_ENABLE_SOUND}));
}

TEST_F(DialogBoxTest, DisabledControlsTakeNeitherClicksNorFocus) {
  script.ClickOn(IDC_DISPLAY_DRIVERS)
      .Then([](HWND dialog) {
        EXPECT_EQ(FocusId(), IDC_PLAY);
        EXPECT_FALSE(SendDlgItemMessageA(dialog, IDC_DISPLAY_DRIVERS, CB_GETDROPPEDSTATE, 0, 0));
        // The driver list is disabled by the template, this button at run time; both must be
        // passed over. Tab from PLAY therefore lands on the name field, which would otherwise be
        // the second stop.
        EnableWindow(GetDlgItem(dialog, IDC_EXIT), FALSE);
      })
      .ClickOn(IDC_EXIT)
      .Key(dik::kTab)
      .Then([](HWND) { EXPECT_EQ(FocusId(), IDC_PLAYER_NAME); });
  script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc);
  EXPECT_TRUE(gCommands.empty());
}

// With no control focused, Tab starts at the first tab stop and Shift+Tab at the last; a
// greyed button is pressed neither by Enter, nor Escape, nor its mnemonic, and is
// again once it is enabled.
TEST_F(DialogBoxTest, TabFromNowhereStartsAtAnEndAndAGreyedButtonIsNotPressedFromTheKeyboard) {
  const DialogTemplate t = SmallDialog({
      Item("Edit", "", 10, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 4, 4, 40, 14),
      Item("Edit", "", 11, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 4, 20, 40, 14),
      Item("Button", "&Cancel", IDCANCEL, WS_TABSTOP, 70, 4, 40, 14),
      Item("Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 20, 40, 14),
  });
  // The focus stays on the dialog itself while none of its controls can take it; then
  // those named are enabled again.
  auto focusNowhere = [](std::vector<int> enabled) {
    // The list is captured by copy because the returned step runs long after the call that made it
    // has ended. Within the step the order matters: disable all four, focus the dialog, then
    // enable, which leaves the focus where it is.
    return [enabled](HWND dialog) {
      for (int id : {10, 11, IDCANCEL, IDOK}) EnableWindow(GetDlgItem(dialog, id), FALSE);
      SetFocus(dialog);
      EXPECT_EQ(GetFocus(), dialog);
      for (int id : enabled) EnableWindow(GetDlgItem(dialog, id), TRUE);
    };
  };
  auto enableButtons = [](HWND dialog) {
    EnableWindow(GetDlgItem(dialog, IDCANCEL), TRUE);
    EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
  };
  // The stops in template order are 10, 11, Cancel and OK, so Shift+Tab from nowhere reaches OK.
  // With just the two edit fields enabled the last stop is 11, and the focus stays there for the
  // keys that follow.
  script.Then(focusNowhere({10, 11, IDCANCEL, IDOK}))
      .Key(dik::kTab)
      .Then([](HWND) { EXPECT_EQ(FocusId(), 10); })
      .Then(focusNowhere({10, 11, IDCANCEL, IDOK}))
      .Key(dik::kTab, HOST_MOD_SHIFT)
      .Then([](HWND) { EXPECT_EQ(FocusId(), IDOK); })
      .Then(focusNowhere({10, 11}))
      .Key(dik::kTab)
      .Then([](HWND) { EXPECT_EQ(FocusId(), 10); })
      .Then(focusNowhere({10, 11}))
      .Key(dik::kTab, HOST_MOD_SHIFT)
      .Then([](HWND) { EXPECT_EQ(FocusId(), 11); })
      .Key(dik::kEnter)
      .Key(dik::kEscape)
      .Key(dik::kC, HOST_MOD_ALT)
      .Then([](HWND) { EXPECT_TRUE(gCommands.empty()); })
      .Then(enableButtons)
      .Key(dik::kEnter)
      .Key(dik::kEscape)
      .Key(dik::kC, HOST_MOD_ALT);
  script.Run(t, RecordingDialogProc);
  // These come from the second round of keys: Enter presses the default OK, Escape and Alt+C both
  // press Cancel. The same three keys sent while the buttons were greyed have left no trace.
  EXPECT_EQ(CommandIds(), (std::vector<int>{IDOK, IDCANCEL, IDCANCEL}));
}

TEST_F(DialogBoxTest, WithoutADefaultButtonEnterSendsOk) {
  const DialogTemplate t = SmallDialog({
      Item("Edit", "", 10, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 4, 4, 60, 14),
      Item("Button", "&Cancel", IDCANCEL, WS_TABSTOP, 70, 4, 40, 14),
  });
  script.Key(dik::kEnter).Key(dik::kEscape);
  script.Run(t, RecordingDialogProc);
  ASSERT_EQ(gCommands.size(), 2u);
  EXPECT_EQ(gCommands[0].id, IDOK);
  EXPECT_EQ(gCommands[1].id, IDCANCEL);
  EXPECT_NE(gCommands[1].control, nullptr) << "Escape names the Cancel button";
}

TEST_F(DialogBoxTest, EndingDuringInitDialogNeverShowsTheDialog) {
  const size_t windowsBefore = WindowTopLevels().size();
  // Called directly rather than through a script, since the dialog is over before its loop could
  // run a step.
  EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LAUNCHER), nullptr, EndingDialogProc, 0),
            42);
  EXPECT_EQ(WindowTopLevels().size(), windowsBefore) << "the dialog is destroyed";
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(DialogBoxTest, TemplatesThatCannotBeMadeFail) {
  const size_t windowsBefore = WindowTopLevels().size();
  EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999), nullptr, RecordingDialogProc, 0), -1);
  // Apart from its class name the item is ordinary, so the failure can be put down to the class
  // that is not registered.
  const DialogTemplate unknown = SmallDialog({Item("NoSuchControl", "", 1, 0, 0, 0, 10, 10)});
  EXPECT_EQ(RunModalDialog(GetModuleHandleA(nullptr), unknown, nullptr, RecordingDialogProc, 0), -1);
  DialogTemplate withMenu = SmallDialog({});
  withMenu.menu.isOrdinal = true;
  withMenu.menu.ordinal = 5;
  EXPECT_EQ(RunModalDialog(GetModuleHandleA(nullptr), withMenu, nullptr, RecordingDialogProc, 0), -1);
  // A refusal may come after the dialog's window has been created, so the count also shows that a
  // half-built dialog is taken down again.
  EXPECT_EQ(WindowTopLevels().size(), windowsBefore);
}

TEST_F(DialogBoxTest, AQuitEndsTheDialogAndStaysForTheMainLoop) {
  int idles = 0;
  // The hook runs when the dialog's loop has nothing to do. The first call posts the quit; a
  // second would mean that the loop ignored it, so that branch records the failure and ends the
  // dialog, which keeps the test from hanging.
  SetDialogIdleHook([&](HWND dialog) {
    if (++idles == 1) {
      PostQuitMessage(3);
    } else {
      ADD_FAILURE() << "the dialog went on after the quit";
      EndDialog(dialog, 1);
    }
  });
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_LAUNCHER), nullptr, RecordingDialogProc, 0), 0);
  // The hook refers to the local counter, so it must be removed before this test returns or a
  // later dialog would call it with a dead reference.
  SetDialogIdleHook(nullptr);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  // The dialog's loop has taken the quit once and has to post it again with its exit code intact,
  // or the program's main loop would miss it or end with the wrong code.
  EXPECT_EQ(msg.wParam, 3u);
  WindowSystemClearQueue();
  HeadlessClearEvents();
}

TEST_F(DialogBoxTest, AnOwnerTakesNoInputWhileItsDialogRuns) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "DialogOwner";
  RegisterClassExA(&wc);
  HWND owner =
      CreateWindowExA(0, "DialogOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  bool sawDisabled = false;
  // Looks at the owner from inside the modal loop, the one moment when it should be disabled, and
  // ends the dialog at once. The state is kept in a local because the owner is enabled again by
  // the time the call returns.
  SetDialogIdleHook([&](HWND dialog) {
    sawDisabled = !IsWindowEnabled(owner);
    EndDialog(dialog, 5);
  });
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_LAUNCHER), owner, RecordingDialogProc, 0), 5);
  SetDialogIdleHook(nullptr);
  EXPECT_TRUE(sawDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetFocus(), owner) << "the focus goes back to the owner";
  DestroyWindow(owner);
  WindowSystemClearQueue();
  HeadlessClearEvents();
}

TEST_F(DialogBoxTest, TheDialogIsPresentedOnlyWhenSomethingChanged) {
  uint64_t presents = 0;
  // The two steps have no input between them, so the count must stand still. The Tab that follows
  // moves the focus and the frame, which has to bring at least one more presentation.
  script.Then([&](HWND dialog) { presents = DialogPicture(dialog).presents; })
      .Then([&](HWND dialog) { EXPECT_EQ(DialogPicture(dialog).presents, presents) << "nothing changed"; })
      .Key(dik::kTab)
      .Then([&](HWND dialog) {
        EXPECT_GT(DialogPicture(dialog).presents, presents);
        // The face is the classic grey; the focused EXIT has the black frame, PLAY a white edge.
        EXPECT_EQ(PixelAt(dialog, 1, 1), classic::kFace);
        HWND play = GetDlgItem(dialog, IDC_PLAY), exitButton = GetDlgItem(dialog, IDC_EXIT);
        // The buttons' rectangles are relative to the dialog, as are the picture's coordinates.
        // Five rows below the top is on the left edge but clear of the corner, where edges of
        // different colours meet.
        EXPECT_EQ(PixelAt(dialog, exitButton->rect.left, exitButton->rect.top + 5), classic::kDarkShadow);
        EXPECT_EQ(PixelAt(dialog, play->rect.left, play->rect.top + 5), classic::kHighlight);
      });
  script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc);
}

TEST_F(DialogBoxTest, ADamagedTemplateResourceGivesNoDialog) {
  const ResourceEntry* launcher = FindResourceEntry(nullptr, MAKEINTRESOURCEA(IDD_LAUNCHER), RT_DIALOG);
  ASSERT_NE(launcher, nullptr);
  // The first half of the real template, wrapped below in a well-formed resource file. The lookup
  // can therefore succeed, and it is the reading of the template that has to notice the early end.
  std::vector<uint8_t> cut(launcher->data, launcher->data + launcher->size / 2);
  const std::vector<uint8_t> image = BuildResourceFile({{LOWORD(RT_DIALOG), IDD_LAUNCHER, cut}});
  ASSERT_TRUE(SetExecutableResources(image.data(), image.size()));
  const size_t windowsBefore = WindowTopLevels().size();
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_LAUNCHER), nullptr, RecordingDialogProc, 0), -1);
  // The replaced resources apply to the whole process, and other tests open the same launcher
  // dialog, so the embedded ones must be put back.
  RestoreEmbeddedResources();
  EXPECT_EQ(WindowTopLevels().size(), windowsBefore);
  EXPECT_EQ(gInitFocus, nullptr) << "no WM_INITDIALOG";
}

TEST_F(DialogBoxTest, KeyStateAndAltCharactersFollowTheMessagesTaken) {
  // What GetKeyState says, seen from the messages as the dialog's controls see them.
  struct Seen {
    UINT message;
    bool shift;
  };
  // A lambda that serves as a window procedure cannot capture, so the list is static. Being static
  // it would keep entries from an earlier run, hence the clear.
  static std::vector<Seen> seen;
  seen.clear();
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    // WM_SYSKEYDOWN is deliberately not in this list, so the press of Alt+E goes unrecorded. Six
    // events thus give four entries: Tab's press, the Alt character, the plain press of E and its
    // character.
    if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_SYSCHAR)
      seen.push_back({message, GetKeyState(VK_SHIFT) < 0});
    return DefWindowProcA(hwnd, message, wParam, lParam);
  };
  wc.lpszClassName = "KeyStateWindow";
  RegisterClassExA(&wc);
  HWND window =
      CreateWindowExA(0, "KeyStateWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  HostEvent text;
  text.type = HOST_EVENT_TEXT;
  text.text[0] = 'e';
  // All six events are sent before any is read. By then the last of them carries no Shift, yet
  // reading the Tab must still report it as down: the key state has to advance with each message
  // taken, not with each event that arrives.
  DialogScript::Send(window, DialogScript::KeyEvent(HOST_EVENT_KEY_DOWN, dik::kTab, HOST_MOD_SHIFT));
  DialogScript::Send(window, DialogScript::KeyEvent(HOST_EVENT_KEY_DOWN, dik::kE, HOST_MOD_ALT));
  DialogScript::Send(window, text);
  DialogScript::Send(window, DialogScript::KeyEvent(HOST_EVENT_KEY_UP, dik::kE, HOST_MOD_ALT));
  DialogScript::Send(window, DialogScript::KeyEvent(HOST_EVENT_KEY_DOWN, dik::kE, 0));
  DialogScript::Send(window, text);
  MSG msg;
  // Paint messages come back for as long as a window has an invalid area. This window draws
  // nothing, so its area is marked valid instead, which lets the queue run empty and the loop end.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message != WM_PAINT) DispatchMessageA(&msg);
    else ValidateRect(msg.hwnd, nullptr);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_TRUE(seen[0].shift);
  EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_SYSCHAR)) << "typed with Alt";
  EXPECT_EQ(seen[2].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_FALSE(seen[2].shift);
  EXPECT_EQ(seen[3].message, static_cast<UINT>(WM_CHAR));
  DestroyWindow(window);
  WindowSystemClearQueue();
  HeadlessClearEvents();
}

TEST_F(DialogBoxTest, KeysGoToTheControlThatHasTheFocusWhenTheyAreRead) {
  // A fast typist, a paste tool or a slow frame: Tab and the letters after it reach the
  // dialog in one batch, and the letters belong to the field the Tabs lead to.
  script.Then([](HWND dialog) {
    // Two Tabs lead from PLAY over EXIT to the name field. Everything in this step is queued
    // before the dialog handles any of it; were the target chosen on arrival, the letters would go
    // to PLAY, where an e acts as the mnemonic of Enable Sound.
    for (int i = 0; i < 2; ++i) {
      DialogScript::Send(dialog, DialogScript::KeyEvent(HOST_EVENT_KEY_DOWN, dik::kTab, 0));
      DialogScript::Send(dialog, DialogScript::KeyEvent(HOST_EVENT_KEY_UP, dik::kTab, 0));
    }
    for (char c : std::string("test")) {
      HostEvent e;
      e.type = HOST_EVENT_TEXT;
      e.text[0] = c;
      DialogScript::Send(dialog, e);
    }
  });
  std::string typed;
  script.Then([&](HWND dialog) {
    char text[32] = {};
    GetDlgItemTextA(dialog, IDC_PLAYER_NAME, text, sizeof text);
    // Copied out because the field is destroyed with the dialog, before the comparison after Run.
    typed = text;
  });
  script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), RecordingDialogProc);
  EXPECT_EQ(typed, "test");
}

TEST_F(DialogBoxTest, ClassNamesOfAnyCaseMakeTheSameDialog) {
  // Another resource compiler may write the controls' classes as upper-case names
  // instead of the predefined ordinals.
  const ResourceEntry* entry = FindResourceEntry(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LAUNCHER), RT_DIALOG);
  ASSERT_NE(entry, nullptr);
  DialogTemplate ordinals;
  ASSERT_TRUE(ReadDialogTemplate(entry->data, entry->size, ordinals));
  // Runs one whole dialog and returns its pixels. The changes and the reading are separate steps,
  // so the dialog can repaint in between; in a single step the picture would still lack the name
  // and the check mark.
  auto picture = [&](const DialogTemplate& t) {
    std::vector<uint32_t> shown;
    DialogScript s;
    s.Then([&](HWND dialog) {
      SetDlgItemTextA(dialog, IDC_PLAYER_NAME, "Player1");
      SendDlgItemMessageA(dialog, IDC_ENABLE_SOUND, BM_SETCHECK, BST_CHECKED, 0);
    });
    s.Then([&](HWND dialog) { shown = DialogPicture(dialog).picture; });
    EXPECT_EQ(s.Run(t, RecordingDialogProc), kScriptEnded);
    return shown;
  };
  const std::vector<uint32_t> expected = picture(ordinals);
  // Two empty pictures would compare equal, so the reference must have content before it is used.
  ASSERT_FALSE(expected.empty());
  for (const bool upper : {true, false}) {
    DialogTemplate named = ordinals;
    for (DialogItemTemplate& item : named.items) {
      std::string name =
          item.windowClass.isOrdinal ? PredefinedControlClass(item.windowClass.ordinal) : item.windowClass.text;
      // Changes the case letter by letter, so "Button" becomes "BUTTON" or "button". The cast to
      // unsigned char is needed because the character functions are undefined for negative values.
      for (char& c : name)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
      // Clears the ordinal and its flag before the name is stored; with the flag still set the
      // item would go on being made from its ordinal and the name would not be tested.
      item.windowClass = {};
      item.windowClass.text = name;
    }
    EXPECT_EQ(picture(named), expected) << (upper ? "upper case" : "lower case");
  }
}
