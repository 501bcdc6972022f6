// The committed pictures and sounds are exactly what tools/make-assets makes from
// their sources. The check needs the art tools; it runs when they are installed in the
// versions that made the committed files (tools/art/toolchain.txt), since another
// rasteriser or font version may shade an edge pixel differently.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "asset_bytes.h"

namespace {
std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return text;
  char buffer[512];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  return text;
}

bool Installed(const char* tool) { return Output(std::string("command -v ") + tool + " 2>/dev/null").size() > 0; }

// A fresh folder under /tmp, removed with everything in it however the test ends.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    char pattern[] = "/tmp/gorvix-assets-XXXXXX";
    if (mkdtemp(pattern)) path = pattern;
  }
  ~TempFolder() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
};
}  // namespace

TEST(Generated, CommittedAssetsAreWhatTheSourcesMake) {
  for (const char* tool : {"python3", "rsvg-convert", "convert"})
    if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string makeAssets = SourcePath("tools/make-assets");
  const std::vector<uint8_t> committed = ReadBytes(SourcePath("tools/art/toolchain.txt"));
  const std::string installed = Output(makeAssets + " --toolchain");
  if (installed != std::string(committed.begin(), committed.end()))
    GTEST_SKIP() << "the art tools installed differ from those that made the committed files:\n" << installed;

  const TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  const std::filesystem::path& out = folder.path;
  ASSERT_EQ(std::system((makeAssets + " " + out.string() + " >/dev/null").c_str()), 0);

  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = std::filesystem::relative(entry.path(), out).string();
    EXPECT_TRUE(ReadBytes(entry.path().string()) == ReadBytes(SourcePath(relative)))
        << relative << " differs from what the sources make: run make assets";
    ++files;
  }
  // 27 bitmaps, the game's icon, Explorer's icon and the nine icon theme sizes, the
  // background, three sounds, the contact sheet and the toolchain record.
  EXPECT_EQ(files, 44);
}
