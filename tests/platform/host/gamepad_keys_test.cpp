// The gamepad's controls as keys: which key each stands for, and a key held by two
// controls stays down until both let go.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/host_gamepad.h"

namespace {
std::vector<HostEvent> gKeys;
void Record(const HostEvent& event, void*) { gKeys.push_back(event); }

TEST(GamepadKeys, EachControlStandsForTheKeyTheGameKnows) {
  EXPECT_EQ(GamepadControlKey(GamepadControl::DPadLeft), 0xCB);
  EXPECT_EQ(GamepadControlKey(GamepadControl::StickLeft), 0xCB);
  EXPECT_EQ(GamepadControlKey(GamepadControl::DPadRight), 0xCD);
  EXPECT_EQ(GamepadControlKey(GamepadControl::StickRight), 0xCD);
  EXPECT_EQ(GamepadControlKey(GamepadControl::A), 0xC8);
  EXPECT_EQ(GamepadControlKey(GamepadControl::B), 0xD0);
  EXPECT_EQ(GamepadControlKey(GamepadControl::X), 0xD0);
  EXPECT_EQ(GamepadControlKey(GamepadControl::Start), 0x3B);
  EXPECT_EQ(GamepadControlKey(GamepadControl::Back), 0) << "Back quits nothing by accident";
}

TEST(GamepadKeys, AKeyHeldByTwoControlsIsLetGoWithTheLast) {
  HostAddEventSink(Record, nullptr);
  gKeys.clear();
  HostGamepadControl(7, 1, GamepadControl::DPadLeft, true);
  HostGamepadStickX(7, 1, -30000);
  HostGamepadControl(7, 1, GamepadControl::DPadLeft, false);
  ASSERT_EQ(gKeys.size(), 1u) << "the stick still holds the left arrow";
  EXPECT_EQ(gKeys[0].type, HOST_EVENT_KEY_DOWN);
  EXPECT_EQ(gKeys[0].window, 7u);
  HostGamepadStickX(7, 1, -5000);  // within the dead zone: centred
  ASSERT_EQ(gKeys.size(), 2u);
  EXPECT_EQ(gKeys[1].type, HOST_EVENT_KEY_UP);
  EXPECT_EQ(gKeys[1].dik, 0xCB);

  // A pad pulled out while holding B lets the fire breath go.
  HostGamepadControl(7, 2, GamepadControl::B, true);
  HostGamepadRemoved(7, 2);
  ASSERT_EQ(gKeys.size(), 4u);
  EXPECT_EQ(gKeys[3].type, HOST_EVENT_KEY_UP);
  EXPECT_EQ(gKeys[3].dik, 0xD0);
  HostRemoveEventSink(Record, nullptr);
}
}  // namespace
