// Registering the predefined control classes.
#include "platform/user/control_classes.h"

void RegisterControlClasses() {
  // The initialiser of a static local runs once, so later calls register nothing.
  static const bool registered = [] {
    const struct {
      const char* name;
      WNDPROC proc;
    } classes[] = {
        {"Button", ButtonWindowProc},
        {"Edit", EditWindowProc},
        {"ComboBox", ComboBoxWindowProc},
        {"Static", StaticWindowProc},
    };
    for (const auto& c : classes) {
      // Zeroed first, so the fields not set below stay null: these classes bring no cursor, icon
      // or background brush of their own.
      WNDCLASSEXA wc = {};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = c.proc;
      wc.lpszClassName = c.name;
      RegisterClassExA(&wc);
    }
    return true;
  }();
  (void)registered;
}
