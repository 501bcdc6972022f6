// The keyboard's state on the SDL host holds every key that reached the program before
// it was read, however short a while ago the desktop was read for messages: a key that
// comes just before a tick's read is in that tick.
#include <gtest/gtest.h>

#include <windows.h>
#define DIRECTINPUT_VERSION 0x0700
#include <dinput.h>

#include "platform/host/sdl/sdl_window.h"
#include "tests/support/sdl_test_window.h"

namespace {
class SdlKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    window = DummySdlWindow("keys");
    ASSERT_NE(window, 0u);
    ASSERT_EQ(DirectInputCreateA(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, &input, nullptr), DI_OK);
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
  }
  void TearDown() override {
    if (keyboard) keyboard->Release();
    if (input) input->Release();
    if (window) HostDestroyWindow(window);
  }
  // A key as the desktop sends it to the window.
  void Send(SDL_Scancode key, bool down) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(SdlFindWindow(window)->window);
    event.key.keysym.scancode = key;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  HostWindow window = 0;
  LPDIRECTINPUTA input = nullptr;
  LPDIRECTINPUTDEVICEA keyboard = nullptr;
};

TEST_F(SdlKeyboard, AKeyJustAfterAReadForMessagesIsInTheNextReadOfTheKeyboard) {
  const struct {
    SDL_Scancode key;
    uint8_t dik;
  } keys[] = {{SDL_SCANCODE_LEFT, DIK_LEFT}, {SDL_SCANCODE_RIGHT, DIK_RIGHT}, {SDL_SCANCODE_DOWN, DIK_DOWN}};
  for (const auto& k : keys) {
    for (bool down : {true, false}) {
      SCOPED_TRACE(testing::Message() << "key " << int(k.dik) << (down ? " down" : " up"));
      // The game loop looks for messages, the key comes, and the tick reads the keyboard.
      HostPumpEvents();
      Send(k.key, down);
      unsigned char state[256] = {};
      ASSERT_EQ(keyboard->GetDeviceState(sizeof state, state), DI_OK);
      EXPECT_EQ(state[k.dik], down ? 0x80 : 0);
    }
  }
}
}  // namespace
