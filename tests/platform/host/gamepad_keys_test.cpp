// The gamepad's controls as keys: which key each stands for, a key held by two controls
// stays down until both let go, a control reported twice counts once, a dialog gets the
// pad's own events, and Back quits only once held for a second.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/headless/headless.h"
#include "platform/host/host_gamepad.h"

namespace {
constexpr uint8_t kEscape = 0x01, kLeft = 0xCB, kUp = 0xC8, kDown = 0xD0, kF1 = 0x3B;

std::vector<HostEvent> gSent;
void Record(const HostEvent& event, void*) { gSent.push_back(event); }

class GamepadKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    gSent.clear();
    HostAddEventSink(Record, nullptr);
  }
  void TearDown() override {
    for (int pad = 0; pad < 4; ++pad) HostGamepadRemoved(0, pad);
    HostSetWindowIsDialog(kDialog, false);
    HostRemoveEventSink(Record, nullptr);
  }
  static constexpr HostWindow kGame = 7, kDialog = 8;
};

TEST_F(GamepadKeys, EachControlStandsForTheKeyTheGameKnows) {
  const struct {
    GamepadControl control;
    uint8_t key;
  } cases[] = {
      {GamepadControl::DPadLeft, kLeft},  {GamepadControl::StickLeft, kLeft}, {GamepadControl::DPadRight, 0xCD},
      {GamepadControl::StickRight, 0xCD}, {GamepadControl::A, kUp},           {GamepadControl::B, kDown},
      {GamepadControl::X, kDown},         {GamepadControl::Start, kF1},       {GamepadControl::Back, 0},
      {GamepadControl::DPadUp, 0},        {GamepadControl::DPadDown, 0},      {GamepadControl::StickUp, 0},
      {GamepadControl::StickDown, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GamepadControlKey(c.control), c.key) << static_cast<int>(c.control);
}

TEST_F(GamepadKeys, AKeyHeldByTwoControlsIsLetGoWithTheLast) {
  HostGamepadControl(kGame, 1, GamepadControl::DPadLeft, true);
  HostGamepadStickX(kGame, 1, -30000);
  HostGamepadControl(kGame, 1, GamepadControl::DPadLeft, false);
  ASSERT_EQ(gSent.size(), 1u) << "the stick still holds the left arrow";
  EXPECT_EQ(gSent[0].type, HOST_EVENT_KEY_DOWN);
  EXPECT_EQ(gSent[0].window, kGame);
  HostGamepadStickX(kGame, 1, -5000);  // within the dead zone: centred
  ASSERT_EQ(gSent.size(), 2u);
  EXPECT_EQ(gSent[1].type, HOST_EVENT_KEY_UP);
  EXPECT_EQ(gSent[1].dik, kLeft);

  // A pad pulled out while holding B lets the fire breath go.
  HostGamepadControl(kGame, 2, GamepadControl::B, true);
  HostGamepadRemoved(kGame, 2);
  ASSERT_EQ(gSent.size(), 4u);
  EXPECT_EQ(gSent[3].type, HOST_EVENT_KEY_UP);
  EXPECT_EQ(gSent[3].dik, kDown);
}

// A pad may say again what it said (a stick held still past its dead zone says "pushed"
// at every move): the key goes down once and comes up with the one release.
TEST_F(GamepadKeys, AControlReportedTwiceIsPressedOnceAndLetGoOnce) {
  HostGamepadControl(kGame, 1, GamepadControl::A, false);  // up, never down: nothing
  HostGamepadControl(kGame, 1, GamepadControl::A, true);
  HostGamepadControl(kGame, 1, GamepadControl::A, true);
  HostGamepadStickX(kGame, 1, -20000);
  HostGamepadStickX(kGame, 1, -25000);
  HostGamepadControl(kGame, 1, GamepadControl::A, false);
  HostGamepadStickX(kGame, 1, 0);
  ASSERT_EQ(gSent.size(), 4u);
  EXPECT_EQ(gSent[0].type, HOST_EVENT_KEY_DOWN);
  EXPECT_EQ(gSent[0].dik, kUp);
  EXPECT_EQ(gSent[1].type, HOST_EVENT_KEY_DOWN);
  EXPECT_EQ(gSent[1].dik, kLeft);
  EXPECT_EQ(gSent[2].type, HOST_EVENT_KEY_UP);
  EXPECT_EQ(gSent[2].dik, kUp) << "one release lets go of a control pressed twice";
  EXPECT_EQ(gSent[3].type, HOST_EVENT_KEY_UP);
  EXPECT_EQ(gSent[3].dik, kLeft);
  // And after all that the key goes down again at the next press.
  HostGamepadControl(kGame, 1, GamepadControl::A, true);
  ASSERT_EQ(gSent.size(), 5u);
  EXPECT_EQ(gSent[4].type, HOST_EVENT_KEY_DOWN);
}

// In a dialog the pad's controls come as themselves, the stick's four ways among them;
// a release goes where its press went, whatever has the focus by then.
TEST_F(GamepadKeys, ADialogGetsThePadsOwnEventsAndEachReleaseFollowsItsPress) {
  HostSetWindowIsDialog(kDialog, true);
  HostGamepadControl(kDialog, 0, GamepadControl::Start, true);
  HostGamepadStickY(kDialog, 0, 32767);
  HostGamepadStickY(kDialog, 0, -32768);
  HostGamepadControl(kGame, 0, GamepadControl::Start, false);  // the dialog has gone meanwhile
  HostGamepadControl(kGame, 0, GamepadControl::Start, true);   // and the game has the focus
  const struct {
    HostEventType type;
    HostWindow window;
    GamepadControl control;
  } expected[] = {
      {HOST_EVENT_GAMEPAD_DOWN, kDialog, GamepadControl::Start},
      {HOST_EVENT_GAMEPAD_DOWN, kDialog, GamepadControl::StickDown},
      {HOST_EVENT_GAMEPAD_UP, kDialog, GamepadControl::StickDown},
      {HOST_EVENT_GAMEPAD_DOWN, kDialog, GamepadControl::StickUp},
      {HOST_EVENT_GAMEPAD_UP, kDialog, GamepadControl::Start},
  };
  ASSERT_EQ(gSent.size(), std::size(expected) + 1);
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(gSent[i].type, expected[i].type) << i;
    EXPECT_EQ(gSent[i].window, expected[i].window) << i;
    EXPECT_EQ(gSent[i].pad, expected[i].control) << i;
  }
  EXPECT_EQ(gSent.back().type, HOST_EVENT_KEY_DOWN) << "in play, Start is F1 again";
  EXPECT_EQ(gSent.back().dik, kF1);
  EXPECT_EQ(gSent.back().window, kGame);

  // A window no longer a dialog plays.
  HostSetWindowIsDialog(kDialog, false);
  HostGamepadControl(kDialog, 0, GamepadControl::A, true);
  EXPECT_EQ(gSent.back().type, HOST_EVENT_KEY_DOWN);
  EXPECT_EQ(gSent.back().dik, kUp);
}

// Back quits as ESC does, but only once held for a second; a press in a dialog is the
// dialog's, which ESC never closes.
TEST_F(GamepadKeys, BackHeldForASecondIsOneEscapeAndAShortPressIsNothing) {
  const uint64_t second = HostClockFrequency();
  const auto escapes = [] {
    std::vector<HostEventType> seen;
    for (const HostEvent& e : gSent)
      if (e.dik == kEscape) seen.push_back(e.type);
    return seen;
  };
  HostGamepadControl(kGame, 0, GamepadControl::Back, true);
  HeadlessSetClock(HostClockCount() + second - 1);
  HostGamepadPump();
  HostGamepadControl(kGame, 0, GamepadControl::Back, false);
  HeadlessSetClock(HostClockCount() + second);
  HostGamepadPump();
  EXPECT_TRUE(gSent.empty()) << "let go a moment short of the second";

  HostGamepadControl(kGame, 0, GamepadControl::Back, true);
  HeadlessSetClock(HostClockCount() + second);
  HostGamepadPump();
  EXPECT_EQ(escapes(), (std::vector<HostEventType>{HOST_EVENT_KEY_DOWN, HOST_EVENT_KEY_UP}));
  EXPECT_EQ(gSent[0].window, kGame);
  HeadlessSetClock(HostClockCount() + 5 * second);
  HostGamepadPump();
  HostGamepadControl(kGame, 0, GamepadControl::Back, false);
  HostGamepadPump();
  EXPECT_EQ(escapes().size(), 2u) << "one hold, one quit";

  HostSetWindowIsDialog(kDialog, true);
  gSent.clear();
  HostGamepadControl(kDialog, 0, GamepadControl::Back, true);
  HeadlessSetClock(HostClockCount() + 2 * second);
  HostGamepadPump();
  EXPECT_TRUE(escapes().empty()) << "Back held in a dialog is no ESC";
}
}  // namespace
