// The desktop program's window settings file: read back as written, replaced whole,
// and a missing, empty or damaged file never stops the game.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/sdl/sdl_settings.h"
#include "platform/host/sdl/sdl_window.h"
#include "tests/support/child_process.h"

namespace {
namespace fs = std::filesystem;

// Gives each test a path whose folders do not exist yet: a test that needs a file calls Put, and
// one that saves first relies on WriteWindowSettings to make the folders.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's files;
    // clearing the folder next removes what a killed run with the same id left.
    folder = fs::temp_directory_path() / ("gorvix-settings-" + std::to_string(getpid()));
    fs::remove_all(folder);
    path = (folder / "gorvix" / "window.conf").string();
  }
  void TearDown() override { fs::remove_all(folder); }
  // Binary mode keeps line ends and zero bytes just as the test gives them. The stream is a
  // temporary, so the file is closed and complete when Put returns.
  void Put(const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Reads the file with standard error caught.
  WindowSettings Read(std::string& errors, bool* leaveAlone = nullptr) {
    testing::internal::CaptureStderr();
    const WindowSettings settings = ReadWindowSettings(path, leaveAlone);
    errors = testing::internal::GetCapturedStderr();
    return settings;
  }
  fs::path folder;
  std::string path;
};

TEST_F(SettingsFile, LivesInTheUsersConfigurationFolder) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because the setenv calls below may make the pointer from getenv stale.
  const std::string saved = config ? config : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(WindowSettingsPath(), "/somewhere/config/gorvix/window.conf");
  setenv("XDG_CONFIG_HOME", "relative", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(WindowSettingsPath(), "/home/player/.config/gorvix/window.conf") << "a relative folder is not used";
  setenv("HOME", home.c_str(), 1);
  // A variable that was not set is taken away again rather than left empty, so later tests see the
  // environment as it was.
  if (config) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsFile, WhatIsWrittenIsReadBackAndReplacesTheOldFileWhole) {
  const WindowSettings window{false, 1280, 960};
  // Nothing has made the folder yet, so this save also shows that the missing folders are created.
  ASSERT_TRUE(WriteWindowSettings(path, window));
  std::string errors;
  EXPECT_EQ(Read(errors), window);
  EXPECT_EQ(errors, "");
  const WindowSettings full{true, 1280, 960};
  ASSERT_TRUE(WriteWindowSettings(path, full));
  EXPECT_EQ(Read(errors), full);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "window.conf") << "a temporary file was left behind";
  }
  EXPECT_EQ(files, 1u);
}

TEST_F(SettingsFile, AMissingFileGivesFullScreenSilently) {
  std::string errors;
  const WindowSettings settings = Read(errors);
  EXPECT_EQ(settings, WindowSettings{});
  // Full screen, with no window size ever set.
  EXPECT_TRUE(settings.fullscreen);
  EXPECT_EQ(settings.width, 0);
  EXPECT_EQ(settings.height, 0);
  EXPECT_EQ(errors, "");
}

TEST_F(SettingsFile, AnEmptyOrDamagedFileIsIgnoredWithOneLine) {
  // Each text breaks one rule: no content, a width without its height, an unknown mode, a letter
  // among the digits, a number too big for an int, a negative side, a size without a mode, and
  // bytes that are no text at all. One bad part discards the whole file, so the valid mode=window
  // lines count for nothing.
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
  // Far above the 4096 bytes a settings file may have, so it is turned down for its size and not
  // for a line in it.
  Put(std::string(100000, 'x'));
  std::string errors;
  EXPECT_EQ(Read(errors), WindowSettings{});
  EXPECT_NE(errors.find("too large"), std::string::npos);
}

TEST_F(SettingsFile, ALineItCannotTakeIsQuotedWithItsControlsEscaped) {
  // In the first text the mode line is good and the width line is the one quoted. The second has
  // its length, 22, given because a zero byte would end the literal early: 11 for the mode, 1 for
  // the zero, 9 for the width and 1 for the line end. In the third, 5 + 200 = 205 bytes are cut to
  // the first 5 + 35 = 40, with the full length after them.
  const struct {
    std::string text, quoted;
  } cases[] = {
      {"mode=window\nwidth=\x1b]0;owned\x07\nheight=600\n", "width=\\x1B]0;owned\\x07"},
      {std::string("mode=window\0width=800\n", 22), "mode=window\\x00width=800"},
      {"mode=" + std::string(200, 'w') + "\n", "mode=" + std::string(35, 'w') + "\u2026 (205 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quoted);
    Put(c.text);
    std::string errors;
    EXPECT_EQ(Read(errors), WindowSettings{});
    // Compares all of standard error, so a raw control character or a second message fails as
    // well.
    EXPECT_EQ(errors, "gorvix: " + path + " is ignored: the line \"" + c.quoted + "\" means nothing here\n");
  }
}

TEST_F(SettingsFile, AFileThatCannotBeReplacedSaysSoAndLeavesNothingBehind) {
  // A folder where the file should be: the temporary file is written, the rename fails.
  fs::create_directories(path);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteWindowSettings(path, {false, 1024, 768}));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("cannot be saved in " + path), std::string::npos) << errors;
  // The one entry expected is the folder that stands in the file's place.
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "window.conf") << "a temporary file was left behind";
  }
  EXPECT_EQ(files, 1u);
}
TEST_F(SettingsFile, WhatCannotBeReadWholeSaysWhyAndIsLeftAlone) {
  // Root reads any file: the unreadable one is read as another user.
  const bool root = geteuid() == 0;
  // leaveAlone tells the caller that the file's content was never fully seen, so a save must not
  // write over it. Each case sets it for a different reason, and none may block or read without
  // end.
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
    std::string why;
    bool asAnotherUser = false;
  } cases[] = {
      {"a pipe, which would hold up a plain open", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "it is not a file"},
      {"a folder", [](const std::string& p) { fs::create_directories(p); }, "it is not a file"},
      {"a file its owner may not read",
       [](const std::string& p) {
         std::ofstream(p) << "mode=window\nwidth=1000\nheight=700\n";
         fs::permissions(p, fs::perms::none);
       },
       "it cannot be read: Permission denied", root},
      {"a sparse file of a gigabyte",
       [](const std::string& p) {
         std::ofstream(p) << "mode=window\n";
         // Growing the file only sets its length, so the test needs no gigabyte of disk.
         fs::resize_file(p, 1ull << 30);
       },
       "it is far too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(fs::path(path).parent_path());
    c.make(path);
    std::string errors;
    bool leaveAlone = false;
    // Only the effective user changes, and only around the read: the real user stays root, which
    // lets the next seteuid go back so that root can clear the folder for the next case.
    if (c.asAnotherUser) {
      ASSERT_EQ(seteuid(65534), 0);
    }
    const WindowSettings settings = Read(errors, &leaveAlone);
    if (c.asAnotherUser) {
      ASSERT_EQ(seteuid(0), 0);
    }
    EXPECT_EQ(settings, WindowSettings{});
    EXPECT_EQ(errors, "gorvix: " + path + " is ignored: " + c.why + "\n");
    EXPECT_TRUE(leaveAlone);
  }
  // A damaged file was read whole: the next save may replace it; so may a missing one.
  fs::remove_all(folder);
  // Starts as true, the opposite of what is expected, so the check passes only if the read itself
  // sets it to false.
  bool leaveAlone = true;
  std::string errors;
  Read(errors, &leaveAlone);
  EXPECT_FALSE(leaveAlone);
  Put("mode=window\nwidth=lots\n");
  leaveAlone = true;
  Read(errors, &leaveAlone);
  EXPECT_FALSE(leaveAlone);
}

TEST_F(SettingsFile, EverySideFromTheSmallestToTheLargestIsReadAsWritten) {
  // Both ends of the range are allowed, 100 and 32768; the loop below takes the first value
  // outside each, 99 and 32769.
  for (const int side : {100, 32768}) {
    SCOPED_TRACE(side);
    Put("mode=window\nwidth=" + std::to_string(side) + "\nheight=" + std::to_string(side) + "\n");
    std::string errors;
    EXPECT_EQ(Read(errors), (WindowSettings{false, side, side}));
    EXPECT_EQ(errors, "");
  }
  for (const char* side : {"99", "32769"}) {
    SCOPED_TRACE(side);
    Put(std::string("mode=window\nwidth=") + side + "\nheight=600\n");
    std::string errors;
    EXPECT_EQ(Read(errors), WindowSettings{});
    EXPECT_NE(errors.find("means nothing here"), std::string::npos) << errors;
  }
}

TEST_F(SettingsFile, AFileWithWindowsLineEndsReadsAsItsLines) {
  // The carriage return must go before a line is judged, or "window\r" would be an unknown mode;
  // the comment line is skipped.
  Put("# written on another system\r\nmode=window\r\nwidth=1000\r\nheight=750\r\n");
  std::string errors;
  EXPECT_EQ(Read(errors), (WindowSettings{false, 1000, 750}));
  EXPECT_EQ(errors, "");
}

TEST_F(SettingsFile, AFileOfTheLargestSizeIsReadAndOneByteMoreIsNot) {
  const std::string lines = "mode=window\nwidth=1000\nheight=750\n";
  // A comment fills the file up to 4096 bytes.
  const std::string largest = lines + "#" + std::string(4096 - lines.size() - 2, 'x') + "\n";
  // The three lines take 12 + 11 + 11 = 34 bytes, then come the #, 4060 x and the line end: 4096.
  // This guards the sum, since a size off by one would miss the limit unnoticed.
  ASSERT_EQ(largest.size(), 4096u);
  Put(largest);
  std::string errors;
  EXPECT_EQ(Read(errors), (WindowSettings{false, 1000, 750}));
  EXPECT_EQ(errors, "");
  // One x more, 4061, makes 4097 bytes.
  Put(lines + "#" + std::string(4096 - lines.size() - 1, 'x') + "\n");
  EXPECT_EQ(Read(errors), WindowSettings{});
  EXPECT_NE(errors.find("far too large"), std::string::npos) << errors;
}

TEST_F(SettingsFile, ASaveRemovesTheTemporariesOfKilledSavesAndNothingElse) {
  const fs::path beside = fs::path(path).parent_path();
  fs::create_directories(beside);
  // The stream closes before the path is returned, so a file made here is held by nobody until the
  // test locks it.
  const auto make = [&](const std::string& name) {
    std::ofstream(beside / name) << "mode=window\n";
    return (beside / name).string();
  };
  // A save killed mid-write: its temporary, no longer locked by anyone.
  const std::vector<std::string> stale = {make("window.conf.Ab12Cd"), make("window.conf.zzzzzz")};
  // A save still at work in another game: it holds its temporary locked.
  const std::string working = make("window.conf.Live42");
  const int held = open(working.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  // A flock belongs to the open file and not to the process, so a save in this same process that
  // opens the file anew finds it locked, just as it would another game's.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  // Names that are not a save's temporaries, and what is not a plain file.
  const std::vector<std::string> others = {
      make("window.conf.bak"),    make("window.conf.Ab12C"),   make("window.conf.Ab-2Cd"), make("window.conf.-b12Cd"),
      make("window.conf.Ab12C-"), make("window.conf.Ab12Cde"), make("other.conf.Ab12Cd")};
  // Folder and Link12 have six letters or digits like a real temporary's ending, so only their
  // kind can spare them. The names above fail by length, by a hyphen or by the part in front.
  fs::create_directories(beside / "window.conf.Folder");
  const std::string target = make("elsewhere");
  fs::create_symlink(target, beside / "window.conf.Link12");

  ASSERT_TRUE(WriteWindowSettings(path, {false, 1024, 768}));
  for (const std::string& file : stale) EXPECT_FALSE(fs::exists(file)) << file << " was left behind";
  EXPECT_TRUE(fs::exists(working)) << "another game's save in progress was removed";
  for (const std::string& file : others) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::is_directory(beside / "window.conf.Folder"));
  EXPECT_TRUE(fs::is_symlink(beside / "window.conf.Link12"));
  // The link's target must survive too: a removal that followed the link would take this file.
  EXPECT_TRUE(fs::exists(target));
  // Closing the only descriptor drops the lock, which makes this temporary stale for the second
  // save below.
  close(held);
  std::string errors;
  EXPECT_EQ(Read(errors), (WindowSettings{false, 1024, 768}));

  // Once that game is gone its temporary is stale too; another user's temporary never is.
  const std::string foreign = make("window.conf.Other1");
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
  }
  ASSERT_TRUE(WriteWindowSettings(path, {true, 1024, 768}));
  EXPECT_FALSE(fs::exists(working));
  // Only root can give the file away. Otherwise it still belongs to the user who saves, and is
  // removed like any stale one, so the expected answer is root itself.
  EXPECT_EQ(fs::exists(foreign), root);
}

// The remembered window lives once per process: each case runs in a child of its own.
class RememberedWindow : public SettingsFile {
 protected:
  // The game window's record as the settings see it.
  static void Change(bool fullscreen) {
    // The record has no real window behind it: setting remembers marks it as the window whose
    // changes are kept.
    SdlWindowRecord record;
    record.remembers = true;
    record.fullscreen = fullscreen;
    SdlRememberFullscreen(record);
  }
  void SetUp() override {
    // The base must run first, since it fills in folder. With that as the configuration folder,
    // WindowSettingsPath gives the very path the tests read, and a child process inherits the
    // setting.
    SettingsFile::SetUp();
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
};

TEST_F(RememberedWindow, AChangeNotYetSavedIsSavedAtTheEnd) {
  // The child loads the settings, changes them and leaves through std::exit, which runs the exit
  // handlers; the save has to happen there. The return after it is never reached and only gives
  // the lambda its type.
  const ChildRun run = RunInChild([] {
    SdlRememberedWindow();
    Change(false);
    // Less than the moment a change waits before it is saved.
    std::exit(0);
    return std::string();
  });
  ASSERT_TRUE(run.EndedNormally());
  std::string errors;
  // No size was ever set, so window mode is kept with both sides 0, which differs from the full
  // screen a missing file gives.
  EXPECT_EQ(Read(errors), (WindowSettings{false, 0, 0}));
}

TEST_F(RememberedWindow, ASaveThatKeepsFailingSaysSoOnceUntilASaveWorks) {
  // A file where the settings folder should be: every save fails.
  const fs::path settingsFolder = fs::path(path).parent_path();
  // Swaps the settings folder for a plain file of the same name, so no path below it can be opened
  // or made. It runs in the parent first and later in the child, after the save that worked.
  const auto block = [settingsFolder] {
    fs::remove_all(settingsFolder);
    fs::create_directories(settingsFolder.parent_path());
    std::ofstream(settingsFolder) << "in the way\n";
  };
  block();
  const ChildRun run = RunInChild([&] {
    testing::internal::CaptureStderr();
    // The modes go window, full, window, beginning from the full screen default, so each round is
    // a real change with something to save.
    for (int save = 0; save < 3; ++save) {
      Change(save % 2 == 1);
      SdlSaveRememberedWindowNow();
    }
    std::string said = testing::internal::GetCapturedStderr() + "|";
    fs::remove(settingsFolder);
    // The last failed round asked for a window, so this is a change again; the save that works
    // ends the silence about failures.
    Change(true);
    SdlSaveRememberedWindowNow();
    said += fs::is_regular_file(path) ? "saved|" : "not saved|";
    block();
    testing::internal::CaptureStderr();
    for (int save = 0; save < 2; ++save) {
      Change(save % 2 == 1);
      SdlSaveRememberedWindowNow();
    }
    return said + testing::internal::GetCapturedStderr();
  });
  ASSERT_TRUE(run.EndedNormally());
  const std::string line = "gorvix: the window settings cannot be saved in " + path + ": Not a directory\n";
  // Three failures give one line, the save between works, and the next two failures give one line
  // more.
  EXPECT_EQ(run.bytes, line + "|saved|" + line);
}
TEST(WindowFit, ARememberedWindowLargerThanTheDesktopShrinksToIt) {
  // The last two arguments of the call, 800 by 600, are the size at scale 1. On 1920 by 1200 the
  // width allows 2.4 and the height 2, so scale 2 gives 1600 by 1200. One side too large is enough
  // to choose a whole scale: 1700 by 500 becomes 1600 by 1200, taller than it was. Where scale 1
  // does not fit, each side is cut on its own, so 500 by 32768 on 640 by 480 keeps its width and
  // becomes 500 by 480.
  const struct {
    int width, height, usableWidth, usableHeight;
    int fitWidth, fitHeight;
  } cases[] = {
      {1000, 700, 1280, 800, 1000, 700},       // it fits: as it was
      {1280, 800, 1280, 800, 1280, 800},       // exactly the desktop
      {32768, 32768, 1280, 800, 800, 600},     // the largest whole scale that fits: 1
      {32768, 32768, 1920, 1200, 1600, 1200},  // 2
      {1700, 500, 1600, 1200, 1600, 1200},     // too wide only: a whole scale
      {32768, 32768, 640, 480, 640, 480},      // not even scale 1 fits: as large as fits
      {700, 32768, 640, 480, 640, 480},       {500, 32768, 640, 480, 500, 480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " on " << c.usableWidth << " x "
                                    << c.usableHeight);
    WindowSettings settings{false, c.width, c.height};
    FitWindowToDesktop(settings, c.usableWidth, c.usableHeight, 800, 600);
    EXPECT_EQ(settings, (WindowSettings{false, c.fitWidth, c.fitHeight}));
  }
}
}  // namespace
