// The DirectInput keyboard device: its checks, its own key table and its acquisition.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The DirectInput 7 entry point is tested.
#define DIRECTINPUT_VERSION 0x0700
#include <dinput.h>

#include "tests/support/keyboard_window.h"

namespace {
// The fixture gives each test a shown keyboard window, a DirectInput object and a system keyboard
// device that has its data format but is neither acquired nor given a cooperative level. Tests
// queue key events on the window and read them back through the device as a table of 256 bytes,
// one per key code, 0x80 for down and 0 for up. A device has to be acquired before it can be read,
// and its format and level have to be set before that. Moving the host's focus shows which devices
// keep the keyboard.
class DirectInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = MakeKeyboardTestWindow();
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);
    PumpMessages();
    ASSERT_EQ(DirectInputCreateA(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, &input, nullptr), DI_OK);
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  }
  // Runs even when an assertion in SetUp stopped it halfway, hence the null checks. The device
  // goes before the object that created it, and the window they worked with goes last.
  void TearDown() override {
    if (keyboard) keyboard->Release();
    if (input) input->Release();
    TearDownKeyboardTestWindow(window);
  }
  // Taking the array by reference keeps its length in the type, so sizeof gives 256; a plain
  // pointer parameter would give the size of a pointer.
  HRESULT Read(unsigned char (&state)[256]) { return keyboard->GetDeviceState(sizeof state, state); }
  HWND window = nullptr;
  LPDIRECTINPUTA input = nullptr;
  LPDIRECTINPUTDEVICEA keyboard = nullptr;
};
}  // namespace

TEST(DirectInputCreate, ChecksItsArguments) {
  struct Case {
    HINSTANCE instance;
    DWORD version;
    // True passes some non-null pointer as the outer object, which is enough to ask for
    // aggregation.
    bool outer;
    HRESULT expected;
  };
  const HINSTANCE module = GetModuleHandleA(nullptr);
  const std::vector<Case> cases = {
      {module, 0x0700, false, DI_OK},
      {module, 0x0500, false, DI_OK},
      {module, 0x0800, false, DIERR_OLDDIRECTINPUTVERSION},
      {module, 0x0300, false, DI_OK},  // the first version with the keyboard's calls
      {module, 0x02FF, false, DIERR_BETADIRECTINPUTVERSION},
      {module, 0x0200, false, DIERR_BETADIRECTINPUTVERSION},
      {nullptr, 0x0700, false, DIERR_INVALIDPARAM},
      {module, 0x0700, true, DIERR_NOAGGREGATION},
  };
  for (const Case& c : cases) {
    // Starts non-null so that the null check after a failure proves the call cleared the pointer
    // itself.
    LPDIRECTINPUTA input = reinterpret_cast<LPDIRECTINPUTA>(1);
    const HRESULT result =
        DirectInputCreateA(c.instance, c.version, &input, c.outer ? reinterpret_cast<LPUNKNOWN>(&input) : nullptr);
    EXPECT_EQ(result, c.expected) << "version " << std::hex << c.version;
    if (SUCCEEDED(result)) {
      ASSERT_NE(input, nullptr);
      // A count of 0 shows the caller held the one reference.
      EXPECT_EQ(input->Release(), 0u);
    } else {
      EXPECT_EQ(input, nullptr);
    }
  }
  EXPECT_EQ(DirectInputCreateA(module, 0x0700, nullptr, nullptr), DIERR_INVALIDPARAM);
}

TEST_F(DirectInputTest, OnlyTheSystemKeyboardExists) {
  // Differs from the keyboard's GUID only in the last digit of its first field, 60 against 61.
  const GUID mouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
  // A borrowed non-null value, with no reference taken: the failing call has something to clear,
  // and overwriting it leaks nothing.
  LPDIRECTINPUTDEVICEA device = keyboard;
  EXPECT_EQ(input->CreateDevice(mouse, &device, nullptr), DIERR_DEVICENOTREG);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, nullptr, nullptr), DIERR_INVALIDPARAM);
  // The keyboard and its keys carry the system's own GUIDs, byte for byte.
  const GUID systemKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
  const GUID key = {0x55728220, 0xD33C, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
  EXPECT_EQ(GUID_SysKeyboard, systemKeyboard);
  EXPECT_EQ(GUID_Key, key);
  // The local copy works as well as GUID_SysKeyboard, so the GUID is matched by value and not by
  // address.
  ASSERT_EQ(input->CreateDevice(systemKeyboard, &device, nullptr), DI_OK);
  device->Release();
}

TEST_F(DirectInputTest, TakesOnlyTheKeyboardFormatAndChecksItsSize) {
  DIDATAFORMAT format = c_dfDIKeyboard;
  EXPECT_EQ(keyboard->SetDataFormat(&format), DI_OK);  // a copy of the standard format is the standard format
  format.dwSize = 24;                                  // a 32-bit program's size of the structure
  EXPECT_EQ(keyboard->SetDataFormat(&format), DIERR_INVALIDPARAM);
  // Restores dwSize first, so that the next refusal can come only from dwDataSize.
  format = c_dfDIKeyboard;
  format.dwDataSize = 16;
  EXPECT_EQ(keyboard->SetDataFormat(&format), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->SetDataFormat(nullptr), DIERR_INVALIDPARAM);
}

TEST_F(DirectInputTest, CooperativeLevelsAreCheckedAsDocumented) {
  struct Case {
    bool withWindow;
    DWORD flags;
    HRESULT expected;
  };
  // A valid level has exactly one of exclusive and nonexclusive, exactly one of foreground and
  // background, and no unknown bit. Exclusive with background is well formed but unsupported, and
  // only the foreground level is refused for lacking a window.
  const std::vector<Case> cases = {
      {true, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
      {true, DISCL_EXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY, DI_OK},
      {false, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
      {true, DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED},
      {true, DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
      {true, DISCL_FOREGROUND, DIERR_INVALIDPARAM},
      {true, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
      {true, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | 0x100, DIERR_INVALIDPARAM},
      {false, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, E_HANDLE},
  };
  // One device serves all cases because it is never acquired here; once acquired it would answer
  // DIERR_ACQUIRED.
  for (const Case& c : cases)
    EXPECT_EQ(keyboard->SetCooperativeLevel(c.withWindow ? window : nullptr, c.flags), c.expected)
        << "flags " << c.flags;
}

TEST_F(DirectInputTest, ReadsNeedTheDeviceAcquiredAndTheWholeTable) {
  unsigned char state[256];
  // 0x55 is neither the up nor the down value, so a byte that was written would show.
  std::memset(state, 0x55, sizeof state);
  EXPECT_EQ(Read(state), DIERR_NOTACQUIRED);
  EXPECT_EQ(state[0], 0x55);  // a failed read writes nothing
  ASSERT_EQ(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
  // The buffer is large enough, but the size passed must be that of the whole table, 256.
  EXPECT_EQ(keyboard->GetDeviceState(128, state), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->GetDeviceState(256, nullptr), DIERR_INVALIDPARAM);
  // Format and cooperation are fixed while acquired.
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
  EXPECT_EQ(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DIERR_ACQUIRED);
  // The right arrow goes down and up before the read and must come out as 0: the table holds the
  // present state, not a history of presses.
  QueueKey(window, DIK_A, true);
  QueueKey(window, DIK_RIGHT, true);
  QueueKey(window, DIK_RIGHT, false);
  QueueKey(window, DIK_PAUSE, true);
  EXPECT_EQ(Read(state), DI_OK);
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(state[code], code == DIK_A || code == DIK_PAUSE ? 0x80 : 0) << "key " << code;
  EXPECT_EQ(keyboard->Unacquire(), DI_OK);
  // DI_NOEFFECT is a success code too, so a test with SUCCEEDED could not tell it from DI_OK.
  EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);
  EXPECT_EQ(Read(state), DIERR_NOTACQUIRED);
}

TEST_F(DirectInputTest, AForegroundDeviceIsTakenAwayWithTheFocusAndForgetsItsKeys) {
  unsigned char state[256];
  ASSERT_EQ(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  // No key-up is ever queued for this key, so the 0 at the end can come only from the device
  // forgetting it.
  QueueKey(window, DIK_LEFT, true);
  ASSERT_EQ(Read(state), DI_OK);
  ASSERT_EQ(state[DIK_LEFT], 0x80);

  HeadlessSetFocus(WindowHost(window), false);
  EXPECT_EQ(Read(state), DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
  // The refused Acquire leaves the device lost, not merely unacquired, which would read as
  // DIERR_NOTACQUIRED.
  EXPECT_EQ(Read(state), DIERR_INPUTLOST);

  HeadlessSetFocus(WindowHost(window), true);
  PumpMessages();
  // Regaining the focus does not reacquire by itself: DI_OK here, where DI_NOEFFECT would mean the
  // device was still held.
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(Read(state), DI_OK);
  EXPECT_EQ(state[DIK_LEFT], 0);  // its key-up went to another program
}

TEST_F(DirectInputTest, ABackgroundDeviceKeepsTheKeyboardWithoutTheFocus) {
  unsigned char state[256];
  ASSERT_EQ(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  HeadlessSetFocus(WindowHost(window), false);
  EXPECT_EQ(Read(state), DI_OK);
  // DI_NOEFFECT proves the acquisition survived the loss of focus.
  EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
}

TEST_F(DirectInputTest, EachDeviceKeepsItsOwnTableFromItsCreation) {
  unsigned char state[256];
  // Pressed and pumped before the second device exists, so only the fixture's keyboard, not yet
  // acquired, can record it.
  QueueKey(window, DIK_X, true);
  PumpMessages();
  LPDIRECTINPUTDEVICEA second = nullptr;
  ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &second, nullptr), DI_OK);
  ASSERT_EQ(second->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  // Neither device has been given a cooperative level; acquiring works without one.
  ASSERT_EQ(second->Acquire(), DI_OK);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  QueueKey(window, DIK_Y, true);
  ASSERT_EQ(second->GetDeviceState(sizeof state, state), DI_OK);
  EXPECT_EQ(state[DIK_X], 0);
  EXPECT_EQ(state[DIK_Y], 0x80);
  ASSERT_EQ(Read(state), DI_OK);
  EXPECT_EQ(state[DIK_X], 0x80);
  EXPECT_EQ(second->AddRef(), 2u);
  EXPECT_EQ(second->Release(), 1u);
  EXPECT_EQ(second->Release(), 0u);
  // The released device no longer listens; the other one still does.
  QueueKey(window, DIK_Y, false);
  ASSERT_EQ(Read(state), DI_OK);
  EXPECT_EQ(state[DIK_Y], 0);
}
