// The window system as the game window and the dialogs use it: the message queue,
// keys as virtual-key messages, painting, closing, focus, the mouse, icons and boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/host/headless/headless.h"
#include "platform/user/icon.h"
#include "platform/user/window_object.h"
#include "resources/resource.h"
#include "tests/support/allocation_count.h"

namespace {
// One message as a window procedure got it. Messages sent straight to the procedure, such as
// WM_CREATE, show up here but not in what Drain returns, which holds only messages taken from the
// queue.
struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// Shared by every window whose procedure is RecordingProc, and it grows until cleared: SetUp
// empties it once the window is up, and a test empties it again just before the step it wants to
// look at.
std::vector<Seen> gSeen;

// Records before the default handling, because DefWindowProcA can send further messages from
// inside the call; this way the list stays in order of arrival.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  gSeen.push_back({hwnd, message, wParam, lParam});
  // The 7 is a recognisable exit code that the closing test looks for in WM_QUIT. Destroying any
  // window of these classes posts a quit, so extra windows and children leave one in the queue
  // too.
  if (message == WM_DESTROY) PostQuitMessage(7);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Answers the hit test as a window the mouse passes through, so that a click lands on what lies
// beneath. The hit test itself is not recorded; the rest goes the usual way.
LRESULT CALLBACK TransparentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCHITTEST) return HTTRANSPARENT;
  return RecordingProc(hwnd, message, wParam, lParam);
}

// The result is not looked at: SetUp runs for each test, and once a name is taken a further
// registration gives 0 while the first one goes on serving.
void Register(const char* name, WNDPROC proc) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClassExA(&wc);
}

// Builds a key event with no window set; Queue fills that in, or the test does so itself when it
// needs a time for the event.
HostEvent Key(HostEventType type, uint8_t dik, uint16_t mods = 0, bool repeat = false) {
  HostEvent e;
  e.type = type;
  e.dik = dik;
  e.mods = mods;
  e.repeat = repeat;
  return e;
}

class WindowTest : public ::testing::Test {
 protected:
  // The names are registered in capitals and the window is created as "TestClass", so each test
  // also leans on class lookup ignoring case. The messages of creation and showing are drained and
  // forgotten, so a test starts from an empty record.
  void SetUp() override {
    Register("TESTCLASS", RecordingProc);
    Register("TESTCHILD", RecordingProc);
    Register("TESTFRAME", TransparentProc);
    window = CreateWindowExA(WS_EX_TOPMOST, "TestClass", "Gorvix", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);
    Drain();
    gSeen.clear();
  }
  // The window goes first, since its WM_DESTROY posts a quit. Only then is the queue cleared: a
  // WM_QUIT left behind would stop the next test's first Drain early.
  void TearDown() override {
    DestroyWindow(window);
    WindowSystemClearQueue();
    HeadlessClearEvents();
  }
  // Takes every message but paints, dispatching each.
  std::vector<MSG> Drain() {
    std::vector<MSG> taken;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Nothing here paints, and a window keeps asking for WM_PAINT until it is validated; without
      // this call the loop would not end.
      if (msg.message == WM_PAINT) {
        ValidateRect(msg.hwnd, nullptr);
        continue;
      }
      taken.push_back(msg);
      // WM_QUIT belongs to no window, so it is not dispatched. It is kept as the last entry, which
      // is why tests look for it at the back.
      if (msg.message == WM_QUIT) break;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    return taken;
  }
  // Takes the event by value so that it can be addressed to the fixture's window without changing
  // the caller's copy; a test can queue the same event twice.
  void Queue(HostEvent e) {
    e.window = WindowHost(window);
    HeadlessQueueEvent(e);
  }
  HWND window = nullptr;
};
}  // namespace

TEST_F(WindowTest, PopupBecomesAHiddenBorderlessHostWindowUntilShown) {
  HWND hidden = CreateWindowExA(WS_EX_TOPMOST, "TESTCLASS", "Gorvix", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                nullptr, nullptr);
  const HeadlessWindowState* state = HeadlessWindow(WindowHost(hidden));
  ASSERT_NE(state, nullptr);
  EXPECT_FALSE(state->visible);
  EXPECT_EQ(state->desc.width, 800);
  EXPECT_EQ(state->desc.height, 600);
  EXPECT_TRUE(state->desc.topmost);
  EXPECT_TRUE(state->desc.borderless);
  EXPECT_EQ(state->title, "Gorvix");
  ShowWindow(hidden, SW_SHOWDEFAULT);
  EXPECT_TRUE(HeadlessWindow(WindowHost(hidden))->visible);
  DestroyWindow(hidden);
}

TEST_F(WindowTest, CreationSendsCreateAndUnknownClassesFail) {
  gSeen.clear();
  HWND other = CreateWindowExA(0, "TESTCLASS", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // No Drain is needed: creation calls the procedure directly. The window is not shown, so nothing
  // follows WM_CREATE in the record.
  ASSERT_FALSE(gSeen.empty());
  EXPECT_EQ(gSeen.back().message, static_cast<UINT>(WM_CREATE));
  DestroyWindow(other);
  EXPECT_EQ(CreateWindowExA(0, "NOSUCHCLASS", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  WNDCLASSEXA again = {};
  again.cbSize = sizeof again;
  again.lpfnWndProc = RecordingProc;
  again.lpszClassName = "testclass";
  EXPECT_EQ(RegisterClassExA(&again), 0) << "a class name is registered once, whatever its case";
  // Extra bytes in a class or its windows are not offered: such a class is refused.
  WNDCLASSEXA extra = again;
  extra.lpszClassName = "EXTRACLASS";
  testing::internal::CaptureStderr();
  // Each field is set alone and put back to 0, so that each refusal is due to that one field.
  for (const int which : {0, 1}) {
    (which ? extra.cbWndExtra : extra.cbClsExtra) = 4;
    EXPECT_EQ(RegisterClassExA(&extra), 0);
    (which ? extra.cbWndExtra : extra.cbClsExtra) = 0;
  }
  // Two refusals but a single line: the notice is not repeated for the second.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "unsupported: extra bytes of a window class\n");
  EXPECT_EQ(CreateWindowExA(0, "EXTRACLASS", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, PaintComesWhileTheWindowStaysUnpaintedAndTheQueueIsEmpty) {
  InvalidateRect(window, nullptr, FALSE);
  MSG msg;
  // PM_REMOVE does not use up a paint: it is made afresh from the window's state at each look, so
  // the same message comes three times until ValidateRect ends it.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(msg.hwnd, window);
  }
  PostMessageA(window, WM_USER, 1, 2);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER)) << "queued messages come before paints";
  ValidateRect(window, nullptr);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// A game loop looks for messages on every pass: finding none, or a window to paint,
// asks for no memory.
TEST_F(WindowTest, LookingForMessagesAllocatesNothing) {
  HWND other = CreateWindowExA(0, "TestClass", "Other", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  HWND child = CreateWindowExA(0, "TestChild", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, other, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  Drain();
  ValidateRect(other, nullptr);
  ValidateRect(child, nullptr);
  MSG msg;
  // Counted only after Drain, whose vector itself takes memory.
  const size_t before = AllocationCount();
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  InvalidateRect(child, nullptr, FALSE);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  EXPECT_EQ(msg.hwnd, child);
  EXPECT_EQ(AllocationCount(), before);
  // The child goes with its parent, so it needs no call of its own.
  DestroyWindow(other);
}

// WM_PAINT comes for a shown window that needs painting, and, when the program names a
// window, for that one only, whichever needs painting first.
TEST_F(WindowTest, PaintComesForShownWindowsAndForTheWindowNamed) {
  HWND hidden = CreateWindowExA(0, "TestClass", "Hidden", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  HWND later = CreateWindowExA(0, "TestClass", "Later", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  Drain();
  MSG msg;
  InvalidateRect(hidden, nullptr, FALSE);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "a hidden window is not painted";
  InvalidateRect(window, nullptr, FALSE);
  InvalidateRect(later, nullptr, FALSE);
  ASSERT_TRUE(PeekMessageA(&msg, later, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  EXPECT_EQ(msg.hwnd, later);
  // The paint of the later window was taken but that window was not validated, so both still need
  // painting here and the answer shows the order between them.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, window) << "the oldest window first";
  DestroyWindow(hidden);
  DestroyWindow(later);
}

TEST_F(WindowTest, KeysArriveAsVirtualKeyMessages) {
  struct Case {
    HostEvent event;
    UINT message;
    WPARAM vk;
    bool repeatBit;
  };
  // The codes are keyboard scan codes, with 0x80 added for the extended keys: 0x4D is the 6 of the
  // number pad, 0xCD the right arrow. F10, and a key held with Alt, come as system keys.
  const Case cases[] = {
      {Key(HOST_EVENT_KEY_DOWN, 0x01), WM_KEYDOWN, VK_ESCAPE, false},
      {Key(HOST_EVENT_KEY_DOWN, 0x58), WM_KEYDOWN, VK_F12, false},
      {Key(HOST_EVENT_KEY_DOWN, 0x3B), WM_KEYDOWN, VK_F1, false},
      {Key(HOST_EVENT_KEY_DOWN, 0x41, 0, true), WM_KEYDOWN, VK_F7, true},
      {Key(HOST_EVENT_KEY_DOWN, 0xCD), WM_KEYDOWN, VK_RIGHT, false},
      {Key(HOST_EVENT_KEY_DOWN, 0x4D), WM_KEYDOWN, VK_NUMPAD6, false},
      {Key(HOST_EVENT_KEY_DOWN, 0x44), WM_SYSKEYDOWN, VK_F10, false},
      {Key(HOST_EVENT_KEY_DOWN, 0x3B, HOST_MOD_ALT), WM_SYSKEYDOWN, VK_F1, false},
      {Key(HOST_EVENT_KEY_UP, 0x3B), WM_KEYUP, VK_F1, true},
  };
  for (const Case& c : cases) {
    Queue(c.event);
    const std::vector<MSG> taken = Drain();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, c.message);
    EXPECT_EQ(taken[0].wParam, c.vk);
    EXPECT_EQ(taken[0].hwnd, window);
    // Bit 30 tells whether the key was down before the message: clear on a first press, set on a
    // repeat and on a release.
    EXPECT_EQ((taken[0].lParam >> 30) & 1, c.repeatBit ? 1 : 0);
  }
}

TEST_F(WindowTest, QuitComesAfterTheMessagesQueuedBeforeIt) {
  PostMessageA(window, WM_USER, 0, 0);
  Queue(Key(HOST_EVENT_KEY_DOWN, 0x3B));
  // Moves the key from the host into the message queue before the quit is posted, so that it
  // counts as queued earlier.
  HostPumpEvents();
  PostQuitMessage(0);
  const std::vector<MSG> taken = Drain();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(taken[1].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(taken[2].message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(taken[2].wParam, 0u);
}

TEST_F(WindowTest, ClosingFromTheDesktopDestroysTheWindow) {
  // Kept now because the window is gone after Drain, while the headless host can still be asked
  // about the handle.
  const HostWindow host = WindowHost(window);
  HostEvent close;
  close.type = HOST_EVENT_CLOSE;
  Queue(close);
  const std::vector<MSG> taken = Drain();
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(taken.back().message, static_cast<UINT>(WM_QUIT));
  // The whole chain has run: the close became WM_CLOSE, the default handling destroyed the window,
  // and WM_DESTROY posted the quit with 7.
  EXPECT_EQ(taken.back().wParam, 7u);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(HeadlessWindow(host)->exists);
}

TEST_F(WindowTest, AltF4ClosesLikeTheSystemMenu) {
  // 0x3E is F4. The window closes only because Drain dispatches the key and RecordingProc passes
  // it on to DefWindowProcA.
  Queue(Key(HOST_EVENT_KEY_DOWN, 0x3E, HOST_MOD_ALT));
  Drain();
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, FocusLeavesAndReturnsWithTheDesktop) {
  EXPECT_EQ(GetFocus(), window);
  EXPECT_EQ(GetActiveWindow(), window);
  HeadlessSetFocus(WindowHost(window), false);
  Drain();
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  Queue(Key(HOST_EVENT_KEY_DOWN, 0x3B));
  EXPECT_TRUE(Drain().empty()) << "keys reach no window while the program is in the background";
  HeadlessSetFocus(WindowHost(window), true);
  Drain();
  EXPECT_EQ(GetFocus(), window);
}

TEST_F(WindowTest, SleepTakesInEventsWithoutDispatchingThem) {
  // Queued while the window still has the focus, so the key is kept although the focus leaves
  // before the sleep reads it.
  Queue(Key(HOST_EVENT_KEY_DOWN, 0x41));
  HeadlessSetFocus(WindowHost(window), false);
  gSeen.clear();
  Sleep(20);
  EXPECT_TRUE(gSeen.empty());
  EXPECT_EQ(HeadlessPendingEvents(), 0u);
  const std::vector<MSG> taken = Drain();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].wParam, static_cast<WPARAM>(VK_F7));
}

TEST_F(WindowTest, ASleepEndsOnceTheProgramIsAskedToCloseOrToEndAndItsKeysWait) {
  const struct {
    const char* what;
    HostEventType type;  // HOST_EVENT_KEY_DOWN: a key alone, which does not end it
    uint64_t atMs;       // when the request comes, into the sleep
    uint64_t sleptMs;    // how long the sleep lasts then
    UINT last;           // the message taken last afterwards
  } cases[] = {
      {"a quit request", HOST_EVENT_QUIT, 700, 700, WM_QUIT},
      {"the desktop's close", HOST_EVENT_CLOSE, 700, 700, WM_CLOSE},
      {"a request already waiting", HOST_EVENT_QUIT, 0, 0, WM_QUIT},
      {"a key alone", HOST_EVENT_KEY_DOWN, 700, 2000, WM_KEYDOWN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    constexpr uint64_t kMs = kHeadlessClockFrequency / 1000;
    // Keys come before the request: they are taken after the sleep, in their order.
    HostEvent f7 = Key(HOST_EVENT_KEY_DOWN, 0x41);
    f7.window = WindowHost(window);
    HeadlessQueueEvent(f7, start.QuadPart + 100 * kMs);
    HostEvent request = c.type == HOST_EVENT_KEY_DOWN ? Key(HOST_EVENT_KEY_DOWN, 0x01) : HostEvent{};
    request.type = c.type;
    request.window = WindowHost(window);
    // At time 0 the request is pumped in before the sleep, which then ends at once, ahead of the
    // F7 due at 100 ms. That is why the check for a leading key below is skipped for this case.
    if (c.atMs == 0) {
      HeadlessQueueEvent(request);
      HostPumpEvents();
    } else {
      HeadlessQueueEvent(request, start.QuadPart + c.atMs * kMs);
    }
    Sleep(2000);
    QueryPerformanceCounter(&end);
    // Within the slice of the sleep in which it came.
    EXPECT_GE(static_cast<uint64_t>(end.QuadPart - start.QuadPart), c.sleptMs * kMs);
    // Up to 10 ms late is allowed: a request at 700 ms must end the sleep between 700 and 710 ms,
    // and a key alone lets it run from 2000 to 2010 ms.
    EXPECT_LE(static_cast<uint64_t>(end.QuadPart - start.QuadPart), (c.sleptMs + 10) * kMs);
    // The messages are taken but not dispatched, so WM_CLOSE does not destroy the window and it
    // serves the next case too.
    MSG msg;
    std::vector<UINT> taken;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_PAINT) taken.push_back(msg.message);
    ASSERT_FALSE(taken.empty());
    if (c.atMs > 0) {
      EXPECT_EQ(taken.front(), static_cast<UINT>(WM_KEYDOWN)) << "the key before the request";
    }
    EXPECT_EQ(taken.back(), c.last);
    WindowSystemClearQueue();
    // Drops events not yet due as well: after the case that ends at once, its F7 is still to come
    // and would otherwise turn up in the next case.
    HeadlessClearEvents();
  }
}

TEST_F(WindowTest, MouseGoesToTheChildUnderItUnlessThatChildLetsItThrough) {
  HWND frame = CreateWindowExA(0, "TESTFRAME", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, window,
                               reinterpret_cast<HMENU>(1), nullptr, nullptr);
  HWND button = CreateWindowExA(0, "TESTCHILD", "OK", WS_CHILD | WS_VISIBLE, 100, 50, 80, 20, window,
                                reinterpret_cast<HMENU>(2), nullptr, nullptr);
  HostEvent click;
  click.type = HOST_EVENT_MOUSE_DOWN;
  click.button = 1;
  // The point (110, 55) lies in both children. The frame lets it through, and the button, which
  // starts at (100, 50), gets it in its own coordinates as (10, 5).
  click.x = 110;
  click.y = 55;
  Queue(click);
  std::vector<MSG> taken = Drain();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].hwnd, button);
  EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(LOWORD(taken[0].lParam), 10);
  EXPECT_EQ(HIWORD(taken[0].lParam), 5);
  EnableWindow(button, FALSE);
  Queue(click);
  EXPECT_TRUE(Drain().empty()) << "a disabled control takes no clicks";
  // At (5, 55) only the frame is under the mouse, so the click falls through to the parent. Over
  // the disabled button, by contrast, the parent got nothing.
  click.x = 5;
  Queue(click);
  taken = Drain();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].hwnd, window);
  DestroyWindow(frame);
  DestroyWindow(button);
}

TEST_F(WindowTest, WindowTextGoesThroughTheWindowProcedure) {
  // Eight bytes hold seven characters and the closing null, so "Gorvix game" is cut after the
  // space.
  char buffer[8];
  SetWindowTextA(window, "Gorvix game");
  EXPECT_EQ(GetWindowTextA(window, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "Gorvix ");
  EXPECT_EQ(HeadlessWindow(WindowHost(window))->title, "Gorvix game");
  EXPECT_EQ(GetWindowTextA(nullptr, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(WindowTest, TheProgramIconDecodesAtWindowSize) {
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_GORVIX));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width, 32);
  EXPECT_EQ(icon->height, 32);
  // Loading the same icon again gives the same handle, not a second copy.
  EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_GORVIX)), icon);
  EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999)), nullptr);
  // Some of the head is opaque and the corners are transparent.
  EXPECT_EQ(icon->argb[0] >> 24, 0u);
  // Pixels are stored row by row, 32 to a row, so this is column 16 of row 16; the top byte is the
  // alpha.
  EXPECT_EQ(icon->argb[16 * 32 + 16] >> 24, 0xFFu);
}

TEST_F(WindowTest, IconImagesThatLieAboutTheirSizeAreRefused) {
  // A 32 x 32 icon of 4 bits: 40 bytes of header, 16 colours of 4 bytes, 32 rows of 16 bytes of
  // pixels and 32 rows of 4 bytes of mask, 744 in all.
  std::vector<uint8_t> image(40 + 16 * 4 + 32 * 16 + 32 * 4, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, 32);
  // An icon's header counts the rows of picture and mask together, so 64 stands for 32 rows; the
  // 63 tried below cannot be halved.
  put32(8, 64);
  image[12] = 1;
  image[14] = 4;
  HICON__ icon;
  EXPECT_TRUE(DecodeIconImage(image.data(), image.size(), icon));
  EXPECT_FALSE(DecodeIconImage(image.data(), image.size() - 1, icon));
  put32(8, 63);
  EXPECT_FALSE(DecodeIconImage(image.data(), image.size(), icon));
  put32(8, 64);
  // Over a million pixels wide, with data for only 32: the size must be checked against the bytes
  // given.
  put32(4, 1 << 20);
  EXPECT_FALSE(DecodeIconImage(image.data(), image.size(), icon));
}

TEST_F(WindowTest, CursorHiddenBySetCursorNull) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  SetCursor(nullptr);
  EXPECT_FALSE(HeadlessCursorVisible());
  // SetCursor returns the cursor it replaces, which is null while the cursor is hidden.
  EXPECT_EQ(SetCursor(arrow), nullptr);
  EXPECT_TRUE(HeadlessCursorVisible());
}

TEST_F(WindowTest, MessageBoxGoesToTheHostOverItsOwner) {
  // The host's list may already hold boxes from earlier tests, so the new ones are found by
  // counting on from here.
  const size_t before = HeadlessMessageBoxes().size();
  EXPECT_EQ(MessageBoxA(window, "Couldn't initialize sound device.", "SOUND DEVICE ERROR", MB_OK), IDOK);
  MessageBoxA(nullptr, "text", "caption", MB_OK);
  const auto& boxes = HeadlessMessageBoxes();
  ASSERT_EQ(boxes.size(), before + 2);
  EXPECT_EQ(boxes[before].owner, WindowHost(window));
  EXPECT_EQ(boxes[before].caption, "SOUND DEVICE ERROR");
  EXPECT_EQ(boxes[before + 1].owner, 0u);
}
