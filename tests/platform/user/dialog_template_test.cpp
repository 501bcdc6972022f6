// The dialog template reader: the launcher's template as the resource compiler wrote
// it, the extended form, and damaged templates that must give no dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/user/dialog_template.h"
#include "platform/kernel/resource_file.h"
#include "resources/resource.h"

namespace {
// Copies the launcher's dialog resource so that tests can cut or alter it freely. An empty result
// means the entry was not found; callers assert on that first, because a loop over the sizes of an
// empty template would pass without checking anything.
std::vector<uint8_t> LauncherTemplate() {
  const ResourceEntry* entry = FindResourceEntry(nullptr, MAKEINTRESOURCEA(IDD_LAUNCHER), RT_DIALOG);
  if (!entry) return {};
  return std::vector<uint8_t>(entry->data, entry->data + entry->size);
}

// Writes template fields the way the resource compiler lays them out.
struct Writer {
  std::vector<uint8_t> bytes;
  // Low byte first, so 0x1234 becomes 34 12. Bits above the low sixteen are dropped.
  void Word(unsigned v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  // The low half goes first, which together with Word makes 0xDEADBEEF come out as EF BE AD DE.
  void Dword(uint32_t v) {
    Word(v & 0xFFFF);
    Word(v >> 16);
  }
  // Each byte widens to a 16-bit unit and a zero unit ends the string, so "Title" takes 12 bytes.
  // The unsigned loop variable keeps bytes above 0x7F from being sign-extended.
  void Text(const std::string& s) {
    for (unsigned char c : s) Word(c);
    Word(0);
  }
  // A leading 0xFFFF stands where a string's first character would be and says that a number
  // follows.
  void Ordinal(unsigned id) {
    Word(0xFFFF);
    Word(id);
  }
  // Pads to a multiple of four counted from the start of the buffer, so header and controls must
  // be written into the same Writer.
  void Align() {
    while (bytes.size() % 4) bytes.push_back(0);
  }
};
}  // namespace

TEST(DialogTemplate, ReadsTheLauncherAsWritten) {
  const std::vector<uint8_t> data = LauncherTemplate();
  ASSERT_FALSE(data.empty());
  DialogTemplate t;
  ASSERT_TRUE(ReadDialogTemplate(data.data(), data.size(), t));
  EXPECT_FALSE(t.extended);
  EXPECT_EQ(t.style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT));
  EXPECT_EQ(t.title, "Gorvix");
  EXPECT_TRUE(t.hasFont);
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.typeface, "MS Sans Serif");
  EXPECT_EQ(t.x, 40);
  EXPECT_EQ(t.y, 40);
  EXPECT_EQ(t.cx, 232);
  EXPECT_EQ(t.cy, 195);
  EXPECT_TRUE(t.menu.IsEmpty());
  EXPECT_TRUE(t.windowClass.IsEmpty());

  // A null className marks the row whose class and text are both ordinals; the loop below picks
  // its checks by it.
  struct Expected {
    int id;
    const char* className;
    const char* text;
    short x, y, cx, cy;
    DWORD style;
  };
  const DWORD base = WS_CHILD | WS_VISIBLE;
  // Rows follow the order of the template and are matched by index. The id could not serve as a
  // key, since IDC_STATIC occurs four times.
  const Expected expected[] = {
      {IDC_PLAY, "Button", "PLAY", 170, 7, 55, 14, base | BS_DEFPUSHBUTTON | WS_TABSTOP},
      {IDC_EXIT, "Button", "EXIT", 170, 24, 55, 14, base | BS_PUSHBUTTON | WS_TABSTOP},
      {IDC_PLAYER_NAME, "Edit", "", 69, 52, 80, 14, base | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
      {IDC_DISPLAY_DRIVERS, "ComboBox", "", 39, 93, 179, 49,
       base | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_DISABLED},
      {IDC_ENABLE_SOUND, "Button", "&Enable Sound", 15, 143, 62, 9, base | BS_AUTORADIOBUTTON | WS_GROUP},
      {IDC_DISABLE_SOUND, "Button", "&Disable Sound", 15, 154, 62, 9, base | BS_AUTORADIOBUTTON},
      {IDC_SOUND_DEVICES, "ComboBox", "", 40, 167, 178, 49,
       base | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP},
      {IDC_STATIC, nullptr, nullptr, 7, 7, 20, 20, base | SS_ICON},
      {IDC_VERSION, "Static", "Version Number", 7, 26, 155, 16, base | SS_LEFT | WS_GROUP},
      {IDC_GAME_SETTINGS, "Button", "Game settings", 7, 42, 218, 35, base | BS_GROUPBOX | WS_GROUP},
      {IDC_STATIC, "Static", "Player1 Name:", 17, 55, 47, 8, base | SS_LEFT | WS_GROUP},
      {IDC_DISPLAY_FRAME, "Button", "Display drivers", 7, 82, 218, 44, base | BS_GROUPBOX | WS_GROUP},
      {IDC_STATIC, "Static", "Driver:", 14, 95, 22, 11, base | SS_LEFT | WS_GROUP},
      {IDC_RESOLUTION, "Static", "Resolution:", 14, 114, 204, 9, base | SS_LEFT | WS_GROUP},
      {IDC_SOUND_FRAME, "Button", "Sound devices", 7, 132, 218, 56, base | BS_GROUPBOX | WS_GROUP},
      {IDC_STATIC, "Static", "Driver:", 14, 170, 22, 11, base | SS_LEFT},
  };
  // This has to stop the test on a mismatch, because the loop uses an index into the items to read
  // the table as well.
  ASSERT_EQ(t.items.size(), std::size(expected));
  for (size_t i = 0; i < t.items.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(i));
    const DialogItemTemplate& item = t.items[i];
    const Expected& e = expected[i];
    EXPECT_EQ(item.id, e.id);
    EXPECT_EQ(item.style, e.style);
    EXPECT_EQ(item.x, e.x);
    EXPECT_EQ(item.y, e.y);
    EXPECT_EQ(item.cx, e.cx);
    EXPECT_EQ(item.cy, e.cy);
    if (e.className) {
      EXPECT_FALSE(item.windowClass.isOrdinal);
      EXPECT_EQ(item.windowClass.text, e.className);
      EXPECT_FALSE(item.text.isOrdinal);
      EXPECT_EQ(item.text.text, e.text);
    } else {
      // The ICON statement names the static class and the icon by ordinal.
      ASSERT_TRUE(item.windowClass.isOrdinal);
      EXPECT_STREQ(PredefinedControlClass(item.windowClass.ordinal), "Static");
      ASSERT_TRUE(item.text.isOrdinal);
      EXPECT_EQ(item.text.ordinal, IDI_GORVIX);
    }
  }
}

TEST(DialogTemplate, EveryCutOfTheLauncherIsRefused) {
  const std::vector<uint8_t> data = LauncherTemplate();
  ASSERT_FALSE(data.empty());
  // The last control ends with its two-byte creation-data count; anything shorter is damaged.
  for (size_t size = 0; size < data.size(); ++size) {
    // The copy holds nothing but the prefix, so a read past its end cannot quietly find the real
    // bytes that follow in the full template.
    std::vector<uint8_t> cut(data.begin(), data.begin() + size);
    DialogTemplate t;
    // A refused read must also clear what the caller passed in; the preset title shows whether it
    // does.
    t.title = "stale";
    EXPECT_FALSE(ReadDialogTemplate(cut.data(), cut.size(), t)) << "cut at " << size;
    EXPECT_TRUE(t.items.empty());
    EXPECT_TRUE(t.title.empty());
  }
}

TEST(DialogTemplate, DamagedFieldsAreRefused) {
  const std::vector<uint8_t> data = LauncherTemplate();
  ASSERT_GE(data.size(), 10u);
  // The control count (offset 8) claims more controls than the data holds.
  std::vector<uint8_t> moreControls = data;
  // The launcher has 16 controls, so 17 is one too many and the data runs out after the last real
  // one. The count is a little-endian word, and changing its low byte is enough.
  moreControls[8] = 17;
  DialogTemplate t;
  EXPECT_FALSE(ReadDialogTemplate(moreControls.data(), moreControls.size(), t));
  // A title whose terminating NUL is never found.
  Writer w;
  w.Dword(WS_POPUP);
  w.Dword(0);
  // With no controls, and no DS_SETFONT in the style, the title is the last field, so its missing
  // end is the only thing wrong with these 26 bytes.
  w.Word(0);
  for (int i = 0; i < 4; ++i) w.Word(10);
  w.Word(0);
  w.Word(0);
  w.Word('G');
  w.Word('o');
  EXPECT_FALSE(ReadDialogTemplate(w.bytes.data(), w.bytes.size(), t));
  EXPECT_FALSE(ReadDialogTemplate(nullptr, 0, t));
}

TEST(DialogTemplate, ReadsTheExtendedForm) {
  Writer w;
  // Version 1 followed by 0xFFFF stands where the plain form keeps its style, and marks the
  // template as extended.
  w.Word(1);
  w.Word(0xFFFF);
  w.Dword(0);                                   // help id
  w.Dword(WS_EX_TOPMOST);                       // extended style
  w.Dword(WS_POPUP | WS_CAPTION | DS_SETFONT);  // style
  w.Word(2);
  for (int v : {5, 6, 100, 50}) w.Word(v);
  w.Word(0);
  w.Text("MyDialogClass");
  w.Text("Title");
  // The font block is present because the style has DS_SETFONT. The extended form adds weight,
  // italic and character set between the point size and the typeface.
  w.Word(9);
  w.Word(400);
  w.bytes.push_back(0);
  w.bytes.push_back(1);
  w.Text("Tahoma");
  // An edit by ordinal with creation data, then a named class with an ordinal text.
  w.Align();
  w.Dword(0);
  w.Dword(WS_EX_CLIENTEDGE);
  w.Dword(WS_CHILD | WS_VISIBLE);
  for (int v : {1, 2, 30, 12}) w.Word(v);
  // Ids are 32 bits wide in this form. 70000 does not fit in sixteen, so a reader that took just
  // the low word would return 4464.
  w.Dword(70000);
  w.Ordinal(0x81);
  w.Text("name");
  // The count covers the four bytes of data after it; the reader must step over them to find the
  // second control.
  w.Word(4);
  w.Dword(0xDEADBEEF);
  // The first control ends at byte 132, already a multiple of four, so nothing is added here. A
  // change to the length of a string above could make the padding matter.
  w.Align();
  w.Dword(0);
  w.Dword(0);
  w.Dword(WS_CHILD | SS_ICON);
  for (int v : {3, 4, 20, 20}) w.Word(v);
  w.Dword(static_cast<uint32_t>(-1));
  w.Text("Static");
  w.Ordinal(111);
  w.Word(0);

  DialogTemplate t;
  ASSERT_TRUE(ReadDialogTemplate(w.bytes.data(), w.bytes.size(), t));
  EXPECT_TRUE(t.extended);
  EXPECT_EQ(t.exStyle, static_cast<DWORD>(WS_EX_TOPMOST));
  EXPECT_EQ(t.windowClass.text, "MyDialogClass");
  EXPECT_EQ(t.title, "Title");
  EXPECT_EQ(t.pointSize, 9);
  EXPECT_EQ(t.typeface, "Tahoma");
  ASSERT_EQ(t.items.size(), 2u);
  EXPECT_EQ(t.items[0].id, 70000);
  EXPECT_EQ(t.items[0].exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
  EXPECT_STREQ(PredefinedControlClass(t.items[0].windowClass.ordinal), "Edit");
  EXPECT_EQ(t.items[0].text.text, "name");
  EXPECT_EQ(t.items[1].id, -1);
  EXPECT_EQ(t.items[1].windowClass.text, "Static");
  EXPECT_TRUE(t.items[1].text.isOrdinal);
  EXPECT_EQ(t.items[1].text.ordinal, 111);
  // The predefined classes have ordinals 0x80 to 0x85, so this is the first number past them.
  EXPECT_EQ(PredefinedControlClass(0x86), nullptr);
}
