// DirectSound on the headless host: a shown window to cooperate with, the default
// device, and buffers of the game's fixed format.
#pragma once
#include <cstring>
#include <vector>

#include <windows.h>
#include <dsound.h>

#include <gtest/gtest.h>

#include "platform/host/headless/headless.h"
#include "platform/host/headless/headless_audio.h"
#include "platform/user/window_object.h"
#include "sound/sound_effect.h"
#include "tests/support/plain_window.h"

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    window = MakePlainWindow("SOUNDTEST");
    ASSERT_NE(window, nullptr);
    // Shown, the window takes the focus, and the buffers of its sound are heard.
    ShowWindow(window, SW_SHOW);
  }
  void TearDown() override {
    if (sound) sound->Release();
    DestroyWindow(window);
    WindowSystemClearQueue();
    HeadlessReset();
  }
  // The default device with the normal cooperative level for the window.
  void OpenSound() {
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
    ASSERT_EQ(sound->SetCooperativeLevel(window, DSSCL_NORMAL), DS_OK);
  }
  DSBUFFERDESC Description(DWORD bytes, WAVEFORMATEX* format) {
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = format;
    return desc;
  }
  // A buffer of the effects' format (or another), never written; null when it cannot be made.
  LPDIRECTSOUNDBUFFER Created(DWORD bytes, WAVEFORMATEX format = EffectBufferFormat()) {
    DSBUFFERDESC desc = Description(bytes, &format);
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    EXPECT_EQ(sound->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    return buffer;
  }
  // A buffer of the effects' format whose every sample is value.
  LPDIRECTSOUNDBUFFER Filled(DWORD bytes, BYTE value, WAVEFORMATEX format = EffectBufferFormat()) {
    LPDIRECTSOUNDBUFFER buffer = Created(bytes, format);
    if (!buffer) return nullptr;
    Write(buffer, std::vector<BYTE>(bytes, value));
    return buffer;
  }
  static void Write(LPDIRECTSOUNDBUFFER buffer, const std::vector<BYTE>& bytes) {
    LPVOID first = nullptr, second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    ASSERT_EQ(buffer->Lock(0, static_cast<DWORD>(bytes.size()), &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
    ASSERT_EQ(firstBytes, bytes.size());
    std::memcpy(first, bytes.data(), firstBytes);
    ASSERT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);
  }
  static bool Playing(LPDIRECTSOUNDBUFFER buffer) {
    DWORD status = 0;
    EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
    return (status & DSBSTATUS_PLAYING) != 0;
  }
  HWND window = nullptr;
  LPDIRECTSOUND sound = nullptr;
};
