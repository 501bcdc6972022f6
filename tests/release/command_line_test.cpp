// The Linux program's options: the usage and the version on standard output with status
// 0, anything else the usage on standard error with status 2, and nothing at all starts
// the game.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gorvix_version.h"
#include "platform/entry/command_line.h"

namespace {
// One run's result: the returned status and the full text written to each of the two streams.
struct Answer {
  int status;
  std::string out, err;
};

// Rewinding first flushes pending output and moves back to the start, so the text just written can
// be read. The file is closed here, so a caller must not use it again.
std::string Read(std::FILE* file) {
  std::string text;
  std::rewind(file);
  // The int keeps EOF distinct from a 0xFF byte.
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// The default argument is evaluated on each call, so each run gets its own temporary file. A
// stream passed in is closed by Read before this returns.
Answer Ask(std::vector<const char*> arguments, std::FILE* out = std::tmpfile()) {
  // The program name takes slot 0, so an empty list gives a count of 1. No null pointer follows
  // the last argument, so the count alone marks the end.
  arguments.insert(arguments.begin(), "gorvix");
  std::FILE* err = std::tmpfile();
  const int status = AnswerCommandLine(static_cast<int>(arguments.size()), arguments.data(), out, err);
  return {status, Read(out), Read(err)};
}

// Searching backwards from position 0 can match only at the very start.
bool IsUsage(const std::string& text) { return text.rfind("Usage: gorvix", 0) == 0; }
}  // namespace

TEST(CommandLine, NoArgumentsStartTheGame) {
  const Answer answer = Ask({});
  // -1 is no exit status; it sets "start the game" apart from 0, 1 and 2.
  EXPECT_EQ(answer.status, -1);
  EXPECT_EQ(answer.out + answer.err, "");
}

TEST(CommandLine, HelpPrintsTheUsageOnStandardOutput) {
  for (const char* option : {"--help", "-h"}) {
    const Answer answer = Ask({option});
    EXPECT_EQ(answer.status, 0) << option;
    EXPECT_TRUE(IsUsage(answer.out)) << option;
    EXPECT_EQ(answer.err, "") << option;
  }
  const std::string usage = Ask({"--help"}).out;
  // What it is, its keys and where its settings live.
  for (const char* part :
       {"arcade game", "F7", "Alt+Enter", "Back, held 1 s", "~/.config/gorvix/window.conf", "--version"})
    EXPECT_NE(usage.find(part), std::string::npos) << part;
}

TEST(CommandLine, VersionPrintsTheNameAndVersion) {
  const Answer answer = Ask({"--version"});
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.out, "gorvix " GORVIX_VERSION "\n");
  EXPECT_EQ(answer.err, "");
}

TEST(CommandLine, AnythingElseIsTheUsageOnStandardErrorAndStatus2) {
  // The second field is the argument the message must name: for "--help extra" it is "extra", so a
  // valid first option does not hide a bad second one.
  const struct {
    std::vector<const char*> arguments;
    const char* named;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"-v"}, "-v"},
      {{"play"}, "play"},
      {{""}, ""},
      {{"--help", "extra"}, "extra"},
      {{"--version", "--help"}, "--help"},
      {{"--HELP"}, "--HELP"},
      {{"--version="}, "--version="},
  };
  for (const auto& c : cases) {
    const Answer answer = Ask(c.arguments);
    SCOPED_TRACE(c.named);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    const std::string line = std::string("gorvix: unexpected argument: ") + c.named + "\n\n";
    // Stops here on a mismatch, since substr below throws if the text is shorter than the line.
    ASSERT_EQ(answer.err.substr(0, line.size()), line);
    EXPECT_TRUE(IsUsage(answer.err.substr(line.size())));
  }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenSaysWhyWithStatus1) {
  for (const char* option : {"--help", "--version"}) {
    // Writes to this device fail with ENOSPC once the buffer is flushed, so status 1 needs the
    // flush to happen before AnswerCommandLine returns.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    const Answer answer = Ask({option}, full);
    SCOPED_TRACE(option);
    EXPECT_EQ(answer.status, 1);
    const std::string what = std::string(option) == "--help" ? "usage" : "version";
    EXPECT_EQ(answer.err, "gorvix: cannot write the " + what + ": " + std::strerror(ENOSPC) + "\n");
  }
}

// Control bytes come out as visible text, so byte 0x1B becomes the four characters \x1B and cannot
// retitle the terminal. Of 100000 letters, 80 are kept, then an ellipsis and the full size.
TEST(CommandLine, AnUnexpectedArgumentIsEchoedEscapedAndShort) {
  const std::string longest(100000, 'a');
  const struct {
    const char* argument;
    std::string named;
  } cases[] = {
      {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
      {longest.c_str(), std::string(80, 'a') + "\u2026 (100000 bytes)"},
  };
  for (const auto& c : cases) {
    const Answer answer = Ask({c.argument});
    SCOPED_TRACE(c.named);
    EXPECT_EQ(answer.status, 2);
    const std::string line = "gorvix: unexpected argument: " + c.named + "\n\n";
    EXPECT_EQ(answer.err.substr(0, line.size()), line);
    EXPECT_TRUE(IsUsage(answer.err.substr(line.size())));
  }
}
