// The compiled dialog template (DLGTEMPLATE, or DLGTEMPLATEEX) as the resource
// compiler writes it: the dialog's own header, then one record per control in order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

// A template field that is either empty, a 16-bit ordinal or a text.
struct DialogTemplateName {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::string text;  // in the code page 1252; characters beyond it read as '?'
  bool IsEmpty() const { return !isOrdinal && text.empty(); }
};

struct DialogItemTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  int id = 0;
  DialogTemplateName windowClass;  // an ordinal names one of the predefined classes
  DialogTemplateName text;         // an ordinal names a resource (an icon, for a static)
};

struct DialogTemplate {
  bool extended = false;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DialogTemplateName menu;
  DialogTemplateName windowClass;
  std::string title;
  bool hasFont = false;
  WORD pointSize = 0;
  std::string typeface;
  std::vector<DialogItemTemplate> items;
};

// Reads a whole template; false, with nothing read, for any field or record that does
// not fit inside the data.
bool ReadDialogTemplate(const uint8_t* data, size_t size, DialogTemplate& out);

// The class name of a predefined control ordinal (0x80 Button to 0x85 ComboBox), or null.
const char* PredefinedControlClass(WORD ordinal);
