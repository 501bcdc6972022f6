// WinMain as the player meets it, on the headless host: the launcher driven by keys
// and clicks, start-up, a scripted game and the quit, and the ways start-up can fail.
// Each run happens in a child process, since a program runs once per process.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/launcher.h"
#include "display/display.h"
#include "game/game_flow.h"
#include "game/game_objects.h"
#include "platform/host/headless/headless.h"
#include "platform/host/headless/headless_audio.h"
#include "platform/host/host_quit.h"
#include "platform/host/sdl/sdl_gamepad.h"
#include "platform/user/window_object.h"
#include "resources/resource.h"
#include "sound/sound_effect.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/child_process.h"
#include "tests/support/not_a_file.h"
#include "tests/support/virtual_pad.h"

// Declared here so that RunProgram can call the program's entry point like any other function.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

namespace {
constexpr uint8_t kEnd = 0xCF, kEnter = 0x1C, kEscape = 0x01, kBackspace = 0x0E, kF1 = 0x3B, kF7 = 0x41, kLeft = 0xCB,
                  kDown = 0xD0, kD = 0x20;
// One millisecond in counts of the headless clock. Event times are absolute counts, so a script
// adds multiples of this to the now it is given.
constexpr uint64_t kMs = kHeadlessClockFrequency / 1000;

// What a run of the program showed, gathered in the child and sent to the test.
struct Outcome {
  int exitCode = -1;
  std::vector<std::string> boxes;  // "caption|text|owner"
  std::string errors;              // standard error
  bool gameWindowShown = false;
  bool introShown = false;  // the intro screen was presented before the first game
  int ticksAlive = 0;       // pumps seen while a game was played
  float lowestPoints = 0;
  int highestLevel = 0;
  std::string nameInPlay;
  bool soundDeviceInPlay = false;
  bool objectsDeletedAtEnd = false;
  double secondsAtEnd = 0;            // the virtual clock when WinMain returned
  double secondsAtRequest = 0;        // and when the script asked the program to end
  double secondsAtGame = 0;           // and when the game window was first shown
  float lastPoints = 0;               // the points as last seen during the run
  // These mean something only when ticksAlive is above 0; the first pump in play sets both to the
  // dragon's position.
  int leftmostX = 0, rightmostX = 0;  // where the dragon walked in play
  bool missileFlew = false;
  int lastX = 0;
};

// Compares the class name exactly, case included, and gives null when there is none. That is the
// normal answer during the pumps before the window exists.
HWND FindTopLevel(const char* className) {
  for (HWND w : WindowTopLevels())
    if (w->className == className) return w;
  return nullptr;
}

// at is an absolute clock count, not a delay: the event is handed over now and falls due then.
void KeyTo(HWND window, uint8_t dik, uint64_t at, uint16_t mods = 0, HostEventType type = HOST_EVENT_KEY_DOWN) {
  HostEvent e;
  e.type = type;
  e.window = WindowHost(window);
  e.dik = dik;
  e.mods = mods;
  HeadlessQueueEvent(e, at);
}

// The release follows one millisecond after the press. A key that has to be held needs two KeyTo
// calls, as in the scripted game.
void PressTo(HWND window, uint8_t dik, uint64_t at, uint16_t mods = 0) {
  KeyTo(window, dik, at, mods, HOST_EVENT_KEY_DOWN);
  KeyTo(window, dik, at + kMs, mods, HOST_EVENT_KEY_UP);
}

// Types text as the desktop sends it: each character, ASCII or not, as its own UTF-8 text.
void TypeTo(HWND window, const std::string& text, uint64_t at) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the character: 0xC3 lies between 0xC0 and 0xE0, so the two
    // bytes of an "ë" go out as one event. A plain letter is one byte.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    HostEvent e;
    e.type = HOST_EVENT_TEXT;
    e.window = WindowHost(window);
    std::snprintf(e.text, sizeof e.text, "%s", text.substr(i, length).c_str());
    HeadlessQueueEvent(e, at);
    i += length;
  }
}

// Aims at the middle of the control: one from 100 to 180 across is clicked at 140. An id the
// dialog lacks queues nothing, so the script simply goes on without the click.
void ClickTo(HWND dialog, int id, uint64_t at) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return;
  HostEvent e;
  e.window = WindowHost(dialog);
  e.button = 1;
  e.x = (control->rect.left + control->rect.right) / 2;
  e.y = (control->rect.top + control->rect.bottom) / 2;
  e.type = HOST_EVENT_MOUSE_DOWN;
  HeadlessQueueEvent(e, at);
  e.type = HOST_EVENT_MOUSE_UP;
  HeadlessQueueEvent(e, at + kMs);
}

// The launcher's part of a run: "Player1" erased, the name typed, and Enter.
std::function<void(HWND, uint64_t)> NameAndPlay(const std::string& name) {
  // The name is captured by value because this function runs later, from the pump hook.
  return [name](HWND dialog, uint64_t now) {
    ClickTo(dialog, IDC_PLAYER_NAME, now + 5 * kMs);
    PressTo(dialog, kEnd, now + 8 * kMs);
    // Seven presses for the seven letters of "Player1", at 10, 15 and so on up to 40 ms. The End
    // key before them puts the caret behind the text, and the name at 60 ms comes after the last
    // release.
    for (int i = 0; i < 7; ++i) PressTo(dialog, kBackspace, now + (10 + 5 * i) * kMs);
    TypeTo(dialog, name, now + 60 * kMs);
    PressTo(dialog, kEnter, now + 80 * kMs);
  };
}

// A run: what to do once the launcher is up, and once the game window is shown.
struct Script {
  std::function<void(HWND dialog, uint64_t now)> launcher;
  std::function<void(HWND window, uint64_t now)> game;
  std::function<void()> before;  // in the child, before WinMain
  // Asks the program to end (once) at the first pump at which the condition holds: with
  // the signal, or, when there is none, by the desktop's close of the game window.
  int signal = 0;
  std::function<bool()> requestWhen;
  // Called at every pump once the game window is shown, with the time since then.
  std::function<void(HWND window, double seconds)> inGame;
  // Called at every pump from the start.
  std::function<void()> eachPump;
};

std::string Serialise(const Outcome& o) {
  std::ostringstream out;
  out << o.exitCode << '\n'
      << o.gameWindowShown << ' ' << o.introShown << ' ' << o.ticksAlive << ' ' << o.lowestPoints << ' '
      << o.highestLevel << ' ' << o.soundDeviceInPlay << ' ' << o.objectsDeletedAtEnd << ' ' << o.secondsAtEnd << ' '
      << o.secondsAtRequest << ' ' << o.lastPoints << ' ' << o.leftmostX << ' ' << o.rightmostX << ' ' << o.missileFlew
      << ' ' << o.lastX << ' ' << o.secondsAtGame << '\n'
      << o.nameInPlay << '\n'
      << o.boxes.size() << '\n';
  for (const auto& b : o.boxes) out << b << '\n';
  out << o.errors;
  return out.str();
}

Outcome Deserialise(const std::string& text) {
  Outcome o;
  std::istringstream in(text);
  size_t boxes = 0;
  in >> o.exitCode >> o.gameWindowShown >> o.introShown >> o.ticksAlive >> o.lowestPoints >> o.highestLevel >>
      o.soundDeviceInPlay >> o.objectsDeletedAtEnd >> o.secondsAtEnd >> o.secondsAtRequest >> o.lastPoints >>
      o.leftmostX >> o.rightmostX >> o.missileFlew >> o.lastX >> o.secondsAtGame;
  in.ignore();
  std::getline(in, o.nameInPlay);
  in >> boxes;
  in.ignore();
  for (size_t i = 0; i < boxes; ++i) {
    std::string line;
    std::getline(in, line);
    o.boxes.push_back(line);
  }
  std::stringstream rest;
  rest << in.rdbuf();
  o.errors = rest.str();
  return o;
}

// Runs WinMain in a child process under the script.
Outcome RunProgram(const Script& script) {
  const ChildRun run = RunInChild([&] {
    // Standard error goes to a file the outcome carries back.
    FILE* errors = std::tmpfile();
    dup2(fileno(errors), STDERR_FILENO);
    if (script.before) script.before();
    Outcome o;
    bool launcherSeen = false, gameSeen = false, requested = false;
    uint64_t gameSeenAt = 0;
    if (script.signal) HostCatchQuitSignals();
    HeadlessSetPumpHook([&] {
      const uint64_t now = HostClockCount();
      // A run that never ends is a failure, not a hang.
      if (now > 120 * kHeadlessClockFrequency) _exit(3);
      if (script.eachPump) script.eachPump();
      if (!launcherSeen) {
        if (HWND dialog = FindTopLevel("#32770"); dialog && HeadlessWindow(WindowHost(dialog))->presents > 0) {
          launcherSeen = true;
          if (script.launcher) script.launcher(dialog, now);
        }
      }
      HWND game = FindTopLevel("WINCLASS");
      if (game && !gameSeen && IsWindowVisible(game)) {
        gameSeen = true;
        gameSeenAt = now;
        o.gameWindowShown = true;
        o.secondsAtGame = static_cast<double>(now) / kHeadlessClockFrequency;
        if (script.game) script.game(game, now);
      }
      if (gPlayer) o.lastPoints = gPlayer->Points();
      if (script.requestWhen && !requested && script.requestWhen()) {
        requested = true;
        o.secondsAtRequest = static_cast<double>(now) / kHeadlessClockFrequency;
        if (script.signal) {
          raise(script.signal);
        } else {
          HostEvent close;
          close.type = HOST_EVENT_CLOSE;
          close.window = WindowHost(game);
          HeadlessQueueEvent(close, now);
        }
      }
      if (gameSeen && script.inGame)
        script.inGame(game, static_cast<double>(now - gameSeenAt) / kHeadlessClockFrequency);
      if (gameSeen && gPlayer) {
        if (!gGameStarted && gIntroScreen) o.introShown = true;
        if (!gPlayer->IsDead() && gGameStarted) {
          if (o.ticksAlive == 0) o.leftmostX = o.rightmostX = gPlayer->X();
          o.leftmostX = std::min(o.leftmostX, gPlayer->X());
          o.rightmostX = std::max(o.rightmostX, gPlayer->X());
          o.lastX = gPlayer->X();
          for (int i = 0; i < kMissileCount; ++i) o.missileFlew |= gMissiles[i].IsActive() != 0;
          ++o.ticksAlive;
          o.lowestPoints = std::min(o.lowestPoints, gPlayer->Points());
          o.highestLevel = std::max(o.highestLevel, gLevel);
          o.nameInPlay = gPlayer->name;
          o.soundDeviceInPlay = gDirectSound != nullptr;
        }
      }
    });
    o.exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
    HeadlessSetPumpHook(nullptr);
    o.secondsAtEnd = static_cast<double>(HostClockCount()) / kHeadlessClockFrequency;
    o.objectsDeletedAtEnd = gPlayer == nullptr && gEnemies == nullptr && gDirectDraw == nullptr;
    for (const auto& box : HeadlessMessageBoxes())
      o.boxes.push_back(box.caption + "|" + box.text + "|" + std::to_string(box.owner) +
                        (box.overFullScreen ? "|over the full screen" : ""));
    std::fflush(stderr);
    std::rewind(errors);
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, errors)) > 0;) o.errors.append(chunk, n);
    const std::string bytes = Serialise(o);
#if defined(__SANITIZE_ADDRESS__)
    // The whole program has run and shut down: whatever it still holds must be reachable
    // (the launcher's driver list is kept until the end by design).
    if (__lsan_do_recoverable_leak_check() != 0) _exit(4);
#endif
    return bytes;
  });
  EXPECT_TRUE(run.EndedNormally()) << "the program's run broke off (status " << run.status << ")";
  return Deserialise(run.bytes);
}

// Has the signature of Script::launcher, so it can be given as the script itself or called from a
// longer one.
void PressEnter(HWND dialog, uint64_t now) { PressTo(dialog, kEnter, now + 10 * kMs); }

// A game started at once and quit half a second later.
void PlayAMomentThenQuit(HWND window, uint64_t now) {
  // Leaves 450 ms of play between F1 and Escape, enough for ticksAlive to rise above 0.
  PressTo(window, kF1, now + 50 * kMs);
  PressTo(window, kEscape, now + 500 * kMs);
}

// Through the launcher into the game, one game started and quit, with a copy of the
// runtime files in which prepare has changed resource/<name>.
Outcome RunWithResource(const std::string& name, const std::function<void(const std::string& path)>& prepare) {
  // The counter keeps the folders of one test process apart, and the process id those of tests
  // running side by side.
  static int runs = 0;
  const std::filesystem::path work = std::filesystem::temp_directory_path() /
                                     ("gorvix-files-" + std::to_string(getpid()) + "-" + std::to_string(runs++));
  std::filesystem::create_directories(work);
  // The source is relative, so the tests must start in the folder that holds resource. Without the
  // recursive option the contents of subfolders are not copied.
  std::filesystem::copy("resource", work / "resource");
  const std::string path = (work / "resource" / name).string();
  // Runs in the test's own process before the child starts, so a failed assertion in prepare is
  // reported there.
  prepare(path);
  Script script;
  script.before = [&] {
    // Changes the folder of the child alone. The program's relative resource paths then lead into
    // the copy.
    std::filesystem::current_path(work);
    // Static, so that the watch lives on after this function returns and lasts through WinMain.
    static std::unique_ptr<FifoWatch> watch;
    watch = std::make_unique<FifoWatch>(path);
  };
  script.launcher = PressEnter;
  script.game = PlayAMomentThenQuit;
  const Outcome o = RunProgram(script);
  // The child has ended by now, so nothing is still reading the copy.
  std::filesystem::remove_all(work);
  return o;
}
}  // namespace

TEST(Program, PlaysAScriptedGameFromTheLauncherToTheQuit) {
  Script script;
  script.launcher = NameAndPlay("Rider");
  script.game = [](HWND window, uint64_t now) {
    PressTo(window, kF1, now + 100 * kMs);
    // Left and then Down are held for 200 ms each, so that many pumps see the key down; a tap of 1
    // ms would show too little. Escape comes 250 ms after the last release.
    KeyTo(window, kLeft, now + 200 * kMs);
    KeyTo(window, kLeft, now + 400 * kMs, 0, HOST_EVENT_KEY_UP);
    KeyTo(window, kDown, now + 450 * kMs);
    KeyTo(window, kDown, now + 650 * kMs, 0, HOST_EVENT_KEY_UP);
    PressTo(window, kEscape, now + 900 * kMs);
  };
  const Outcome o = RunProgram(script);
  EXPECT_EQ(o.exitCode, 0) << o.errors;
  EXPECT_TRUE(o.gameWindowShown);
  EXPECT_TRUE(o.introShown);
  EXPECT_GT(o.ticksAlive, 0);
  EXPECT_EQ(o.highestLevel, 1);
  EXPECT_EQ(o.nameInPlay, "Rider");
  EXPECT_LE(o.lowestPoints, -0.25f) << "the fire breath costs points while it burns";
  EXPECT_TRUE(o.soundDeviceInPlay);
  EXPECT_TRUE(o.boxes.empty());
  EXPECT_TRUE(o.objectsDeletedAtEnd) << "the quit runs the shutdown";
}

TEST(Program, ExitInTheLauncherEndsWithZeroBeforeAnyGameWindow) {
  Script script;
  script.launcher = [](HWND dialog, uint64_t now) { ClickTo(dialog, IDC_EXIT, now + 10 * kMs); };
  const Outcome o = RunProgram(script);
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_FALSE(o.gameWindowShown);
  // A normal exit from the launcher must leave standard error empty, not just return 0.
  EXPECT_TRUE(o.errors.empty()) << o.errors;
}

TEST(Program, AMissingBackgroundEndsStartUpWithOneAndSaysWhere) {
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("gorvix-empty-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  Script script;
  script.before = [&] { std::filesystem::current_path(empty); };
  script.launcher = PressEnter;
  const Outcome o = RunProgram(script);
  std::filesystem::remove_all(empty);
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_FALSE(o.gameWindowShown);
  EXPECT_NE(o.errors.find((empty / "resource/background.bmp").string()), std::string::npos) << o.errors;
  EXPECT_TRUE(o.boxes.empty()) << "this failure shows no box";
}

TEST(Program, ARuntimeFileThatIsNoFileIsRefusedAtOnceAndSaidSo) {
  for (const std::string name : {"background.bmp", "hit.wav", "point.wav", "missile.wav"}) {
    for (NotAFile kind : kNotFiles) {
      SCOPED_TRACE(name + " is " + NameOf(kind));
      std::string where;
      const Outcome o = RunWithResource(name, [&](const std::string& path) {
        where = path;
        ASSERT_TRUE(MakeNotAFile(path, kind));
      });
      EXPECT_EQ(o.errors.find("waited for a writer"), std::string::npos) << "start-up waited on the FIFO";
      if (name == "background.bmp") {
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_FALSE(o.gameWindowShown);
        EXPECT_EQ(o.errors,
                  "gorvix: " + where + ": needs an 800 \u00d7 600 BMP with 256 colours; this one is not a file\n");
      } else {
        EXPECT_EQ(o.exitCode, 0) << o.errors;
        EXPECT_GT(o.ticksAlive, 0);
        EXPECT_EQ(o.errors, "gorvix: " + where + " could not be loaded (it is not a file); its effect stays silent\n");
      }
    }
  }
}

TEST(Program, ARuntimeFileThatCannotBeOpenedIsRefusedWithTheSystemsReason) {
  // Root opens a file of no permissions all the same.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  for (const std::string name : {"background.bmp", "hit.wav"}) {
    SCOPED_TRACE(name);
    std::string where;
    const Outcome o = RunWithResource(name, [&](const std::string& path) {
      where = path;
      std::filesystem::permissions(path, std::filesystem::perms::none);
    });
    const std::string said = "gorvix: " + where +
                             (name == "background.bmp" ? " cannot be opened: access denied\n"
                                                       : " could not be loaded (it cannot be opened: access denied); "
                                                         "its effect stays silent\n");
    EXPECT_EQ(o.errors, said);
    EXPECT_EQ(o.exitCode, name == "background.bmp" ? 1 : 0);
  }
}

TEST(Program, ABackgroundTheGameCannotDrawEndsStartUpWithALineThatSaysWhy) {
  const auto bmp = [](int width, int height, int bitCount, uint32_t headerSize = 40, uint32_t colorsUsed = 0,
                      bool topDown = false) {
    BmpShape shape;
    shape.width = width;
    shape.height = height;
    shape.bitCount = bitCount;
    shape.headerSize = headerSize;
    shape.colorsUsed = colorsUsed;
    shape.topDown = topDown;
    if (bitCount <= 8) shape.colors.assign(colorsUsed ? colorsUsed : 1u << bitCount, 0x336699);
    return BuildBmpFile(shape);
  };
  std::vector<uint8_t> compressed = bmp(800, 600, 8);
  compressed[30] = BI_RLE8;
  const std::vector<uint8_t> good = bmp(800, 600, 8);
  const auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + length); };
  const auto padded = [&](size_t extra) {
    std::vector<uint8_t> file = good;
    file.resize(file.size() + extra, 0);
    return file;
  };
  // The pixel rows where the file header says they begin, a gap before them or not.
  const auto rowsAt = [&](uint32_t offset) {
    std::vector<uint8_t> file(good.begin(), good.begin() + 1078);
    file.resize(std::max<size_t>(offset, 1078), 0);
    file.insert(file.end(), good.begin() + 1078, good.end());
    for (int i = 0; i < 4; ++i) file[10 + i] = static_cast<uint8_t>(offset >> (8 * i));
    return file;
  };
  std::vector<uint8_t> farShort = rowsAt(2048);
  farShort.pop_back();
  // Rows said to begin almost 4 GiB on: with the rows' length added the offset passes
  // what 32 bits hold, and must not come round to a place inside the file.
  std::vector<uint8_t> rowsPastFourGiB = good;
  for (int i = 0; i < 4; ++i) rowsPastFourGiB[10 + i] = static_cast<uint8_t>(0xFFFF0000u >> (8 * i));
  std::vector<uint8_t> noPlanes = good;
  noPlanes[26] = 0;
  // The old form's header: 800 and 600 in 16 bits, one plane, 8 bits, then three-byte colours.
  std::vector<uint8_t> core(good.begin(), good.begin() + 14);
  core.insert(core.end(), {12, 0, 0, 0, 0x20, 0x03, 0x58, 0x02, 1, 0, 8, 0});
  core.resize(core.size() + 768 + 800 * 600, 0x40);
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    const char* problem;        // null: the game starts
    uint64_t sparseLength = 0;  // the file made this long with a hole after its bytes
  } cases[] = {
      {"8-bit, 800 x 600", good, nullptr},
      {"stored top row first", bmp(800, 600, 8, 40, 0, true), nullptr},
      {"256 colours said outright", bmp(800, 600, 8, 40, 256), nullptr},
      {"24-bit", bmp(800, 600, 24), "this one is 24-bit"},
      {"1-bit", bmp(800, 600, 1), "this one is 1-bit"},
      {"4-bit", bmp(800, 600, 4), "this one is 4-bit"},
      {"smaller", bmp(640, 480, 8), "this one is 640 \u00d7 480"},
      {"larger", bmp(1024, 768, 8), "this one is 1024 \u00d7 768"},
      {"a row short", bmp(800, 599, 8), "this one is 800 \u00d7 599"},
      {"a 124-byte header", bmp(800, 600, 8, 124), "this one has a 124-byte header, not 40"},
      {"a 12-byte header", core, "this one has a 12-byte header, not 40"},
      {"16 colours", bmp(800, 600, 8, 40, 16), "this one has 16 colours"},
      {"run-length compressed", compressed, "this one is compressed"},
      {"not a BMP",
       {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0, 0, 0, 0, 0},
       "this one is not a BMP file"},
      {"empty", {}, "this one is empty"},
      {"cut inside its header", cut(30), "this one is cut short"},
      // The rows of an 800 x 600 picture of 8 bits are 480 000 bytes, from byte 1078 on.
      {"cut after its headers", cut(54), "this one is cut short"},
      {"cut inside its colours", cut(1000), "this one is cut short"},
      {"cut a byte before its rows", cut(1077), "this one is cut short"},
      {"cut where its rows begin", cut(1078), "this one is cut short"},
      {"cut in its 49th row", cut(50000), "this one is cut short"},
      {"cut in its 374th row", cut(300000), "this one is cut short"},
      {"a byte short of its last row", cut(good.size() - 1), "this one is cut short"},
      {"with its rows 2 KiB on, whole", rowsAt(2048), nullptr},
      {"with its rows 2 KiB on, a byte short", farShort, "this one is cut short"},
      {"with its rows almost 4 GiB on", rowsPastFourGiB, "this one is cut short"},
      {"with its rows inside its colours", rowsAt(1000), "this one has its pixels inside its headers or colours"},
      {"of no planes", noPlanes, "this one has 0 planes, not 1"},
      {"padded with two bytes", padded(2), nullptr},
      {"padded with 64 KiB", padded(65536), nullptr},
      {"a byte larger still", padded(65537), "this one is larger than such a BMP can be"},
      {"1 GiB", good, "this one is larger than such a BMP can be", uint64_t{1} << 30},
      {"3 GiB, beyond the file calls' reach", good, "this one is larger than such a BMP can be", uint64_t{3} << 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string where;
    const Outcome o = RunWithResource("background.bmp", [&](const std::string& path) {
      where = path;
      WriteFile(path, c.file);
      if (c.sparseLength) std::filesystem::resize_file(path, c.sparseLength);
    });
    if (!c.problem) {
      EXPECT_EQ(o.exitCode, 0) << o.errors;
      EXPECT_GT(o.ticksAlive, 0);
      continue;
    }
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_FALSE(o.gameWindowShown);
    EXPECT_EQ(o.errors, "gorvix: " + where + ": needs an 800 \u00d7 600 BMP with 256 colours; " + c.problem + "\n");
  }
}

TEST(Program, AFirstDriverWithoutTheModeShowsItsBoxAndEndsWithOne) {
  Script script;
  script.launcher = [](HWND dialog, uint64_t now) {
    // The dialog has listed the drivers: the first one's 800 x 600 x 8 becomes 16 bits.
    for (DisplayMode* mode = gDisplayDrivers->modes; mode; mode = mode->next)
      if (mode->width == 800 && mode->height == 600 && mode->bitsPerPixel == 8) mode->bitsPerPixel = 16;
    // The changed list is in place before Enter is even queued, so the program looks for its 8-bit
    // mode and no longer finds it.
    PressEnter(dialog, now);
  };
  const Outcome o = RunProgram(script);
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_FALSE(o.gameWindowShown) << "the window never becomes visible";
  // An assertion, because the next check reads the first box and must not do so on an empty list.
  ASSERT_EQ(o.boxes.size(), 1u);
  EXPECT_EQ(o.boxes[0],
            "DISPLAY MODE ERROR|Couldn't initialize display mode. Your display device doesn't support chosen "
            "resolution.|0");
  EXPECT_NE(o.errors.find("800 x 600 x 8"), std::string::npos) << o.errors;
}

TEST(Program, NoAudioDeviceWithSoundOnShowsItsBoxAndEndsWithOne) {
  Script script;
  script.before = [] { HeadlessSetAudioAvailable(false); };
  script.launcher = PressEnter;
  const Outcome o = RunProgram(script);
  EXPECT_EQ(o.exitCode, 1);
  ASSERT_EQ(o.boxes.size(), 1u);
  EXPECT_EQ(o.boxes[0].substr(0, o.boxes[0].find('|')), "SOUND DEVICE ERROR");
  EXPECT_NE(o.boxes[0].find("Couldn't initialize sound device. Try again with sound disabled."), std::string::npos);
  // The game had taken the screen: it gives it back first, so that the box is seen.
  EXPECT_EQ(o.boxes[0].find("over the full screen"), std::string::npos) << o.boxes[0];
  EXPECT_NE(o.errors.find("sound device"), std::string::npos) << o.errors;
}

TEST(Program, WithSoundOffTheGameRunsWithoutADevice) {
  Script script;
  script.before = [] { HeadlessSetAudioAvailable(false); };
  script.launcher = [](HWND dialog, uint64_t now) {
    PressTo(dialog, kD, now + 10 * kMs, HOST_MOD_ALT);  // "&Disable Sound"
    // Enter comes 20 ms after Alt+D, so the setting has changed before the launcher closes.
    PressTo(dialog, kEnter, now + 30 * kMs);
  };
  script.game = PlayAMomentThenQuit;
  const Outcome o = RunProgram(script);
  EXPECT_EQ(o.exitCode, 0) << o.errors;
  EXPECT_GT(o.ticksAlive, 0);
  EXPECT_FALSE(o.soundDeviceInPlay);
  EXPECT_TRUE(o.boxes.empty());
}

// A quit request (the terminal's Ctrl+C, kill, the session's end) ends the program
// through its shutdown with status 0, wherever it is.
TEST(Program, AQuitSignalEndsTheProgramThroughItsShutdownFromEveryState) {
  enum class State { Launcher, Intro, Play, TimeBonusCount };
  const struct {
    const char* name;
    State state;
    int signal;
  } cases[] = {
      {"SIGTERM in the launcher", State::Launcher, SIGTERM},
      {"SIGINT in the launcher", State::Launcher, SIGINT},
      {"SIGHUP in the launcher", State::Launcher, SIGHUP},
      {"SIGTERM at the intro", State::Intro, SIGTERM},
      {"SIGTERM in play", State::Play, SIGTERM},
      {"SIGINT in play", State::Play, SIGINT},
      {"SIGHUP in play", State::Play, SIGHUP},
      {"SIGTERM while the bonus counts", State::TimeBonusCount, SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Script script;
    script.signal = c.signal;
    bool launcherUp = false, gameUp = false;
    script.launcher = [&](HWND dialog, uint64_t now) {
      launcherUp = true;
      if (c.state != State::Launcher) PressEnter(dialog, now);
    };
    script.game = [&](HWND window, uint64_t now) {
      gameUp = true;
      if (c.state == State::Play || c.state == State::TimeBonusCount) PressTo(window, kF1, now + 50 * kMs);
      if (c.state == State::TimeBonusCount) PressTo(window, kF7, now + 300 * kMs);
    };
    script.requestWhen = [&] {
      switch (c.state) {
        case State::Launcher: return launcherUp;
        case State::Intro: return gameUp;
        case State::Play: return gGameStarted && gPlayer && !gPlayer->IsDead() && gLevelClock->Elapsed() > 0.2f;
        case State::TimeBonusCount: return gLevel == 2 && gPlayer && gPlayer->Points() >= 5;
      }
      return false;
    };
    const Outcome o = RunProgram(script);
    EXPECT_EQ(o.exitCode, 0) << o.errors;
    EXPECT_TRUE(o.objectsDeletedAtEnd) << "the quit runs the shutdown";
    EXPECT_EQ(o.gameWindowShown, c.state != State::Launcher);
    EXPECT_TRUE(o.boxes.empty());
    if (c.state == State::TimeBonusCount) {
      EXPECT_LT(o.lastPoints, 20) << "the count ran on after the quit";
    }
  }
}

// A quit while the time bonus is counted, or in the pause that shows the final points,
// ends that wait at once; keys pressed before it are still handled, and the program
// ends through its shutdown.
TEST(Program, AQuitWhileTheBonusCountsEndsItsWaitsAtOnce) {
  const struct {
    const char* name;
    int signal;         // 0: the desktop's close of the game window
    bool inFinalPause;  // else while the points are counted
    bool f7Before;      // F7 pressed during the count, before the quit
  } cases[] = {
      {"SIGTERM while counting", SIGTERM, false, false},
      {"SIGTERM in the final pause", SIGTERM, true, false},
      {"the desktop's close while counting", 0, false, false},
      {"the desktop's close in the final pause", 0, true, false},
      {"SIGTERM after an F7 pressed while counting", SIGTERM, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Script script;
    script.signal = c.signal;
    script.launcher = PressEnter;
    HWND gameWindow = nullptr;
    script.game = [&](HWND window, uint64_t now) {
      gameWindow = window;
      PressTo(window, kF1, now + 50 * kMs);
      PressTo(window, kF7, now + 300 * kMs);  // a bonus of about 199: 4 s of counting
    };
    uint64_t countingSince = 0, finalSince = 0;
    script.requestWhen = [&] {
      if (gLevel != 2 || !gPlayer) return false;
      const uint64_t now = HostClockCount();
      if (!countingSince) {
        countingSince = now;
        if (c.f7Before) PressTo(gameWindow, kF7, now + 100 * kMs);
      }
      if (!finalSince && gPlayer->Points() >= 199) finalSince = now;
      if (c.inFinalPause) return finalSince && now > finalSince + 500 * kMs;
      return now > countingSince + 500 * kMs;
    };
    const Outcome o = RunProgram(script);
    EXPECT_EQ(o.exitCode, 0) << o.errors;
    EXPECT_TRUE(o.objectsDeletedAtEnd) << "the quit runs the shutdown";
    EXPECT_TRUE(o.boxes.empty());
    ASSERT_GT(o.secondsAtRequest, 0) << "the count was never reached";
    EXPECT_LT(o.secondsAtEnd - o.secondsAtRequest, 0.5) << "a wait of the count ran on after the quit";
    if (!c.inFinalPause) {
      EXPECT_LT(o.lastPoints, 100) << "the count ran on after the quit";
    }
    EXPECT_EQ(o.highestLevel, c.f7Before ? 3 : 2) << "the F7 pressed before the quit is handled after the count";
  }
}

TEST(Program, ALauncherThatCannotBeShownIsAFailedStartUp) {
  Script script;
  // No dialog ever appears, so the hook finds no launcher and the script needs no functions for
  // later steps.
  script.before = [] { HeadlessSetWindowsAvailable(false); };
  const Outcome o = RunProgram(script);
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_FALSE(o.gameWindowShown);
  EXPECT_TRUE(o.boxes.empty()) << "no display-mode box for a launcher that never showed";
  // 0x80004005 is E_FAIL, the general failure code.
  EXPECT_EQ(o.errors, "gorvix: start-up failed: the launcher dialog cannot be shown (HRESULT 0x80004005)\n");
}

TEST(Program, TheDesktopsCloseEndsTheLauncherAsExitAndEscapeDoesNot) {
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "close" : "Escape");
    Script script;
    script.launcher = [&](HWND dialog, uint64_t now) {
      if (close) {
        HostEvent e;
        e.type = HOST_EVENT_CLOSE;
        e.window = WindowHost(dialog);
        HeadlessQueueEvent(e, now + 10 * kMs);
      } else {
        PressTo(dialog, kEscape, now + 10 * kMs);
        // Proves that the launcher outlived the Escape 90 ms earlier: had it closed, this Enter
        // would start nothing and no game window would appear.
        PressTo(dialog, kEnter, now + 100 * kMs);
      }
    };
    // Escape at the intro, without F1 first, is enough to quit with status 0.
    script.game = [](HWND window, uint64_t now) { PressTo(window, kEscape, now + 50 * kMs); };
    const Outcome o = RunProgram(script);
    EXPECT_EQ(o.exitCode, 0) << o.errors;
    EXPECT_EQ(o.gameWindowShown, !close) << "Escape is ignored: the launcher stays for Enter";
  }
}

// SDL's virtual game controller: its controls set at moments of the clock, and SDL's
// events handed on as the SDL host hands them, to the window that is active.
class VirtualPad {
 public:
  void Attach() {
    SdlGamepadStart();
    pad_ = AttachVirtualPad();
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
  }
  // Pressed at a moment and let go a while later.
  void Press(uint64_t at, SDL_GameControllerButton button, double seconds = 0.05) {
    Button(at, button, true);
    Button(at + static_cast<uint64_t>(seconds * kHeadlessClockFrequency), button, false);
  }
  void Button(uint64_t at, SDL_GameControllerButton button, bool down) {
    steps_.push_back({at, [this, button, down] { SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0); }});
  }
  void Axis(uint64_t at, SDL_GameControllerAxis axis, int value) {
    steps_.push_back({at, [this, axis, value] { SDL_JoystickSetVirtualAxis(pad_, axis, static_cast<Sint16>(value)); }});
  }
  void Detach(uint64_t at) {
    steps_.push_back({at, [this] {
                        SDL_JoystickClose(pad_);
                        SDL_JoystickDetachVirtual(0);
                      }});
  }
  // At each pump: what is due, each change read by SDL before the next (a wait may
  // have passed over several), then SDL's events.
  void Pump() {
    for (Step& step : steps_)
      if (!step.done && HostClockCount() >= step.at) {
        step.done = true;
        step.act();
        Read();
      }
    Read();
  }

 private:
  static void Read() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) SdlGamepadEvent(event, WindowHost(GetActiveWindow()));
  }
  struct Step {
    uint64_t at;
    std::function<void()> act;
    bool done = false;
  };
  SDL_Joystick* pad_ = nullptr;
  std::vector<Step> steps_;
};

// A game controller plays as the keyboard: plugged in while the program runs, its d-pad
// and left stick walk the dragon, A launches a missile, Start starts the game, and a
// short press of Back does nothing.
TEST(Program, AGamepadPluggedInWhilePlayingWalksTheDragonAndLaunchesAMissile) {
  VirtualPad pad;
  Script script;
  script.launcher = PressEnter;
  script.game = [&](HWND window, uint64_t now) {
    pad.Attach();
    const auto at = [now](double seconds) { return now + static_cast<uint64_t>(seconds * kHeadlessClockFrequency); };
    pad.Press(at(0.1), SDL_CONTROLLER_BUTTON_START);
    pad.Press(at(0.3), SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0.3);
    pad.Press(at(0.8), SDL_CONTROLLER_BUTTON_A, 0.1);
    pad.Press(at(0.9), SDL_CONTROLLER_BUTTON_BACK);
    // Pulled out with the stick held left.
    pad.Axis(at(1.0), SDL_CONTROLLER_AXIS_LEFTX, -32000);
    pad.Detach(at(1.3));
    PressTo(window, kEscape, at(2.2));
  };
  script.inGame = [&](HWND, double) { pad.Pump(); };
  const Outcome o = RunProgram(script);
  EXPECT_EQ(o.exitCode, 0) << o.errors;
  EXPECT_GT(o.ticksAlive, 0) << "Start began no game";
  EXPECT_GT(o.rightmostX - o.leftmostX, 40) << "the d-pad did not walk the dragon right";
  EXPECT_LT(o.lastX, o.rightmostX - 30) << "the stick did not walk it back left";
  EXPECT_GT(o.lastX, o.rightmostX - 150) << "the pad pulled out still holds the stick left";
  EXPECT_TRUE(o.missileFlew) << "A launched no missile";
}

// With a gamepad alone, and no key pressed at all, from the launcher to play and out:
// A on PLAY (or, once the stick has gone down to the sound switch and the d-pad has
// turned sound off, Start) presses PLAY, Start begins a game, a short press of Back
// does nothing and Back held for a second quits.
TEST(Program, AGamepadAloneTakesThePlayerFromTheLauncherToPlayAndOut) {
  for (const bool soundOff : {false, true}) {
    SCOPED_TRACE(soundOff ? "sound off, then Start" : "A on PLAY");
    VirtualPad pad;
    constexpr double kHeldFrom = 1.2;  // seconds after the game window showed
    Script script;
    script.before = [&] { pad.Attach(); };
    script.launcher = [&](HWND, uint64_t now) {
      if (!soundOff) {
        pad.Press(now + 100 * kMs, SDL_CONTROLLER_BUTTON_A);
        return;
      }
      // Down past EXIT and the name to "Enable Sound", and right to "Disable Sound".
      for (int step = 1; step <= 3; ++step) {
        pad.Axis(now + step * 100 * kMs, SDL_CONTROLLER_AXIS_LEFTY, 32000);
        pad.Axis(now + (step * 100 + 50) * kMs, SDL_CONTROLLER_AXIS_LEFTY, 0);
      }
      pad.Press(now + 400 * kMs, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
      pad.Press(now + 500 * kMs, SDL_CONTROLLER_BUTTON_START);
    };
    script.game = [&](HWND, uint64_t now) {
      pad.Press(now + 100 * kMs, SDL_CONTROLLER_BUTTON_START);
      pad.Press(now + 400 * kMs, SDL_CONTROLLER_BUTTON_BACK, 0.5);
      pad.Button(now + static_cast<uint64_t>(kHeldFrom * kHeadlessClockFrequency), SDL_CONTROLLER_BUTTON_BACK, true);
    };
    script.eachPump = [&] { pad.Pump(); };
    const Outcome o = RunProgram(script);
    EXPECT_EQ(o.exitCode, 0) << o.errors;
    EXPECT_TRUE(o.introShown) << "the launcher's PLAY was not pressed";
    EXPECT_EQ(o.soundDeviceInPlay, !soundOff) << "the sound switch";
    EXPECT_GT(o.ticksAlive, 0) << "Start began no game";
    EXPECT_TRUE(o.objectsDeletedAtEnd) << "the program did not end as ESC ends it";
    const double heldFrom = o.secondsAtGame + kHeldFrom;
    EXPECT_GE(o.secondsAtEnd, heldFrom + 1.0) << "the quit came before Back was held a second";
    EXPECT_LT(o.secondsAtEnd, heldFrom + 1.5) << "Back held did not quit";
  }
}

TEST(Program, ANameInAnyLatinScriptReachesTheGameInTheCodePage) {
  Script script;
  // Three letters that Latin-1 has, then "œ", which Windows-1252 adds, and "ő", which neither has.
  script.launcher = NameAndPlay("Zo\u00eb \u00c5ngstr\u00f6m\u0153\u0151");
  script.game = PlayAMomentThenQuit;
  const Outcome o = RunProgram(script);
  EXPECT_EQ(o.exitCode, 0) << o.errors;
  // One byte for each character, so "ë" is 0xEB here, not the two bytes it had when typed. A hex
  // escape runs on over any hex digit behind it, so a letter from a to f must not directly follow
  // one in this text.
  EXPECT_EQ(o.nameInPlay, "Zo\xEB \xC5ngstr\xF6m\x9C?") << "a character the code page lacks is a '?'";
}
