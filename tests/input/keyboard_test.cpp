// The game's keyboard: start-up, the poll of each tick and what reaches the four arrows.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "input/keyboard.h"
#include "platform/host/host.h"
#include "tests/support/keyboard_window.h"

namespace {
// What the frame step hands the game tick: right, up, left, down.
std::array<int, 4> Arrows() {
  return {gKeyState[DIK_RIGHT], gKeyState[DIK_UP], gKeyState[DIK_LEFT], gKeyState[DIK_DOWN]};
}

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(gKeyState, 0, sizeof gKeyState);
    window = MakeKeyboardTestWindow();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    ShutdownKeyboard();
    TearDownKeyboardTestWindow(window);
  }
  // Start-up order: the keyboard is acquired while the window is still hidden, then it is shown.
  void StartUp() {
    ASSERT_EQ(InitKeyboard(GetModuleHandleA(nullptr), window), S_OK);
    ShowWindow(window, SW_SHOWDEFAULT);
    PumpMessages();
  }
  void Hold(std::initializer_list<uint8_t> keys, bool down = true) {
    for (uint8_t key : keys) QueueKey(window, key, down);
  }
  HWND window = nullptr;
};
}  // namespace

TEST_F(KeyboardTest, StartUpSucceedsOnTheHiddenWindowAndMakesBothObjects) {
  const size_t listening = HostEventSinkCount();
  StartUp();
  EXPECT_NE(gDirectInput, nullptr);
  EXPECT_NE(gKeyboard, nullptr);
  EXPECT_EQ(HostEventSinkCount(), listening + 1);  // the keyboard device
  // A reference of the test's own on DirectInput is the last one once the shutdown let
  // the game's go.
  LPDIRECTINPUTA input = gDirectInput;
  input->AddRef();
  ShutdownKeyboard();
  EXPECT_EQ(gKeyboard, nullptr);
  EXPECT_EQ(gDirectInput, nullptr);
  EXPECT_EQ(input->Release(), 0u) << "the game released its DirectInput object";
  EXPECT_EQ(HostEventSinkCount(), listening) << "the keyboard device was let go";
  ShutdownKeyboard();  // nothing left to release
}

TEST_F(KeyboardTest, StartUpStopsAtTheFirstFailingStep) {
  // No instance: DirectInput itself cannot be made, nothing else is.
  EXPECT_EQ(InitKeyboard(nullptr, window), DIERR_INVALIDPARAM);
  EXPECT_EQ(gDirectInput, nullptr);
  EXPECT_EQ(gKeyboard, nullptr);
  // No window: the cooperative level fails and the keyboard is never acquired.
  EXPECT_EQ(InitKeyboard(GetModuleHandleA(nullptr), nullptr), E_HANDLE);
  ASSERT_NE(gKeyboard, nullptr);
  EXPECT_EQ(gKeyboard->Unacquire(), DI_NOEFFECT);
}

TEST_F(KeyboardTest, HeldKeysReachTheFourArrowsAsTheTickSeesThem) {
  struct Case {
    std::vector<uint8_t> held;
    std::array<int, 4> arrows;
  };
  const std::vector<Case> cases = {
      {{}, {0, 0, 0, 0}},
      {{DIK_RIGHT}, {128, 0, 0, 0}},
      {{DIK_UP, DIK_DOWN}, {0, 128, 0, 128}},
      {{DIK_LEFT}, {0, 0, 128, 0}},
      {{DIK_RIGHT, DIK_UP, DIK_LEFT, DIK_DOWN}, {128, 128, 128, 128}},
      // The keypad's arrows and the space bar have codes of their own.
      {{DIK_NUMPAD6, DIK_NUMPAD8, DIK_NUMPAD4, DIK_NUMPAD2, DIK_SPACE}, {0, 0, 0, 0}},
  };
  StartUp();
  for (const Case& c : cases) {
    for (uint8_t key : c.held) QueueKey(window, key, true);
    PollKeyboard();
    EXPECT_EQ(Arrows(), c.arrows) << "with " << c.held.size() << " keys held";
    for (uint8_t key : c.held) QueueKey(window, key, false);
    PollKeyboard();
    EXPECT_EQ(Arrows(), (std::array<int, 4>{0, 0, 0, 0}));
  }
}

TEST_F(KeyboardTest, AReadThatFailsLeavesEveryKeyUpAndTheWindowGetsTheKeyboardBack) {
  StartUp();
  Hold({DIK_RIGHT, DIK_DOWN});
  PollKeyboard();
  ASSERT_EQ(Arrows(), (std::array<int, 4>{128, 0, 0, 128}));

  // Alt+Tab away with the keys held: they are let go in the other window, which the game
  // never hears of, so the tick sees none of them held.
  HeadlessSetFocus(WindowHost(window), false);
  PollKeyboard();
  EXPECT_EQ(Arrows(), (std::array<int, 4>{0, 0, 0, 0}));
  PollKeyboard();  // still away: the keyboard cannot be had back
  EXPECT_EQ(Arrows(), (std::array<int, 4>{0, 0, 0, 0}));

  // Back in front: the first poll takes the keyboard back, the next one reads it.
  HeadlessSetFocus(WindowHost(window), true);
  PumpMessages();
  PollKeyboard();
  EXPECT_EQ(Arrows(), (std::array<int, 4>{0, 0, 0, 0}));
  Hold({DIK_UP});
  PollKeyboard();
  EXPECT_EQ(Arrows(), (std::array<int, 4>{0, 128, 0, 0}));
}
