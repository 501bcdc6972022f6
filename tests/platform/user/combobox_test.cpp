// The drop-down list: sorted items with their data, the documented search, choosing by
// mouse and keys, the open list below or above the field, and its greyed state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/user/control_draw.h"
#include "tests/support/dialog_script.h"

namespace {
constexpr int kListId = 20;

std::vector<WORD> gNotifications;

INT_PTR CALLBACK ComboDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == kListId) gNotifications.push_back(HIWORD(wParam));
  return 0;
}

// A dialog with one drop-down list at y (dialog units), sorted or in the order added.
DialogTemplate ComboDialog(short y, DWORD sort = CBS_SORT) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.cx = 150;
  t.cy = 100;
  t.hasFont = true;
  DialogItemTemplate combo;
  combo.windowClass.isOrdinal = true;
  combo.windowClass.ordinal = 0x85;
  combo.id = kListId;
  combo.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | sort;
  combo.x = 10;
  combo.y = y;
  combo.cx = 120;
  combo.cy = 49;
  t.items.push_back(combo);
  return t;
}

HWND List(HWND dialog) { return GetDlgItem(dialog, kListId); }
LRESULT Send(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageA(List(dialog), message, wParam, lParam);
}
LRESULT Add(HWND dialog, const char* text) { return Send(dialog, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
std::string Shown(HWND dialog) {
  char text[64];
  GetWindowTextA(List(dialog), text, sizeof text);
  return text;
}
void AddFruit(HWND dialog) {
  for (const char* fruit : {"cherry", "Apple", "banana", "apricot", "Blueberry", "date"}) Add(dialog, fruit);
}

// The top-left of the field and its height.
POINT FieldAt(HWND dialog) { return WindowOriginInTopLevel(List(dialog)); }
int FieldHeight(HWND dialog) { return List(dialog)->rect.bottom - List(dialog)->rect.top; }

class ComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { gNotifications.clear(); }
  DialogScript script;
};
}  // namespace

TEST_F(ComboBoxTest, SortedItemsKeepTheirDataAndTheChoiceFollowsIts) {
  script.Then([](HWND dialog) {
    std::vector<LRESULT> at;
    for (const char* fruit : {"cherry", "Apple", "banana", "apricot"}) at.push_back(Add(dialog, fruit));
    EXPECT_EQ(at, (std::vector<LRESULT>{0, 0, 1, 1})) << "each item's place in the sorted order";
    EXPECT_EQ(Send(dialog, CB_SETITEMDATA, 2, 1234), CB_OKAY);
    EXPECT_EQ(Send(dialog, CB_SETCURSEL, 2), 2);
    EXPECT_EQ(Shown(dialog), "banana");
    Add(dialog, "Aardvark");  // lands before the choice, which moves with its item
    EXPECT_EQ(Send(dialog, CB_GETCURSEL), 3);
    EXPECT_EQ(Send(dialog, CB_GETITEMDATA, 3), 1234);
    char text[32];
    EXPECT_EQ(Send(dialog, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 8);
    EXPECT_STREQ(text, "Aardvark");
    EXPECT_EQ(Send(dialog, CB_GETLBTEXT, 9, reinterpret_cast<LPARAM>(text)), CB_ERR);
    EXPECT_EQ(Send(dialog, CB_SETITEMDATA, 9, 1), CB_ERR);
    EXPECT_EQ(Send(dialog, CB_SETCURSEL, 9), CB_ERR);
    EXPECT_EQ(Send(dialog, CB_GETCURSEL), CB_ERR) << "an index past the end clears the choice";
    EXPECT_EQ(Shown(dialog), "");
    EXPECT_EQ(Send(dialog, CB_GETCOUNT), 5);
  });
  script.Run(ComboDialog(5), ComboDialogProc);
  EXPECT_TRUE(gNotifications.empty()) << "choices made by the program are not announced";
}

TEST_F(ComboBoxTest, UnsortedListsKeepTheOrderAdded) {
  script.Then([](HWND dialog) {
    AddFruit(dialog);
    char text[32];
    Send(dialog, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Apple");
  });
  script.Run(ComboDialog(5, 0), ComboDialogProc);
}

TEST_F(ComboBoxTest, EmptyingTheListClosesItAndClearsTheChoice) {
  script.Then([](HWND dialog) {
    AddFruit(dialog);
    Send(dialog, CB_SETCURSEL, 2);
    Send(dialog, CB_SHOWDROPDOWN, TRUE);
    ASSERT_TRUE(Send(dialog, CB_GETDROPPEDSTATE));
    EXPECT_EQ(Send(dialog, CB_RESETCONTENT), CB_OKAY);
    EXPECT_FALSE(Send(dialog, CB_GETDROPPEDSTATE)) << "no list stays open with nothing in it";
    EXPECT_EQ(Send(dialog, CB_GETCOUNT), 0);
    EXPECT_EQ(Send(dialog, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Shown(dialog), "");
  });
  script.Run(ComboDialog(5), ComboDialogProc);
}

TEST_F(ComboBoxTest, FindStringMatchesPrefixesWithoutCaseFromTheItemAfterTheStart) {
  // Sorted: Apple, apricot, banana, Blueberry, cherry, date.
  struct Case {
    WPARAM after;
    const char* text;
    LRESULT found;
  };
  const Case cases[] = {
      {static_cast<WPARAM>(-1), "ap", 0},  // -1 searches from the first item
      {0, "ap", 1},                        // the search starts after the item given
      {1, "AP", 0},                        // and wraps around to the start
      {3, "b", 2},
      {5, "DATE", 5},     // wrapping back to the start item itself
      {99, "cherry", 4},  // past the end: the whole list
      {static_cast<WPARAM>(-1), "fig", CB_ERR},
      {static_cast<WPARAM>(-1), "bananas", CB_ERR},
  };
  script.Then([&](HWND dialog) {
    AddFruit(dialog);
    for (const Case& c : cases)
      EXPECT_EQ(Send(dialog, CB_FINDSTRING, c.after, reinterpret_cast<LPARAM>(c.text)), c.found)
          << "after " << static_cast<INT_PTR>(c.after) << " for " << c.text;
    EXPECT_EQ(Send(dialog, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("APPLE")), 0);
    EXPECT_EQ(Send(dialog, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("app")), CB_ERR);
  });
  script.Run(ComboDialog(5), ComboDialogProc);
}

// Alt with either arrow opens the list and closes it again.
TEST_F(ComboBoxTest, AltAndAnArrowOpenAndCloseTheList) {
  auto dropped = [](bool open) {
    return [open](HWND dialog) { EXPECT_EQ(Send(dialog, CB_GETDROPPEDSTATE) != 0, open); };
  };
  script
      .Then([](HWND dialog) {
        AddFruit(dialog);
        SetFocus(GetDlgItem(dialog, kListId));
      })
      .Key(dik::kDown, HOST_MOD_ALT)
      .Then(dropped(true))
      .Key(dik::kUp, HOST_MOD_ALT)
      .Then(dropped(false))
      .Key(dik::kUp, HOST_MOD_ALT)
      .Then(dropped(true))
      .Key(dik::kDown, HOST_MOD_ALT)
      .Then(dropped(false));
  script.Run(ComboDialog(5), ComboDialogProc);
}

TEST_F(ComboBoxTest, AClickOpensTheListAndAClickOnAnItemChoosesIt) {
  script
      .Then([](HWND dialog) {
        AddFruit(dialog);
        Send(dialog, CB_SETCURSEL, 0);
      })
      .ClickOn(kListId)
      .Then([](HWND dialog) {
        EXPECT_TRUE(Send(dialog, CB_GETDROPPEDSTATE));
        // The open list lies below the field, over the dialog's face: item 2 is the third row.
        const POINT at = FieldAt(dialog);
        const int rowHeight = 13;
        DialogScript::ClickAt(dialog, at.x + 20, at.y + FieldHeight(dialog) + 1 + 2 * rowHeight + 6, 0);
      })
      .Then([](HWND dialog) {
        EXPECT_FALSE(Send(dialog, CB_GETDROPPEDSTATE));
        EXPECT_EQ(Send(dialog, CB_GETCURSEL), 2);
        EXPECT_EQ(Shown(dialog), "banana");
      })
      .ClickOn(kListId)
      .Click(2, 2)  // anywhere outside closes it and changes nothing
      .Then([](HWND dialog) {
        EXPECT_FALSE(Send(dialog, CB_GETDROPPEDSTATE));
        EXPECT_EQ(Send(dialog, CB_GETCURSEL), 2);
      });
  script.Run(ComboDialog(5), ComboDialogProc);
  EXPECT_EQ(gNotifications, (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE, CBN_DROPDOWN, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, KeysChooseAndOpenTheList) {
  script
      .Then([](HWND dialog) {
        AddFruit(dialog);
        Send(dialog, CB_SETCURSEL, 0);
      })
      .Key(dik::kDown)  // closed, the arrows change the choice at once
      .Then([](HWND dialog) { EXPECT_EQ(Send(dialog, CB_GETCURSEL), 1); })
      .Key(dik::kEnd)
      .Then([](HWND dialog) { EXPECT_EQ(Send(dialog, CB_GETCURSEL), 5); })
      .Type("b")  // a letter goes to the next item that starts with it
      .Then([](HWND dialog) { EXPECT_EQ(Shown(dialog), "banana"); })
      .Key(dik::kDown, HOST_MOD_ALT)  // Alt+Down opens; arrows then move the highlight only
      .Key(dik::kDown)
      .Then([](HWND dialog) {
        EXPECT_TRUE(Send(dialog, CB_GETDROPPEDSTATE));
        EXPECT_EQ(Send(dialog, CB_GETCURSEL), 2);
      })
      .Key(dik::kEnter)  // Enter chooses and stays with the list, not the dialog
      .Then([](HWND dialog) {
        EXPECT_FALSE(Send(dialog, CB_GETDROPPEDSTATE));
        EXPECT_EQ(Shown(dialog), "Blueberry");
      })
      .Key(dik::kF4)
      .Key(dik::kUp)
      .Key(dik::kEscape)  // Escape closes and keeps the choice
      .Then([](HWND dialog) {
        EXPECT_FALSE(Send(dialog, CB_GETDROPPEDSTATE));
        EXPECT_EQ(Shown(dialog), "Blueberry");
      })
      .Key(dik::kF4)
      .Key(dik::kUp)
      .Key(dik::kF4)  // F4 closes and chooses
      .Then([](HWND dialog) { EXPECT_EQ(Shown(dialog), "banana"); });
  script.Run(ComboDialog(5), ComboDialogProc);
  EXPECT_EQ(std::count(gNotifications.begin(), gNotifications.end(), CBN_SELCHANGE), 5);
}

TEST_F(ComboBoxTest, TheListOpensAboveWhenTheDialogHasNoRoomBelow) {
  script.Then([](HWND dialog) { AddFruit(dialog); })
      .ClickOn(kListId)
      .Then([](HWND dialog) {
        const POINT at = FieldAt(dialog);
        // The field ends at the dialog's bottom edge; the list's white rows lie above it.
        EXPECT_GT(at.y + FieldHeight(dialog) + 20, DialogPicture(dialog).desc.height);
        EXPECT_EQ(PixelAt(dialog, at.x + 60, at.y - 8), classic::kWindow);
        EXPECT_EQ(PixelAt(dialog, at.x + 60, at.y - 1), classic::kDarkShadow) << "the list's frame";
        // A click on its bottom row chooses the last visible item.
        DialogScript::ClickAt(dialog, at.x + 20, at.y - 6, 0);
      })
      .Then([](HWND dialog) {
        EXPECT_FALSE(Send(dialog, CB_GETDROPPEDSTATE));
        EXPECT_GT(Send(dialog, CB_GETCURSEL), 0);
      });
  script.Run(ComboDialog(85), ComboDialogProc);
}

TEST_F(ComboBoxTest, AGreyedListNeitherOpensNorShowsWhite) {
  script
      .Then([](HWND dialog) {
        AddFruit(dialog);
        Send(dialog, CB_SETCURSEL, 0);
        EnableWindow(List(dialog), FALSE);
      })
      .ClickOn(kListId)
      .Key(dik::kDown)
      .Then([](HWND dialog) {
        EXPECT_FALSE(Send(dialog, CB_GETDROPPEDSTATE));
        EXPECT_EQ(Send(dialog, CB_GETCURSEL), 0);
        const POINT at = FieldAt(dialog);
        EXPECT_EQ(PixelAt(dialog, at.x + 4, at.y + 4), classic::kFace);
        Send(dialog, CB_SHOWDROPDOWN, TRUE);
        EXPECT_FALSE(Send(dialog, CB_GETDROPPEDSTATE));
      });
  script.Run(ComboDialog(5), ComboDialogProc);
}

TEST_F(ComboBoxTest, TheOpenListScrollsToShowTheHighlight) {
  script
      .Then([](HWND dialog) {
        for (int i = 0; i < 12; ++i) Add(dialog, ("Item " + std::string(1, static_cast<char>('A' + i))).c_str());
      })
      .Key(dik::kF4)
      .Key(dik::kEnd)
      .Then([](HWND dialog) {
        // The last item is drawn highlighted inside the list, which shows only a few rows.
        const POINT at = FieldAt(dialog);
        bool highlighted = false;
        for (int y = at.y + FieldHeight(dialog); y < at.y + FieldHeight(dialog) + 60; ++y)
          highlighted = highlighted || PixelAt(dialog, at.x + 4, y) == classic::kSelection;
        EXPECT_TRUE(highlighted);
      })
      .Key(dik::kEnter)
      .Then([](HWND dialog) { EXPECT_EQ(Shown(dialog), "Item L"); });
  script.Run(ComboDialog(5), ComboDialogProc);
}

TEST_F(ComboBoxTest, TheScrollBarsArrowsScrollTheOpenList) {
  // Twelve items in a list that shows a few: the scroll bar's arrows move the rows.
  auto topRowIsHighlighted = [](HWND dialog) {
    const POINT at = FieldAt(dialog);
    return PixelAt(dialog, at.x + 2, at.y + FieldHeight(dialog) + 3) == classic::kSelection;  // left of the text
  };
  POINT downArrow = {};
  script
      .Then([](HWND dialog) {
        for (int i = 0; i < 12; ++i) Add(dialog, ("Item " + std::string(1, static_cast<char>('A' + i))).c_str());
        Send(dialog, CB_SETCURSEL, 0);
      })
      .ClickOn(kListId)
      .Then([&](HWND dialog) {
        EXPECT_TRUE(topRowIsHighlighted(dialog));
        const POINT at = FieldAt(dialog);
        HWND list = List(dialog);
        // The down arrow sits at the bottom right of the open list, inside its frame.
        int bottom = at.y + FieldHeight(dialog);
        while (PixelAt(dialog, at.x + 10, bottom) != classic::kFace) ++bottom;
        downArrow = {at.x + (list->rect.right - list->rect.left) - 9, bottom - 6};
        DialogScript::ClickAt(dialog, downArrow.x, downArrow.y, 0);
      })
      .Then([&](HWND dialog) {
        EXPECT_TRUE(Send(dialog, CB_GETDROPPEDSTATE)) << "the scroll bar keeps the list open";
        EXPECT_FALSE(topRowIsHighlighted(dialog)) << "the first item scrolled out of view";
        EXPECT_EQ(Send(dialog, CB_GETCURSEL), 0);
      });
  script.Run(ComboDialog(5), ComboDialogProc);
}
