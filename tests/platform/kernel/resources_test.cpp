// The embedded resources, and the reader's refusal of damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <windows.h>

#include "platform/kernel/resource_file.h"
#include "resources/resource.h"

namespace {
// The buffer is filled with 'x' so that the end strlen finds is a terminator the call wrote
// itself, and the returned count must agree with it. The capacity passed on includes the
// terminator; the buffer has one byte more.
std::string LoadString(UINT id, int capacity = 256) {
  std::vector<char> buffer(capacity + 1, 'x');
  const int n = LoadStringA(GetModuleHandleA(nullptr), id, buffer.data(), capacity);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer.data())));
  return buffer.data();
}

// A copy the tests can damage while the embedded image stays as it is.
std::vector<uint8_t> EmbeddedCopy() {
  const EmbeddedImage image = EmbeddedResourceImage();
  return std::vector<uint8_t>(image.data, image.data + image.size);
}

// Copied byte by byte, as an offset into a byte vector need not be aligned for a 32-bit read. The
// caller sees to it that four bytes are there.
uint32_t Dword(const std::vector<uint8_t>& v, size_t at) {
  uint32_t value;
  std::memcpy(&value, v.data() + at, 4);
  return value;
}
void SetDword(std::vector<uint8_t>& v, size_t at, uint32_t value) { std::memcpy(v.data() + at, &value, 4); }

// Offsets of every entry's header in a well-formed image.
std::vector<size_t> EntryOffsets(const std::vector<uint8_t>& image) {
  std::vector<size_t> offsets;
  for (size_t at = 0; at + 8 <= image.size();) {
    offsets.push_back(at);
    // An entry starts with its data size and its header size. The step is the header plus the data
    // rounded up to four: a 32-byte header with 5 bytes of data takes 40. The sizes are used as
    // they stand, so this suits only an image that parses.
    at += Dword(image, at + 4) + ((Dword(image, at) + 3) & ~3u);
  }
  return offsets;
}

// The resources in force are shared by the whole program. TearDown runs even after a failed
// ASSERT, so an image put in place by one test does not reach the next.
class ResourceTest : public ::testing::Test {
 protected:
  void TearDown() override { RestoreEmbeddedResources(); }
};
}  // namespace

TEST_F(ResourceTest, StringTableHoldsTheFiveTexts) {
  EXPECT_EQ(LoadString(IDS_VERSION), "Gorvix v1.1");
  EXPECT_EQ(LoadString(IDS_DISPLAY_MODE_CAPTION), "DISPLAY MODE ERROR");
  EXPECT_EQ(LoadString(IDS_DISPLAY_MODE_TEXT),
            "Couldn't initialize display mode. Your display device doesn't support chosen resolution.");
  EXPECT_EQ(LoadString(IDS_SOUND_DEVICE_CAPTION), "SOUND DEVICE ERROR");
  EXPECT_EQ(LoadString(IDS_SOUND_DEVICE_TEXT), "Couldn't initialize sound device. Try again with sound disabled.");
}

TEST_F(ResourceTest, LoadStringKeepsToTheBufferCapacity) {
  // The capacity counts the terminator: 6 leaves room for five characters, and 1 for none.
  EXPECT_EQ(LoadString(IDS_VERSION, 6), "Gorvi");
  EXPECT_EQ(LoadString(IDS_VERSION, 1), "");
  EXPECT_EQ(LoadString(99), "");
}

TEST_F(ResourceTest, BitmapsAreFoundByIdAndNotByAFileName) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(IDB_MISSILE_RIGHT), RT_BITMAP);
  ASSERT_NE(found, nullptr);
  EXPECT_GT(SizeofResource(nullptr, found), 40u);
  // A bitmap resource starts at its BITMAPINFOHEADER, whose first field is its own size, 40,
  // without the file header a .bmp file has before it.
  const auto* header = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
  ASSERT_NE(header, nullptr);
  uint32_t biSize;
  std::memcpy(&biSize, header, 4);
  EXPECT_EQ(biSize, 40u);
  EXPECT_EQ(FindResourceA(nullptr, "resource/background.bmp", RT_BITMAP), nullptr);
  // The id exists as a bitmap, so this fails only because the type is part of the search.
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(IDB_MISSILE_RIGHT), RT_ICON), nullptr);
  EXPECT_NE(FindResourceA(nullptr, "#117", RT_BITMAP), nullptr);
}

// A name is an id (a number, or "#" and its digits) or a text without regard to case;
// a "#" with no digits, or digits and more, names no id, not even 0.
TEST(ResourceNameTest, MatchesAnIdByNumberOrByItsDigitsAndATextByItsLetters) {
  // An id of 0 is what a careless reading of "#" or "#x" would come to, so this resource shows
  // whether such names are really refused.
  const ResourceName zero{true, 0, {}};
  const ResourceName id117{true, 117, {}};
  const ResourceName text{false, 0, "BITMAP"};
  const struct {
    const ResourceName& resource;
    LPCSTR name;
    bool matches;
  } cases[] = {
      {id117, MAKEINTRESOURCEA(117), true},
      {id117, MAKEINTRESOURCEA(116), false},
      {id117, "#117", true},
      {id117, "#0117", true},
      {id117, "#117x", false},
      {id117, "#116", false},
      {zero, "#0", true},
      {zero, "#", false},
      {zero, "#x", false},
      {text, "bitmap", true},
      {text, "BITMAPS", false},
      {text, "BITMA", false},
      {text, "#0", false},
      {text, MAKEINTRESOURCEA(0), false},
      {id117, "117", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.resource.Matches(c.name), c.matches)
        << (IS_INTRESOURCE(c.name) ? "an id" : c.name) << " against " << (c.resource.isId ? "an id" : c.resource.text);
}

namespace {
// One entry of a compiled resource file: its header (type and name as ids) and its data,
// padded to four bytes as the compiler writes it.
void AppendEntry(std::vector<uint8_t>& file, uint16_t type, uint16_t id, const std::vector<uint8_t>& data) {
  const size_t at = file.size();
  // The resize fills with zeros, which serve as the padding and as the header fields not set
  // below. Data of 5 bytes takes 8, and empty data takes none.
  file.resize(at + 32 + ((data.size() + 3) & ~size_t{3}), 0);
  SetDword(file, at, static_cast<uint32_t>(data.size()));
  SetDword(file, at + 4, 32);
  // A low word of 0xFFFF says that an id follows in place of a name, in the high word: type 2 is
  // stored as FF FF 02 00.
  SetDword(file, at + 8, 0xFFFFu | (uint32_t{type} << 16));
  SetDword(file, at + 12, 0xFFFFu | (uint32_t{id} << 16));
  std::copy(data.begin(), data.end(), file.begin() + static_cast<ptrdiff_t>(at + 32));
}
}  // namespace

// Every entry's data is padded to four bytes, whatever its length, before the next begins.
TEST(ResourceFileTest, AnEntryOfAnyLengthIsFollowedByTheNextAfterItsPadding) {
  // Lengths 0 to 9 take in every remainder by four, with the exact multiples 0, 4 and 8.
  for (size_t length = 0; length <= 9; ++length) {
    std::vector<uint8_t> first(length);
    // No byte here is zero, so padding taken for data, or data for padding, would show in the
    // comparison.
    for (size_t i = 0; i < length; ++i) first[i] = static_cast<uint8_t>(0xA0 + i);
    std::vector<uint8_t> file;
    AppendEntry(file, 0, 0, {});
    AppendEntry(file, 2, 7, first);
    AppendEntry(file, 2, 8, {1, 2, 3, 4});
    std::vector<ResourceEntry> entries;
    ASSERT_TRUE(ParseResourceFile(file.data(), file.size(), entries)) << length;
    // Three entries were written, but the empty one that leads the file is not reported.
    ASSERT_EQ(entries.size(), 2u) << length;
    EXPECT_EQ(entries[0].name.id, 7) << length;
    EXPECT_EQ(std::vector<uint8_t>(entries[0].data, entries[0].data + entries[0].size), first) << length;
    EXPECT_EQ(entries[1].name.id, 8) << length;
    EXPECT_EQ(std::vector<uint8_t>(entries[1].data, entries[1].data + entries[1].size),
              (std::vector<uint8_t>{1, 2, 3, 4}))
        << length;
  }
}

TEST_F(ResourceTest, EmbeddedImageParses) {
  std::vector<ResourceEntry> entries;
  const std::vector<uint8_t> image = EmbeddedCopy();
  ASSERT_TRUE(ParseResourceFile(image.data(), image.size(), entries));
  EXPECT_GT(entries.size(), 30u);
}

TEST_F(ResourceTest, DamagedFilesAreRejectedWhole) {
  const std::vector<uint8_t> good = EmbeddedCopy();
  const std::vector<size_t> offsets = EntryOffsets(good);
  ASSERT_GT(offsets.size(), 3u);
  // The damage goes into the second entry, so the reader meets a good one first and must still
  // refuse the file as a whole.
  const size_t second = offsets[1];

  struct Damage {
    const char* what;
    std::vector<uint8_t> image;
  };
  std::vector<Damage> cases;
  // Keeps the second entry's data size but not its header size; the next case keeps both and two
  // bytes of what follows.
  cases.push_back({"cut inside a header's sizes", std::vector<uint8_t>(good.begin(), good.begin() + second + 4)});
  cases.push_back({"cut inside a header", std::vector<uint8_t>(good.begin(), good.begin() + second + 10)});
  // Padding is three bytes at most, so at least five of the eight cut off belong to the entry
  // itself.
  cases.push_back({"cut inside the data", std::vector<uint8_t>(good.begin(), good.begin() + offsets[2] - 8)});
  auto huge = good;
  SetDword(huge, second, 0x7FFFFFF0u);
  cases.push_back({"data size past the end", huge});
  auto header = good;
  SetDword(header, second + 4, static_cast<uint32_t>(good.size()) + 64);
  cases.push_back({"header size past the end", header});
  auto misaligned = good;
  SetDword(misaligned, second + 4, Dword(good, second + 4) + 2);
  cases.push_back({"header size not a multiple of four", misaligned});
  auto tiny = good;
  // Eight bytes hold the two sizes and nothing more, leaving no place for a type or a name.
  SetDword(tiny, second + 4, 8);
  cases.push_back({"header too small for its names", tiny});
  auto unterminated = good;
  // An entry whose type is a name that runs to the end of its header.
  for (size_t i = second + 8; i < second + Dword(good, second + 4); ++i) unterminated[i] = 'A';
  cases.push_back({"name without its terminator", unterminated});

  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.what);
    std::vector<ResourceEntry> entries;
    EXPECT_FALSE(ParseResourceFile(damage.image.data(), damage.image.size(), entries));
    EXPECT_TRUE(entries.empty());
    // A refused image does not leave the earlier one in force: the lookups below find nothing
    // until the embedded resources are restored.
    EXPECT_FALSE(SetExecutableResources(damage.image.data(), damage.image.size()));
    EXPECT_EQ(LoadString(IDS_VERSION), "");
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(IDB_MISSILE_RIGHT), RT_BITMAP), nullptr);
  }
  RestoreEmbeddedResources();
  EXPECT_EQ(LoadString(IDS_VERSION), "Gorvix v1.1");
}

// The file is well formed as far as its entries go, so it is accepted; the wrong length lies
// inside the string data and matters only when a string is loaded.
TEST_F(ResourceTest, AStringBlockShorterThanItsLengthsFindsNothing) {
  // A hand-made file: the empty leading entry, then string block 1 claiming a
  // 50-character first string in 8 bytes.
  std::vector<uint8_t> file(32, 0);
  SetDword(file, 4, 32);
  file[8] = file[9] = 0xFF;
  file[12] = file[13] = 0xFF;
  std::vector<uint8_t> entry(32, 0);
  SetDword(entry, 0, 8);
  SetDword(entry, 4, 32);
  entry[8] = entry[9] = 0xFF;
  entry[10] = 6;  // RT_STRING
  entry[12] = entry[13] = 0xFF;
  entry[14] = 1;  // block 1
  // A block holds sixteen strings, each a 16-bit length and then its characters, and block 1
  // begins at id 0. Here id 0 has length 0, and id 1 claims 50 characters, or 100 bytes, where
  // four are left.
  std::vector<uint8_t> data = {0, 0, 50, 0, 'G', 0, 'o', 0};
  file.insert(file.end(), entry.begin(), entry.end());
  file.insert(file.end(), data.begin(), data.end());
  ASSERT_TRUE(SetExecutableResources(file.data(), file.size()));
  EXPECT_EQ(LoadString(1), "");
  EXPECT_EQ(LoadString(0), "");
}
