// The single-line edit field: typing, the caret keys, selecting, the clipboard, the
// limit, scrolling, and the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/user/control_draw.h"
#include "platform/user/window_host.h"
#include "platform/gdi/font.h"
#include "tests/support/dialog_script.h"

namespace {
constexpr int kEditId = 10;
constexpr uint16_t kShift = HOST_MOD_SHIFT, kCtrl = HOST_MOD_CTRL;

// Notification codes from the edit, in order of arrival. It is global because the dialog procedure
// has no other way to reach the test, and it outlives a dialog, so the fixture clears it.
std::vector<WORD> gNotifications;

// Records the edit's notifications and returns 0 for every message, which leaves the dialog's
// default handling in place.
INT_PTR CALLBACK EditDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == kEditId) gNotifications.push_back(HIWORD(wParam));
  return 0;
}

// The edit is added first, which makes it the first tab stop; the button gives Tab somewhere else
// to put the focus. Passing 0 as the style gives a field without automatic scrolling.
DialogTemplate EditDialog(DWORD editStyle = ES_AUTOHSCROLL) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.cx = 120;
  t.cy = 40;
  t.hasFont = true;
  auto add = [&](const char* cls, const char* text, int id, DWORD style, short x, short cx) {
    DialogItemTemplate item;
    item.windowClass.text = cls;
    item.text.text = text;
    item.id = id;
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    item.x = x;
    item.y = 8;
    item.cx = cx;
    item.cy = 14;
    t.items.push_back(item);
  };
  add("Edit", "", kEditId, WS_BORDER | editStyle, 4, 60);
  add("Button", "OK", IDOK, BS_DEFPUSHBUTTON, 70, 40);
  return t;
}

// Text longer than 255 characters would come back cut short; the tests stay well below that.
std::string EditText(HWND dialog) {
  char text[256];
  GetDlgItemTextA(dialog, kEditId, text, sizeof text);
  return text;
}

// EM_GETSEL writes both ends through the pointers. Equal ends mean a bare caret: {3, 3} is a caret
// after the third character with nothing selected.
std::pair<DWORD, DWORD> Selection(HWND dialog) {
  DWORD start = 0, end = 0;
  SendDlgItemMessageA(dialog, kEditId, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

// The column of the caret: the one line of the field that is black for a whole text line.
int CaretColumn(HWND dialog) {
  HWND edit = GetDlgItem(dialog, kEditId);
  // Pixels are read from the dialog's surface, so the field's origin is added to each position,
  // while the column returned is relative to the field.
  const POINT at = WindowOriginInTopLevel(edit);
  const int w = edit->rect.right - edit->rect.left, h = edit->rect.bottom - edit->rect.top;
  // Inside the sunken border, whose inner line is black too.
  for (int x = 2; x < w - 2; ++x) {
    int run = 0;
    for (int y = 2; y < h - 2; ++y) {
      // Any other colour restarts the count, so pieces of letters above one another do not add up
      // to a caret. Only an unbroken run of a full line height counts.
      run = PixelAt(dialog, at.x + x, at.y + y) == classic::kText ? run + 1 : 0;
      if (run == kFontLineHeight) return x;
    }
  }
  // No caret is drawn, either because it is in its off phase or because the field lacks the focus.
  // Tests compare against this value.
  return -1;
}

class EditTest : public ::testing::Test {
 protected:
  // Both the notification list and the host's clipboard outlast a single test, so each test starts
  // by emptying them.
  void SetUp() override {
    gNotifications.clear();
    HostSetClipboardText("");
  }
  // The edit has the focus from the start: it is the first tab stop.
  void Run(DialogTemplate t = EditDialog()) { script.Run(t, EditDialogProc); }
  // Steps are queued on the script first and play only once Run is called. Tests that need several
  // dialogs, or another style, make their own script.
  DialogScript script;
};
}  // namespace

TEST_F(EditTest, KeysEditTheTextAroundTheCaret) {
  struct Case {
    const char* what;
    std::function<void(DialogScript&)> keys;
    std::string text;
    std::pair<DWORD, DWORD> selection;
  };
  // In "typing replaces the selection", the caret starts at 4 and two Shift+Left presses select 2
  // to 4; Z takes the place of "cd" and leaves the caret at 3. In the Ctrl+Left case the caret
  // goes from 7 to 4, the start of "two", and the typed X moves it to 5.
  const Case cases[] = {
      {"typing", [](DialogScript& s) { s.Type("abc"); }, "abc", {3, 3}},
      {"Home then typing", [](DialogScript& s) { s.Type("abc").Key(dik::kHome).Type("X"); }, "Xabc", {1, 1}},
      {"Left twice and Backspace",
       [](DialogScript& s) { s.Type("abc").Key(dik::kLeft).Key(dik::kLeft).Key(dik::kBackspace); },
       "bc",
       {0, 0}},
      {"Delete at the caret", [](DialogScript& s) { s.Type("abc").Key(dik::kHome).Key(dik::kDelete); }, "bc", {0, 0}},
      {"Backspace at the start",
       [](DialogScript& s) { s.Type("ab").Key(dik::kHome).Key(dik::kBackspace); },
       "ab",
       {0, 0}},
      {"Delete at the end", [](DialogScript& s) { s.Type("ab").Key(dik::kDelete); }, "ab", {2, 2}},
      {"Shift+Home selects back to the start",
       [](DialogScript& s) { s.Type("abc").Key(dik::kLeft).Key(dik::kHome, kShift); },
       "abc",
       {0, 2}},
      {"typing replaces the selection",
       [](DialogScript& s) { s.Type("abcd").Key(dik::kLeft, kShift).Key(dik::kLeft, kShift).Type("Z"); },
       "abZ",
       {3, 3}},
      {"Left ends a selection at its start",
       [](DialogScript& s) { s.Type("abcd").Key(dik::kHome, kShift).Key(dik::kLeft); },
       "abcd",
       {0, 0}},
      {"Ctrl+A then Delete empties the field",
       [](DialogScript& s) { s.Type("abc").Key(dik::kA, kCtrl).Key(dik::kDelete); },
       "",
       {0, 0}},
      {"Ctrl+Left goes back a word",
       [](DialogScript& s) { s.Type("one two").Key(dik::kLeft, kCtrl).Type("X"); },
       "one Xtwo",
       {5, 5}},
      {"Shift+End selects to the end",
       [](DialogScript& s) { s.Type("abc").Key(dik::kHome).Key(dik::kEnd, kShift); },
       "abc",
       {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh script and dialog for each case, so no text, caret or selection carries over.
    DialogScript s;
    c.keys(s);
    std::string text;
    std::pair<DWORD, DWORD> selection;
    // The dialog's state is read while it is still open, in the last step, and copied to locals
    // that can be checked after Run returns.
    s.Then([&](HWND dialog) {
      text = EditText(dialog);
      selection = Selection(dialog);
    });
    s.Run(EditDialog(), EditDialogProc);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(selection, c.selection);
  }
}

// The accented letter is the two bytes C3 A9 on the host's clipboard and the single byte E9 in the
// field, so paste and copy each have to convert, in opposite directions.
TEST_F(EditTest, TheClipboardCopiesCutsAndPastesOneLine) {
  // Ctrl+Left takes the caret from 11 to 6, and Shift+End then selects 6 to 11, which is "world".
  script.Type("hello world")
      .Key(dik::kLeft, kCtrl)
      .Key(dik::kEnd, kShift)
      .Key(dik::kC, kCtrl)
      .Then([](HWND) {
        EXPECT_EQ(HostGetClipboardText(), "world");
        // Replaces the copied word, so that finding "world" again after the cut can only be the
        // work of the cut.
        HostSetClipboardText("older");
      })
      .Key(dik::kX, kCtrl)
      .Then([](HWND dialog) {
        EXPECT_EQ(EditText(dialog), "hello ");
        EXPECT_EQ(HostGetClipboardText(), "world") << "a cut copies what it removes";
      })
      .Key(dik::kHome)
      .Key(dik::kV, kCtrl)
      .Then([](HWND dialog) {
        EXPECT_EQ(EditText(dialog), "worldhello ");
        // Only the first line of the clipboard, in the program's own characters.
        HostSetClipboardText("caf\xC3\xA9\nsecond line");
      })
      .Key(dik::kEnd)
      .Key(dik::kV, kCtrl)
      .Then([](HWND dialog) { EXPECT_EQ(EditText(dialog), "worldhello caf\xE9"); })
      .Key(dik::kA, kCtrl)
      .Key(dik::kC, kCtrl)
      .Then([](HWND) { EXPECT_EQ(HostGetClipboardText(), "worldhello caf\xC3\xA9") << "copied back as UTF-8"; });
  Run();
}

// The paste meets "abcde" with "de" selected: three characters stay, the limit of five leaves room
// for two, and "12" is all that enters. Typing Q over the selected "2" keeps the length at five,
// so it is not refused.
TEST_F(EditTest, TheLimitRefusesWhatWouldPassIt) {
  script.Then([](HWND dialog) { SendDlgItemMessageA(dialog, kEditId, EM_LIMITTEXT, 5, 0); })
      .Type("abcdefg")
      .Then([](HWND dialog) {
        EXPECT_EQ(EditText(dialog), "abcde");
        EXPECT_EQ(SendDlgItemMessageA(dialog, kEditId, EM_GETLIMITTEXT, 0, 0), 5);
        HostSetClipboardText("123456");
      })
      .Key(dik::kLeft, kShift)
      .Key(dik::kLeft, kShift)
      .Key(dik::kV, kCtrl)  // two characters selected make room for two
      .Then([](HWND dialog) { EXPECT_EQ(EditText(dialog), "abc12"); })
      .Key(dik::kLeft, kShift)
      .Type("Q")  // over a selection, within the limit
      .Then([](HWND dialog) { EXPECT_EQ(EditText(dialog), "abc1Q"); });
  Run();
  // A paste that is cut short notifies once, not once for each of the four characters it drops.
  // With f and g refused singly, that makes three.
  const int refusals = static_cast<int>(std::count(gNotifications.begin(), gNotifications.end(), EN_MAXTEXT));
  EXPECT_EQ(refusals, 3) << "f, g and the rest of the paste";
}

TEST_F(EditTest, TheFieldScrollsToKeepTheCaretInView) {
  // The starting values make the checks after Run fail if a step never ran or no caret was found.
  int typedCaret = -1, homeCaret = -1, width = 0;
  script.Type(std::string(40, 'W'))
      .Then([&](HWND dialog) {
        typedCaret = CaretColumn(dialog);
        HWND edit = GetDlgItem(dialog, kEditId);
        width = edit->rect.right - edit->rect.left;
      })
      .Key(dik::kHome)
      .Then([&](HWND dialog) { homeCaret = CaretColumn(dialog); });
  Run();
  ASSERT_GT(width, 0);
  // Forty Ws are far wider than the field, yet the caret stays inside it.
  EXPECT_GT(40 * FontCharWidth('W'), width);
  // After typing, the caret should sit in the right half of the field, which shows that the text
  // scrolled no further than needed to reveal it.
  EXPECT_GT(typedCaret, width / 2);
  EXPECT_LT(typedCaret, width);
  EXPECT_GE(homeCaret, 0);
  // Home must scroll the text back as well: the caret returns to the left edge, within the first
  // few pixels taken by border and margin.
  EXPECT_LT(homeCaret, 6);
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheFieldsEdge) {
  DialogScript s;
  std::string text;
  s.Type(std::string(40, 'W')).Then([&](HWND dialog) { text = EditText(dialog); });
  s.Run(EditDialog(0), EditDialogProc);
  // The bounds are loose because the number of Ws that fit depends on the font. They show only
  // that some typing was accepted and some refused.
  EXPECT_GT(text.size(), 3u);
  EXPECT_LT(text.size(), 40u);
}

// The caret is judged by the pixels drawn. Moving the clock and looking at the field are separate
// steps, so that the dialog gets to run and redraw in between.
TEST_F(EditTest, TheCaretBlinksOnlyWhileTheFieldHasTheFocus) {
  script.Type("ab")
      .Then([](HWND dialog) { EXPECT_GE(CaretColumn(dialog), 0); })
      .Then([](HWND) { HeadlessAdvanceMicroseconds(600'000); })
      .Then([](HWND dialog) { EXPECT_EQ(CaretColumn(dialog), -1) << "the caret's off phase"; })
      .Then([](HWND) { HeadlessAdvanceMicroseconds(530'000); })
      .Then([](HWND dialog) { EXPECT_GE(CaretColumn(dialog), 0); })
      .Key(dik::kTab)
      .Then([](HWND dialog) { EXPECT_EQ(CaretColumn(dialog), -1) << "no caret without the focus"; });
  Run();
}

// The host knows where the dialog takes typed text from the field's making to its end,
// whichever control has the keyboard (a touch screen's keyboard comes up for a tap there).
TEST_F(EditTest, TheHostKnowsWhereTheFieldTakesTextWhileItLives) {
  HostWindow host = 0;
  const void* field = nullptr;
  // Looks the window up anew on each call, so every step sees the current set of fields. It must
  // not be called before the first step has filled in host.
  const auto fields = [&]() -> const auto& { return HeadlessWindow(host)->textFields; };
  script
      .Then([&](HWND dialog) {
        host = WindowHost(dialog);
        HWND edit = GetDlgItem(dialog, kEditId);
        field = edit;
        const POINT at = WindowOriginInTopLevel(edit);
        // A failed ASSERT inside a step leaves just that lambda, which is enough to keep the
        // lookup below from running on a missing entry; the steps after it still play.
        ASSERT_EQ(fields().size(), 1u) << "the field, not the button";
        const auto& f = fields().at(field);
        // The entry is keyed by the edit's window and placed in the coordinates of the top-level
        // dialog, not of the field's own parent rectangle.
        EXPECT_EQ(f.x, at.x);
        EXPECT_EQ(f.y, at.y);
        EXPECT_EQ(f.width, edit->rect.right - edit->rect.left);
        EXPECT_EQ(f.height, edit->rect.bottom - edit->rect.top);
        EXPECT_GT(f.x, 0) << "inside the dialog, not at its corner";
      })
      .Key(dik::kTab)
      .Then([&](HWND) { EXPECT_EQ(fields().size(), 1u) << "with the button's keyboard too"; })
      .Then([&](HWND dialog) { DestroyWindow(GetDlgItem(dialog, kEditId)); })
      .Then([&](HWND) { EXPECT_TRUE(fields().empty()) << "the field is gone"; });
  Run();
}

// The dialog sleeps while nothing happens: until the caret's next blink, an event, or
// at most a second; each step of the script runs when the dialog next looks up.
TEST_F(EditTest, TheDialogSleepsUntilTheCaretsNextBlinkOrAnEvent) {
  constexpr uint64_t kMillisecond = kHeadlessClockFrequency / 1000;
  uint64_t typed = 0, tabbed = 0, keyAt = 0;
  script.Type("ab")
      .Then([&](HWND) { typed = HostClockCount(); })
      .Then([&](HWND dialog) {
        // No event is pending between these steps, so the time that passed is exactly the length
        // of the sleep. Exact equality is possible because the headless clock does not follow real
        // time.
        EXPECT_EQ(HostClockCount() - typed, 530 * kMillisecond) << "asleep until the caret turns off";
        EXPECT_EQ(CaretColumn(dialog), -1);
      })
      .Then([&](HWND dialog) {
        EXPECT_EQ(HostClockCount() - typed, 1060 * kMillisecond) << "and until it turns on again";
        EXPECT_GE(CaretColumn(dialog), 0);
        // The next blink is 530 ms away, at 1590 ms after typing, so a key due in 100 ms has to
        // cut the sleep short.
        keyAt = HostClockCount() + 100 * kMillisecond;
        for (const HostEventType type : {HOST_EVENT_KEY_DOWN, HOST_EVENT_KEY_UP}) {
          HostEvent key = DialogScript::KeyEvent(type, dik::kHome, 0);
          key.window = WindowHost(dialog);
          HeadlessQueueEvent(key, keyAt);
        }
      })
      .Then([&](HWND dialog) {
        EXPECT_EQ(HostClockCount(), keyAt) << "an event before the blink wakes the dialog";
        // The caret was at 2, so a selection of {0, 0} proves that Home was handled and did not
        // merely wake the dialog.
        EXPECT_EQ(Selection(dialog), (std::pair<DWORD, DWORD>{0, 0}));
      })
      .Key(dik::kTab)
      .Then([&](HWND) { tabbed = HostClockCount(); })
      .Then([&](HWND) {
        EXPECT_EQ(HostClockCount() - tabbed, 1000 * kMillisecond) << "with nothing due, a second at most";
      });
  Run();
  // Expectations inside a step that never ran would pass unnoticed; this makes sure that every
  // step was played.
  EXPECT_EQ(script.StepsLeft(), 0u);
}

// The caret's blink need not fall on a whole millisecond of the dialog's sleep: it
// sleeps to the first whole millisecond at or after it, neither before nor a
// millisecond later.
TEST_F(EditTest, TheDialogSleepsToTheFirstWholeMillisecondAtOrAfterTheBlink) {
  constexpr uint64_t kMicrosecond = kHeadlessClockFrequency / 1'000'000;
  // The two offsets catch different mistakes. With 529.9 ms left, cutting off the fraction would
  // give 529. With 529.2 ms left, rounding to the nearest would also give 529. Only rounding up
  // gives 530 for both.
  for (const uint64_t after : {100, 800}) {
    SCOPED_TRACE(std::to_string(after) + " us after typing");
    DialogScript s;
    uint64_t typed = 0, woke = 0;
    s.Type("ab")
        .Then([&](HWND dialog) {
          typed = HostClockCount();
          // A pointer moving over the dialog wakes it off the millisecond grid.
          HostEvent move;
          move.type = HOST_EVENT_MOUSE_MOVE;
          move.window = WindowHost(dialog);
          HeadlessQueueEvent(move, typed + after * kMicrosecond);
        })
        .Then([&](HWND) { woke = HostClockCount(); })
        .Then([&](HWND dialog) {
          EXPECT_EQ(woke - typed, after * kMicrosecond);
          // Counted from the typing, the dialog wakes at 530.1 or 530.8 ms, just after the blink
          // at 530. Waking earlier would find the caret still on.
          EXPECT_EQ(HostClockCount() - woke, 530'000 * kMicrosecond) << "529.9 or 529.2 ms left, rounded up";
          EXPECT_EQ(CaretColumn(dialog), -1) << "the caret's off phase";
        });
    s.Run(EditDialog(), EditDialogProc);
  }
}

// A field greyed while it has the focus takes no keys and no typed characters, from
// the keyboard or sent to it.
TEST_F(EditTest, AGreyedFieldWithTheFocusTakesNoKeys) {
  script.Type("ab")
      .Then([](HWND dialog) {
        HWND edit = GetDlgItem(dialog, kEditId);
        EnableWindow(edit, FALSE);
        // Disabling leaves the focus where it is, and the test depends on that: without the focus,
        // the keys below would miss the field for another reason.
        ASSERT_EQ(GetFocus(), edit);
      })
      .Type("cd")
      .Key(dik::kBackspace)
      .Then([](HWND dialog) {
        HWND edit = GetDlgItem(dialog, kEditId);
        // Sent messages skip the keyboard's route through the dialog, so here the field itself has
        // to refuse them. The same WM_CHAR succeeds further down, once the field is enabled.
        SendMessageA(edit, WM_CHAR, 'e', 0);
        SendMessageA(edit, WM_KEYDOWN, VK_BACK, 0);
        EXPECT_EQ(EditText(dialog), "ab");
        EnableWindow(edit, TRUE);
        SendMessageA(edit, WM_CHAR, 'e', 0);
        EXPECT_EQ(EditText(dialog), "abe") << "and takes them again once enabled";
      });
  Run();
}

TEST_F(EditTest, ClicksPlaceTheCaretAndShiftClicksSelect) {
  script.Type("abcdef").Then([](HWND dialog) {
    HWND edit = GetDlgItem(dialog, kEditId);
    const POINT at = WindowOriginInTopLevel(edit);
    // The boundary after "abc": the border, the margin and three characters in.
    const int x = at.x + 3 + FontTextWidth("abc", 3);
    DialogScript::ClickAt(dialog, x, at.y + 8, 0);
  });
  script.Then([](HWND dialog) {
          EXPECT_EQ(Selection(dialog), (std::pair<DWORD, DWORD>{3, 3}));
        })
      .Then([](HWND dialog) {
        HWND edit = GetDlgItem(dialog, kEditId);
        const POINT at = WindowOriginInTopLevel(edit);
        // The click lands 20 pixels beyond the end of the text and counts as its end, position 6.
        // Shift keeps the other end where the first click put it, at 3, so "def" is selected and
        // the typed "!" replaces it.
        DialogScript::ClickAt(dialog, at.x + 3 + FontTextWidth("abcdef", 6) + 20, at.y + 8, kShift);
      })
      .Then([](HWND dialog) {
        EXPECT_EQ(Selection(dialog), (std::pair<DWORD, DWORD>{3, 6}));
      })
      .Type("!")
      .Then([](HWND dialog) { EXPECT_EQ(EditText(dialog), "abc!"); });
  Run();
}

TEST_F(EditTest, SetSelectionAndTextFromTheProgram) {
  script.Then([](HWND dialog) {
    HWND edit = GetDlgItem(dialog, kEditId);
    // Setting the text from the program puts the caret at the start, unlike typing, which leaves
    // it after the last character.
    SetWindowTextA(edit, "Player1");
    EXPECT_EQ(Selection(dialog), (std::pair<DWORD, DWORD>{0, 0}));
    // An end of -1 stands for the end of the text, which is 7 for "Player1".
    SendMessageA(edit, EM_SETSEL, 2, -1);
    EXPECT_EQ(Selection(dialog), (std::pair<DWORD, DWORD>{2, 7}));
    // The 99 is brought down to 7, and the ends are then put in ascending order, giving {1, 7}.
    SendMessageA(edit, EM_SETSEL, 99, 1);  // out of range ends at the text's length
    EXPECT_EQ(Selection(dialog), (std::pair<DWORD, DWORD>{1, 7}));
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Selection(dialog).first, Selection(dialog).second) << "-1 drops the selection";
    // No limit was set in this dialog, so this is the default.
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 30000);
  });
  Run();
  EXPECT_FALSE(gNotifications.empty());
  // No key is pressed in this test, so the notification comes from SetWindowTextA, the one call
  // here that changes the text.
  EXPECT_EQ(gNotifications.front(), EN_CHANGE);
}

TEST_F(EditTest, DraggingSelectsAndScrollsPastTheEdge) {
  // One event is shared by all the steps, so the move and the release start from the position and
  // button of the press.
  HostEvent e;
  e.button = 1;
  script.Type(std::string(30, 'w'))
      .Key(dik::kHome)
      .Then([&](HWND dialog) {
        const POINT at = WindowOriginInTopLevel(GetDlgItem(dialog, kEditId));
        e.type = HOST_EVENT_MOUSE_DOWN;
        // The press falls on the boundary after the second character, which becomes the fixed end
        // of the selection.
        e.x = at.x + 3 + FontTextWidth("ww", 2);
        e.y = at.y + 8;
        DialogScript::Send(dialog, e);
      })
      .Then([&](HWND dialog) {
        // Held past the field's right edge, the selection runs on as the field scrolls.
        e.type = HOST_EVENT_MOUSE_MOVE;
        e.x += 200;
        DialogScript::Send(dialog, e);
      })
      .Then([&](HWND dialog) {
        e.type = HOST_EVENT_MOUSE_UP;
        DialogScript::Send(dialog, e);
      })
      .Then([](HWND dialog) {
        const auto [start, end] = Selection(dialog);
        EXPECT_EQ(start, 2u);
        // How far the selection runs depends on the font's width, so the test asks only for a
        // lower bound.
        EXPECT_GT(end, 12u);
        // The field must give the mouse back on release; otherwise later mouse input would still
        // go to it.
        EXPECT_EQ(GetCapture(), nullptr);
      });
  Run();
}
