// The SDL host's debugger output: a player never sees it on standard error; a developer
// who sets GORVIX_DEBUG_OUTPUT does. The host reads the setting once, so each case runs
// in a child process of its own.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "tests/support/child_process.h"

namespace {
std::string SaidWith(const char* setting) {
  const ChildRun run = RunInChild([setting] {
    if (setting) setenv("GORVIX_DEBUG_OUTPUT", setting, 1);
    else unsetenv("GORVIX_DEBUG_OUTPUT");
    testing::internal::CaptureStderr();
    OutputDebugStringA("ddcopybitmap failed\n");
    OutputDebugStringA("ddcopybitmap failed\n");
    OutputDebugStringA("handle is null\n");
    return testing::internal::GetCapturedStderr();
  });
  EXPECT_TRUE(run.EndedNormally());
  return run.bytes;
}
}  // namespace

TEST(SdlDebugOutput, GoesToStandardErrorOnlyWhenAskedFor) {
  EXPECT_EQ(SaidWith(nullptr), "");
  EXPECT_EQ(SaidWith(""), "");
  EXPECT_EQ(SaidWith("0"), "");
  EXPECT_EQ(SaidWith("1"), "ddcopybitmap failed\n(the line before repeated 1 more times)\nhandle is null\n");
}
