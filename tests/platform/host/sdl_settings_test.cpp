// The desktop program's window settings file: read back as written, replaced whole,
// and a missing, empty or damaged file never stops the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/sdl/sdl_settings.h"

namespace {
namespace fs = std::filesystem;

// Gives a test a path whose folders do not exist yet. The process id in the name keeps test
// programs that run at the same time out of each other's files.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("gorvix-settings-" + std::to_string(getpid()));
    // Clears what an interrupted run with the same process id may have left. The folder is not
    // made again, so a first write has to create both it and the gorvix folder inside it.
    fs::remove_all(folder);
    path = (folder / "gorvix" / "window.conf").string();
  }
  void TearDown() override { fs::remove_all(folder); }
  void Put(const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Reads the file with standard error caught.
  WindowSettings Read(std::string& errors) {
    // Only one capture of standard error can be active at a time, so it ends before the return and
    // a test can call Read again.
    testing::internal::CaptureStderr();
    const WindowSettings settings = ReadWindowSettings(path);
    errors = testing::internal::GetCapturedStderr();
    return settings;
  }
  fs::path folder;
  std::string path;
};

TEST_F(SettingsFile, LivesInTheUsersConfigurationFolder) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the string getenv returned. After that, config only tells
  // a variable that was set from one that was not.
  const std::string saved = config ? config : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(WindowSettingsPath(), "/somewhere/config/gorvix/window.conf");
  setenv("XDG_CONFIG_HOME", "relative", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(WindowSettingsPath(), "/home/player/.config/gorvix/window.conf") << "a relative folder is not used";
  setenv("HOME", home.c_str(), 1);
  if (config) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsFile, WhatIsWrittenIsReadBackAndReplacesTheOldFileWhole) {
  const WindowSettings window{false, 1280, 960};
  ASSERT_TRUE(WriteWindowSettings(path, window));
  std::string errors;
  EXPECT_EQ(Read(errors), window);
  EXPECT_EQ(errors, "");
  // Differs from the first settings in the mode alone, so the size has to be kept in the file for
  // full screen too.
  const WindowSettings full{true, 1280, 960};
  ASSERT_TRUE(WriteWindowSettings(path, full));
  EXPECT_EQ(Read(errors), full);
  // Counted because the loop's check would also pass on an empty folder.
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "window.conf") << "a temporary file was left behind";
  }
  EXPECT_EQ(files, 1u);
}

TEST_F(SettingsFile, AMissingFileGivesFullScreenSilently) {
  std::string errors;
  EXPECT_EQ(Read(errors), WindowSettings{});
  EXPECT_EQ(errors, "");
}

TEST_F(SettingsFile, AnEmptyOrDamagedFileIsIgnoredWithOneLine) {
  // A file counts whole or not at all: in the fourth case mode=window and height=960 are good, yet
  // the bad width makes the result the plain defaults.
  const char* cases[] = {
      "",
      "mode=window\nwidth=1280\n",
      "mode=sideways\n",
      "mode=window\nwidth=12x0\nheight=960\n",
      "mode=window\nwidth=99999999999\nheight=960\n",
      "mode=window\nwidth=-800\nheight=600\n",
      "width=800\nheight=600\n",
      "\x89PNG\r\n\x1a\n\0\0\0\rIHDR",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    Put(text);
    std::string errors;
    EXPECT_EQ(Read(errors), WindowSettings{});
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(path + " is ignored"), std::string::npos) << errors;
  }
  // Also damaged, but here the message has to name the size as the reason, not the content.
  Put(std::string(100000, 'x'));
  std::string errors;
  EXPECT_EQ(Read(errors), WindowSettings{});
  EXPECT_NE(errors.find("too large"), std::string::npos);
}

TEST_F(SettingsFile, AFileThatCannotBeReplacedSaysSoAndLeavesNothingBehind) {
  // A folder where the file should be: the temporary file is written, the rename fails.
  fs::create_directories(path);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteWindowSettings(path, {false, 1024, 768}));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("cannot be saved in " + path), std::string::npos) << errors;
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "window.conf") << "a temporary file was left behind";
  }
  // The one entry is the folder standing in the file's place.
  EXPECT_EQ(files, 1u);
}
}  // namespace
