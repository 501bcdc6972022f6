// A sound system that fails on the SDL host: the program's own line says so, and no
// library's lines come with it. ALSA, given a configuration without a default output,
// fails on every machine and would say so itself on standard error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>
#include <dsound.h>

TEST(SdlSoundSystem, AFailingSoundSystemSaysOnlyTheProgramsLine) {
  const std::string config = testing::TempDir() + "gorvix_empty_alsa.conf";
  std::fclose(std::fopen(config.c_str(), "w"));
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  testing::internal::CaptureStderr();
  LPDIRECTSOUND sound = nullptr;
  EXPECT_NE(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
  const std::string said = testing::internal::GetCapturedStderr();
  std::remove(config.c_str());
  EXPECT_EQ(said.rfind("gorvix: ", 0), 0u) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}
