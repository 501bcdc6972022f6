// The dialog manager's parts: a dialog made from its template, its state, and the
// keyboard interface that runs inside its modal loop.
#pragma once
#include <functional>

#include <windows.h>

#include "platform/user/dialog_template.h"

struct DialogState {
  DLGPROC proc = nullptr;
  INT_PTR result = 0;
  bool ended = false;
  int defaultId = 0;          // the default push button's id, 0 for none
  HWND savedFocus = nullptr;  // the focus to give back when the dialog is active again
};

// The state of a dialog window, or null for any other window.
DialogState* DialogStateOf(HWND hwnd);

// Dialog units to pixels: a quarter of the font's average character width across, an
// eighth of its height down.
struct DialogBaseUnits {
  int x = 0;
  int y = 0;
};
DialogBaseUnits DialogFontBaseUnits();
int DialogUnitsToPixels(int units, int base, int divisor);

// Makes the dialog and its controls from a template, hidden, and sends WM_INITDIALOG.
// Null when a control cannot be made (an unknown class) or the template asks for what
// the window system does not offer (a menu, a dialog class of its own).
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param);

// Shows the dialog of a template, modal, until EndDialog; its result, or -1 when the
// dialog could not be made. DialogBoxParamA runs a template resource this way.
INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param);

// Gives a control the focus as the keyboard does: an edit field's text is selected whole.
void DialogSetFocus(HWND control);
// Frames the push button that Enter presses: the focused push button, else the default one.
void UpdateDefaultButton(HWND dialog);
// The keyboard interface of a dialog: Tab, arrows, Enter, Escape and mnemonics. True
// when the message was used up and must not be dispatched.
bool DialogHandleMessage(HWND dialog, const MSG& msg);

// Tests: called whenever a modal dialog has handled every message and painted, before
// it waits for more input.
void SetDialogIdleHook(std::function<void(HWND dialog)> hook);
