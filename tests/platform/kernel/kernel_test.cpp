/*
 * Checks small Win32 calls by their exact results: text formatting and length, the performance
 * counter, debug output and module handles. The timing test resets the headless host and then
 * expects Sleep to move the counter by exactly the time asked for. The debug output tests capture
 * standard error around the calls, since the text written there is the only result to compare.
 */
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "platform/host/headless/headless.h"

TEST(WsprintfA, FormatsTheConversionsTheGameUses) {
  struct Case {
    std::string expected;
    std::string actual;
  };
  char buffer[1100];
  // Each case keeps its own copy of the text as a std::string, because the one buffer is
  // overwritten by the next call.
  std::vector<Case> cases;
  wsprintfA(buffer, "Resolution: %dx%dx%d", 800, 600, 8);
  cases.push_back({"Resolution: 800x600x8", buffer});
  wsprintfA(buffer, "[%5d|%-4d|%05u|%x|%X]", -42, 7, 12u, 255u, 255u);
  cases.push_back({"[  -42|7   |00012|ff|FF]", buffer});
  wsprintfA(buffer, "%s and %c %% %ld", "text", 'z', 123456L);
  cases.push_back({"text and z % 123456", buffer});
  // A precision gives a number's fewest digits and a string's most characters.
  wsprintfA(buffer, "[%.3d|%6.4u|%.2s]", 7, 42u, "abc");
  cases.push_back({"[007|  0042|ab]", buffer});
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(WsprintfA, WritesAtMost1024Characters) {
  std::string longText(2000, 'a');
  // Has room for all 2000 characters, so a missing limit would show up as a wrong length and not
  // as a write past the end.
  char buffer[2100];
  EXPECT_EQ(wsprintfA(buffer, "%s", longText.c_str()), 1024);
  EXPECT_EQ(std::string(buffer).size(), 1024u);
}

TEST(Kernel, LstrlenAcceptsNull) {
  EXPECT_EQ(lstrlenA(nullptr), 0);
  EXPECT_EQ(lstrlenA("Gorvix"), 6);
}

TEST(Kernel, CounterAndSleepShareTheHostClock) {
  HeadlessReset();
  LARGE_INTEGER frequency, before, after;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 10'000'000);
  QueryPerformanceCounter(&before);
  Sleep(20);
  QueryPerformanceCounter(&after);
  // At 10,000,000 counts a second, 20 ms are 200,000 counts. The match is exact, so nothing but
  // the sleep may move the clock between the two readings.
  EXPECT_EQ(after.QuadPart - before.QuadPart, 200'000);
}

TEST(Kernel, DebugOutputGoesToStandardError) {
  testing::internal::CaptureStderr();
  OutputDebugStringA("handle is null\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "handle is null\n");
}

TEST(Kernel, RepeatedDebugOutputIsWrittenOnceThenCounted) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < 4; ++i) OutputDebugStringA("ddcopybitmap failed\n");
  OutputDebugStringA("handle is null\n");
  // The same text again, but no longer straight after itself: it is written out in full, since
  // only an unbroken run is counted.
  OutputDebugStringA("ddcopybitmap failed\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ddcopybitmap failed\n(the line before repeated 3 more times)\nhandle is null\nddcopybitmap failed\n");
}

TEST(Kernel, ModuleHandleIsTheExecutableOnly) {
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
  EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
}
