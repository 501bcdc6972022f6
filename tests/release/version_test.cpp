// The version is defined once, by the CMake project; what the launcher shows and what
// the release notes say must agree with it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <windows.h>

#include "gorvix_version.h"
#include "resources/resource.h"

namespace {
std::string Text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What follows the first place a file has the text before, up to the text after, or
// what says it is not there.
std::string Between(const std::string& path, const std::string& before, char after) {
  const std::string text = Text(path);
  if (text.empty()) return "(no file " + path + ")";
  const size_t start = text.find(before);
  if (start == std::string::npos) return "(no " + before + " in " + path + ")";
  const size_t from = start + before.size();
  return text.substr(from, text.find(after, from) - from);
}
}  // namespace

// The launcher's own text names the major and minor version, as "Gorvix v1.1" for 1.1.0.
// (The Windows program's version resource, made of the three numbers, is checked
// under Wine: tests/windows/resources_test.py.)
TEST(Version, AgreesWithTheLaunchersText) {
  char text[64] = {};
  ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), IDS_VERSION, text, sizeof text), 0);
  const std::string version = GORVIX_VERSION;
  EXPECT_EQ(std::string(text), "Gorvix v" + version.substr(0, version.rfind('.')));
}

TEST(Version, IsTheNewestReleaseOfTheNotes) {
  const std::string source = GORVIX_SOURCE_DIR;
  // Each is that file's newest entry: the first heading, the first release.
  EXPECT_EQ(Between(source + "/CHANGELOG.md", "\n## ", ' '), GORVIX_VERSION) << "CHANGELOG.md";
  EXPECT_EQ(Between(source + "/packaging/org.gorvix.gorvix.metainfo.xml.in", "<release version=\"", '"'),
            GORVIX_VERSION)
      << "the AppStream releases";
}

TEST(Version, IsTheManualPagesSource) {
  // The heading's date, then the source the page is of.
  const std::string heading = Between(std::string(GORVIX_BINARY_DIR) + "/packaging/gorvix.6", ".TH GORVIX 6 ", '\n');
  EXPECT_NE(heading.find(" \"Gorvix " GORVIX_VERSION "\" "), std::string::npos) << heading;
}
