// The dialog template reader on arbitrary bytes.
#include <cstdint>

#include "platform/user/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DialogTemplate t;
  // Items are walked only after a successful read; the lookup's result is dropped, since running
  // it is the test.
  if (ReadDialogTemplate(data, size, t))
    for (const DialogItemTemplate& item : t.items)
      if (item.windowClass.isOrdinal) PredefinedControlClass(item.windowClass.ordinal);
  return 0;
}
