// The version is defined once, by the CMake project; what the launcher shows and what
// the release notes say must agree with it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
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

// The first match of a pattern's group in a file, or what says nothing matched.
std::string First(const std::string& path, const char* pattern) {
  std::smatch match;
  const std::string text = Text(path);
  if (text.empty()) return "(no file " + path + ")";
  return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : "(nothing matches in " + path + ")";
}
}  // namespace

TEST(Version, IsMadeOfItsThreeNumbers) {
  EXPECT_EQ(GORVIX_VERSION, std::to_string(GORVIX_VERSION_MAJOR) + "." + std::to_string(GORVIX_VERSION_MINOR) + "." +
                                std::to_string(GORVIX_VERSION_PATCH));
}

// The launcher's own text names the major and minor version, as "Gorvix v1.1".
TEST(Version, AgreesWithTheLaunchersText) {
  char text[64] = {};
  ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), IDS_VERSION, text, sizeof text), 0);
  EXPECT_EQ(std::string(text),
            "Gorvix v" + std::to_string(GORVIX_VERSION_MAJOR) + "." + std::to_string(GORVIX_VERSION_MINOR));
}

TEST(Version, IsTheNewestReleaseOfTheNotes) {
  const std::string source = GORVIX_SOURCE_DIR;
  // Each is that file's newest entry: the first heading, the first release.
  EXPECT_EQ(First(source + "/CHANGELOG.md", R"(\n## ([^ \n]+))"), GORVIX_VERSION) << "CHANGELOG.md";
  EXPECT_EQ(First(source + "/packaging/org.gorvix.gorvix.metainfo.xml.in", R"(<release version="([^"]+)\")"),
            GORVIX_VERSION)
      << "the AppStream releases";
}

TEST(Version, IsTheManualPagesSource) {
  EXPECT_EQ(First(std::string(GORVIX_BINARY_DIR) + "/packaging/gorvix.6", R"(\.TH GORVIX 6 \S+ "Gorvix ([^"]+)\")"),
            GORVIX_VERSION);
}
