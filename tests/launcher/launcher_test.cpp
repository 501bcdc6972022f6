// The launcher dialog driven as a player drives it, its device lists, the display-mode
// check, and its picture against the committed one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/launcher.h"
#include "game/game_objects.h"
#include "platform/host/headless/headless_audio.h"
#include "resources/resource.h"
#include "tests/support/dialog_script.h"
#include "tests/support/golden_reference.h"

namespace {
// Runs the launcher's dialog procedure under a script of keys, clicks and checks, then looks at
// what it left in globals: the player's name, the sound switch, the quit flag and the enumerated
// devices. Steps are queued on the fixture's script first and take effect in Run, where those
// added with Then receive the live dialog. The display-mode check and the enumeration callbacks
// are also called directly, on lists built here. Because the driver list is global, the fixture
// empties it before and after each test.
std::string ItemText(HWND list, int index) {
  char text[256] = {};
  SendMessageA(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

std::vector<std::string> Items(HWND list) {
  std::vector<std::string> items;
  const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) items.push_back(ItemText(list, i));
  return items;
}

bool Checked(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::string Text(HWND dialog, int id) {
  char text[256];
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Only the first field depends on n, so different numbers give different GUIDs and a stored entry
// can be matched to the call that brought it.
GUID NumberedGuid(uint32_t n) { return GUID{0x1000 + n, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}; }

// A first driver made by the enumeration callbacks from the modes a test gives it.
DisplayDriver* DriverWithModes(std::vector<std::array<DWORD, 3>> modes) {
  auto* driver = new DisplayDriver();
  for (const auto& [w, h, bits] : modes) {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    desc.dwWidth = w;
    desc.dwHeight = h;
    desc.ddpfPixelFormat.dwRGBBitCount = bits;
    // The context is the address of the list head, which lets the callback hang the first mode on
    // an empty list.
    EXPECT_EQ(EnumDisplayModeCallback(&desc, &driver->modes), DDENUMRET_OK);
  }
  return driver;
}

// The program never frees the driver list; the tests do, to start each one afresh.
void FreeDrivers(DisplayDriver*& drivers) {
  // Each head moves on before its node is deleted, so no link is read from freed memory. The
  // parameter is a reference, so the caller's pointer ends up null and a second call does nothing.
  while (DisplayDriver* driver = drivers) {
    drivers = driver->next;
    while (DisplayMode* mode = driver->modes) {
      driver->modes = mode->next;
      delete mode;
    }
    // Drivers from DriverWithModes are given no description, and delete[] on a null pointer does
    // nothing.
    delete[] driver->description;
    delete driver;
  }
}

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeDrivers(gDisplayDrivers);
    gSoundDeviceCount = 0;
    gQuitRequested = false;
    // The opposite of the dialog's default, so finding it true later shows that the dialog set it.
    gSoundEnabled = false;
    // A marker that survives only if the dialog closes without storing a name.
    std::strcpy(gPlayer->name, "unchanged");
  }
  void TearDown() override {
    FreeDrivers(gDisplayDrivers);
    // The device names belong to the headless platform, not to the fixture, so a test's own lists
    // would otherwise reach the next test.
    HeadlessSetDisplays({"Headless display"});
    HeadlessSetAudioDevices({"Headless audio"});
  }
  INT_PTR Run() { return script.Run(MAKEINTRESOURCEA(IDD_LAUNCHER), LauncherDialogProc); }
  DialogScript script;
};
}  // namespace

TEST_F(LauncherTest, OpensWithItsDefaults) {
  // These checks run inside the dialog because its controls are gone once Run has returned.
  script.Then([](HWND dialog) {
    EXPECT_EQ(Text(dialog, IDC_PLAYER_NAME), "Player1");
    EXPECT_TRUE(Checked(dialog, IDC_ENABLE_SOUND));
    EXPECT_FALSE(Checked(dialog, IDC_DISABLE_SOUND));
    EXPECT_EQ(Text(dialog, IDC_VERSION), "Gorvix v1.1");
    EXPECT_EQ(Text(dialog, IDC_RESOLUTION), "Resolution: 800x600x8");
    EXPECT_TRUE(gSoundEnabled);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SOUND_DEVICES)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_DISPLAY_DRIVERS)));
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_SOUND_DEVICES, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Text(dialog, IDC_DISPLAY_DRIVERS), "Primary Display Driver");
    EXPECT_EQ(Text(dialog, IDC_SOUND_DEVICES), "Headless audio") << "sorted before the primary sound driver";
    EXPECT_FALSE(gQuitRequested);
  });
  Run();
}

TEST_F(LauncherTest, TheNameKeepsNineteenCharactersAndEnterPlays) {
  // Tab twice reaches the name, whose text is then selected and typed over.
  script.Key(dik::kTab).Key(dik::kTab).Type("ABCDEFGHIJKLMNOPQRS").Type("T").Then([](HWND dialog) {
    EXPECT_EQ(Text(dialog, IDC_PLAYER_NAME), "ABCDEFGHIJKLMNOPQRS") << "the 20th character is refused";
  });
  // A step queued behind the closing key works as a tripwire: it is reached only if the dialog is
  // still open.
  script.Key(dik::kEnter).Then([](HWND) { ADD_FAILURE() << "Enter did not end the dialog"; });
  EXPECT_EQ(Run(), 0);
  EXPECT_STREQ(gPlayer->name, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_FALSE(gQuitRequested);
}

TEST_F(LauncherTest, AnEmptyNameArrivesEmptyByClickingPlay) {
  // The field opens with a default name, so it is selected with Ctrl+A and deleted before PLAY is
  // clicked.
  script.ClickOn(IDC_PLAYER_NAME).Key(dik::kA, HOST_MOD_CTRL).Key(dik::kDelete).ClickOn(IDC_PLAY);
  EXPECT_EQ(Run(), 0);
  EXPECT_STREQ(gPlayer->name, "");
}

TEST_F(LauncherTest, EscapeDoesNothingAndExitQuitsWithoutTheName) {
  script.Key(dik::kEscape)
      .Then([](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_FALSE(gQuitRequested);
      })
      .ClickOn(IDC_EXIT)
      .Then([](HWND) { ADD_FAILURE() << "EXIT did not end the dialog"; });
  // PLAY and EXIT both end the dialog with 0; the quit flag is what tells them apart.
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(gQuitRequested);
  EXPECT_STREQ(gPlayer->name, "unchanged");
}

TEST_F(LauncherTest, TheSoundSwitchGreysTheSoundList) {
  // The steps below capture this helper by reference, which holds because Run finishes before the
  // test returns.
  auto soundList = [](HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, IDC_SOUND_DEVICES)); };
  script.ClickOn(IDC_DISABLE_SOUND)
      .Then([&](HWND dialog) {
        EXPECT_FALSE(soundList(dialog));
        EXPECT_FALSE(gSoundEnabled);
        // Greyed: the field shows the face colour where it was white.
        HWND list = GetDlgItem(dialog, IDC_SOUND_DEVICES);
        // The picture belongs to the top-level window, so the list's corner is converted first;
        // four pixels further in lies inside the field, past its edge.
        const POINT at = WindowOriginInTopLevel(list);
        EXPECT_EQ(PixelAt(dialog, at.x + 4, at.y + 4), classic::kFace);
      })
      .ClickOn(IDC_SOUND_DEVICES)
      .Then([](HWND dialog) { EXPECT_FALSE(SendDlgItemMessageA(dialog, IDC_SOUND_DEVICES, CB_GETDROPPEDSTATE, 0, 0)); })
      .Key(dik::kE, HOST_MOD_ALT)
      .Then([&](HWND dialog) {
        // Alt+E acts like a click on the enabling button, and Alt+D below switches back, each
        // updating the list and the button together.
        EXPECT_TRUE(soundList(dialog));
        EXPECT_TRUE(gSoundEnabled);
        EXPECT_TRUE(Checked(dialog, IDC_ENABLE_SOUND));
      })
      .Key(dik::kD, HOST_MOD_ALT)
      .Then([&](HWND dialog) {
        EXPECT_FALSE(soundList(dialog));
        EXPECT_TRUE(Checked(dialog, IDC_DISABLE_SOUND));
      })
      .ClickOn(IDC_PLAY);
  Run();
  EXPECT_FALSE(gSoundEnabled) << "the switch as it stood at PLAY";
}

TEST_F(LauncherTest, DriversAreListedSortedWhileTheCheckUsesTheFirstEnumerated) {
  HeadlessSetDisplays({"Headless display", "Acme Wide Screen", "Zeta Panel"});
  script.Then([](HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_DISPLAY_DRIVERS);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"Acme Wide Screen", "Primary Display Driver", "Zeta Panel"}));
    // The selection goes by sorted position, so it falls on Acme Wide Screen and not on the driver
    // enumerated first.
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 0);
    // Each item's data is the GUID pointer the enumeration passed: none for the primary driver.
    EXPECT_EQ(SendMessageA(list, CB_GETITEMDATA, 1, 0), 0);
  });
  Run();
  // The global list outlives the dialog and keeps enumeration order, so the primary driver leads
  // here although the box shows it second.
  ASSERT_NE(gDisplayDrivers, nullptr);
  EXPECT_STREQ(gDisplayDrivers->description, "Primary Display Driver");
  EXPECT_EQ(gDisplayDrivers->guid, GUID{});
  ASSERT_NE(gDisplayDrivers->next, nullptr);
  EXPECT_STREQ(gDisplayDrivers->next->description, "Acme Wide Screen");
  EXPECT_NE(gDisplayDrivers->next->guid, GUID{});
  EXPECT_NE(gDisplayDrivers->next->modes, nullptr);
  // The record of message boxes keeps growing, so only the difference from this count says what
  // the check showed.
  const size_t boxes = HeadlessMessageBoxes().size();
  EXPECT_EQ(CheckDisplayMode(), S_OK);
  // Without the mode on the first driver the check fails, though the listed first has it.
  for (DisplayMode** link = &gDisplayDrivers->modes; *link;) {
    // Working on the link that points to the mode lets the head be removed like any other node.
    // The link advances only when nothing was removed, so two matches in a row would both go.
    DisplayMode* mode = *link;
    if (mode->width == 800 && mode->height == 600 && mode->bitsPerPixel == 8) {
      *link = mode->next;
      delete mode;
    } else {
      link = &mode->next;
    }
  }
  EXPECT_EQ(CheckDisplayMode(), E_FAIL);
  EXPECT_EQ(HeadlessMessageBoxes().size(), boxes + 1);
}

TEST_F(LauncherTest, TwentyFiveSoundDevicesListThePrimaryAndTheFirstTwenty) {
  std::vector<std::string> devices;
  // One letter each, A to Y, makes sorted order equal enumeration order; with numbers, Device 10
  // would sort before Device 2. The item data check below relies on this to use one index for both
  // the list and the GUID array.
  for (int i = 0; i < 25; ++i) devices.push_back("Device " + std::string(1, static_cast<char>('A' + i)));
  HeadlessSetAudioDevices(devices);
  script.Then([&](HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_SOUND_DEVICES);
    std::vector<std::string> expected(devices.begin(), devices.begin() + 20);
    // Sorts behind every Device name, which puts it at index 20.
    expected.push_back("Primary Sound Driver");
    EXPECT_EQ(Items(list), expected);
    EXPECT_EQ(SendMessageA(list, CB_GETITEMDATA, 20, 0), 0) << "the primary driver has no GUID";
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(SendMessageA(list, CB_GETITEMDATA, i, 0), reinterpret_cast<LRESULT>(&gSoundDeviceGuids[i]));
  });
  Run();
  EXPECT_EQ(gSoundDeviceCount, 20u);
}

TEST_F(LauncherTest, SoundCallbackKeepsTheFirstTwentyGuidsOnly) {
  // Driven directly: GUIDs the test chooses, into the launcher's own sound list.
  script.Then([](HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_SOUND_DEVICES);
    // Opening the dialog already ran the real enumeration. Clearing the box does not touch the
    // GUID count, so both are reset.
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    gSoundDeviceCount = 0;
    EXPECT_TRUE(EnumSoundDeviceCallback(nullptr, "Primary Sound Driver", "", list));
    for (uint32_t i = 0; i < 25; ++i) {
      // This GUID lives for one pass of the loop, so the comparison after the loop holds only if
      // the callback copies the value.
      GUID guid = NumberedGuid(i);
      const std::string name = "Card " + std::to_string(100 + i);
      // TRUE is expected even for the five cards past the limit: they are skipped without ending
      // the enumeration.
      EXPECT_TRUE(EnumSoundDeviceCallback(&guid, name.c_str(), "", list));
    }
    // Twenty cards plus the primary driver, which is listed but takes no GUID slot.
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 21);
    EXPECT_EQ(gSoundDeviceCount, 20u);
    for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(gSoundDeviceGuids[i], NumberedGuid(i));
    // Cards 100 to 119 fill the twenty slots, so Card 120 is the first left out. The start index
    // of -1 searches the whole list.
    EXPECT_EQ(SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Card 120")),
              CB_ERR);
  });
  Run();
}

TEST_F(LauncherTest, AFirstDriverWithoutTheModeShowsTheErrorOnceAndFails) {
  // Each near miss differs from 800 x 600 x 8 in one value, namely depth, height or width, so a
  // check that ignored any of them would wrongly succeed.
  struct Case {
    const char* what;
    std::vector<std::array<DWORD, 3>> modes;
    HRESULT expected;
  };
  const Case cases[] = {
      {"the mode among others", {{640, 480, 8}, {800, 600, 16}, {800, 600, 8}}, S_OK},
      {"only near misses", {{800, 600, 16}, {800, 480, 8}, {1024, 600, 8}}, E_FAIL},
      {"no modes at all", {}, E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreeDrivers(gDisplayDrivers);
    gDisplayDrivers = DriverWithModes(c.modes);
    // A second driver with the mode counts for nothing.
    gDisplayDrivers->next = DriverWithModes({{800, 600, 8}});
    const size_t boxes = HeadlessMessageBoxes().size();
    EXPECT_EQ(CheckDisplayMode(), c.expected);
    const auto& shown = HeadlessMessageBoxes();
    // Stops the test on a mismatch, because back() below needs at least one recorded box.
    ASSERT_EQ(shown.size(), boxes + (c.expected == S_OK ? 0 : 1));
    // A passing check adds no box, so the last one recorded would belong to an earlier case.
    if (c.expected == S_OK) continue;
    EXPECT_EQ(shown.back().caption, "DISPLAY MODE ERROR");
    EXPECT_EQ(shown.back().text,
              "Couldn't initialize display mode. Your display device doesn't support chosen resolution.");
    EXPECT_EQ(shown.back().owner, 0u) << "over the desktop, with no owner";
  }
  FreeDrivers(gDisplayDrivers);
  EXPECT_EQ(CheckDisplayMode(), E_FAIL) << "no driver at all";
}

TEST_F(LauncherTest, ModesKeepTheirEnumerationOrder) {
  gDisplayDrivers = DriverWithModes({{640, 480, 8}, {800, 600, 8}, {1024, 768, 32}});
  std::vector<DWORD> widths;
  // Modes must be appended: a callback that put each one at the head would give 1024, 800, 640.
  for (const DisplayMode* m = gDisplayDrivers->modes; m; m = m->next) widths.push_back(m->width);
  EXPECT_EQ(widths, (std::vector<DWORD>{640, 800, 1024}));
  EXPECT_EQ(gDisplayDrivers->modes->next->next->bitsPerPixel, 32u);
}

TEST_F(LauncherTest, LooksAsCommitted) {
  // The launcher as it first shows: PLAY has the focus, nothing else was touched.
  Picture shown;
  script.Then([&](HWND dialog) {
    // The size and pixels are copied out while the dialog exists; the comparison waits until Run
    // has closed it.
    const HeadlessWindowState& w = DialogPicture(dialog);
    shown.width = w.desc.width;
    shown.height = w.desc.height;
    shown.argb = w.picture;
  });
  Run();
  ExpectAsRecorded(shown, "docs/launcher.png");
}
