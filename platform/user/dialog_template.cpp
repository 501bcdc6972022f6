// Reading a compiled dialog template. Every read is checked against the end of the
// data, so a damaged template gives no dialog rather than a read past the resource.
#include "platform/kernel/code_page.h"
#include "platform/user/dialog_template.h"

namespace {
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Word(WORD& value) {
    if (size_ - at_ < 2) return false;
    value = static_cast<WORD>(data_[at_] | (data_[at_ + 1] << 8));
    at_ += 2;
    return true;
  }
  bool Dword(DWORD& value) {
    WORD low, high;
    if (size_ - at_ < 4 || !Word(low) || !Word(high)) return false;
    value = low | (static_cast<DWORD>(high) << 16);
    return true;
  }
  bool Short(short& value) {
    WORD word;
    if (!Word(word)) return false;
    value = static_cast<short>(word);
    return true;
  }
  bool Byte() {
    if (size_ - at_ < 1) return false;
    ++at_;
    return true;
  }
  // A NUL-terminated UTF-16 text.
  bool Text(std::string& text) {
    text.clear();
    for (WORD unit; Word(unit);) {
      if (unit == 0) return true;
      text += AnsiFromCodePoint(unit);
    }
    return false;
  }
  // 0x0000 for nothing, 0xFFFF and an ordinal, or a text.
  bool Name(DialogTemplateName& name) {
    name = {};
    WORD first;
    if (size_ - at_ < 2) return false;
    const size_t start = at_;
    Word(first);
    if (first == 0) return true;
    if (first == 0xFFFF) {
      name.isOrdinal = true;
      return Word(name.ordinal);
    }
    at_ = start;
    return Text(name.text);
  }
  bool Skip(size_t bytes) {
    if (size_ - at_ < bytes) return false;
    at_ += bytes;
    return true;
  }
  // Control records start on a 4-byte boundary of the template.
  bool AlignToDword() { return Skip((4 - at_ % 4) % 4); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

bool ReadHeader(Reader& in, DialogTemplate& t, WORD& count) {
  WORD version, signature;
  Reader probe = in;
  if (!probe.Word(version) || !probe.Word(signature)) return false;
  t.extended = version == 1 && signature == 0xFFFF;
  if (t.extended) {
    DWORD helpId;
    in = probe;
    if (!in.Dword(helpId) || !in.Dword(t.exStyle) || !in.Dword(t.style)) return false;
  } else if (!in.Dword(t.style) || !in.Dword(t.exStyle)) {
    return false;
  }
  if (!in.Word(count) || !in.Short(t.x) || !in.Short(t.y) || !in.Short(t.cx) || !in.Short(t.cy)) return false;
  if (!in.Name(t.menu) || !in.Name(t.windowClass) || !in.Text(t.title)) return false;
  t.hasFont = (t.style & DS_SETFONT) != 0;
  if (t.hasFont) {
    if (!in.Word(t.pointSize)) return false;
    // The extended header adds weight, italic and character set, which one built-in font ignores.
    WORD weight;
    if (t.extended && (!in.Word(weight) || !in.Byte() || !in.Byte())) return false;
    if (!in.Text(t.typeface)) return false;
  }
  return true;
}

bool ReadItem(Reader& in, bool extended, DialogItemTemplate& item) {
  if (!in.AlignToDword()) return false;
  if (extended) {
    DWORD helpId, id;
    if (!in.Dword(helpId) || !in.Dword(item.exStyle) || !in.Dword(item.style)) return false;
    if (!in.Short(item.x) || !in.Short(item.y) || !in.Short(item.cx) || !in.Short(item.cy) || !in.Dword(id))
      return false;
    item.id = static_cast<int>(id);
  } else {
    short id;
    if (!in.Dword(item.style) || !in.Dword(item.exStyle)) return false;
    if (!in.Short(item.x) || !in.Short(item.y) || !in.Short(item.cx) || !in.Short(item.cy) || !in.Short(id))
      return false;
    item.id = id;  // 16-bit ids: 0xFFFF is IDC_STATIC
  }
  if (!in.Name(item.windowClass) || !in.Name(item.text)) return false;
  // Creation data for the control's WM_CREATE; no built-in control takes any, so it is skipped.
  WORD extra;
  return in.Word(extra) && in.Skip(extra);
}
}  // namespace

bool ReadDialogTemplate(const uint8_t* data, size_t size, DialogTemplate& out) {
  out = {};
  if (!data) return false;
  Reader in(data, size);
  DialogTemplate t;
  WORD count = 0;
  if (!ReadHeader(in, t, count)) return false;
  // One control at a time: a count larger than the data holds fails at the data's end.
  for (WORD i = 0; i < count; ++i) {
    DialogItemTemplate item;
    if (!ReadItem(in, t.extended, item)) return false;
    t.items.push_back(std::move(item));
  }
  out = std::move(t);
  return true;
}

const char* PredefinedControlClass(WORD ordinal) {
  switch (ordinal) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
  }
}
