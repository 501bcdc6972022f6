// A dialog's keyboard interface: Tab and Shift+Tab through the tab stops, arrows within
// a group, Enter for the default push button, Escape for IDCANCEL, and mnemonics with
// Alt (or alone, while the focus is on a control that takes no characters). A gamepad
// goes wherever the keyboard goes: up and down are Shift+Tab and Tab, left and right
// the arrows, A the space bar, and Start presses the dialog's default button.
#include <algorithm>

#include "platform/user/control_draw.h"
#include "platform/user/dialog_box.h"
#include "platform/user/dialog_navigation.h"
#include "platform/user/window_object.h"

namespace {
LRESULT DialogCode(HWND control, const MSG* msg = nullptr) {
  return control ? SendMessageA(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)) : 0;
}
bool IsPushButton(HWND control) { return (DialogCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

HWND FocusIn(HWND dialog) {
  HWND focus = GetFocus();
  return focus && focus->parent == dialog ? focus : nullptr;
}

void Command(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // A greyed button cannot be pressed from the keyboard either.
  if (control && !IsWindowEnabled(control)) return;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void PressDefaultButton(HWND dialog) {
  const DialogState* state = DialogStateOf(dialog);
  Command(dialog, state && state->defaultId ? state->defaultId : IDOK);
}

// Enter: the focused push button, else the default one.
void PressDefault(HWND dialog) {
  HWND focus = FocusIn(dialog);
  if (IsPushButton(focus)) Command(dialog, focus->id);
  else PressDefaultButton(dialog);
}

void MoveToTabStop(HWND dialog, bool backwards) {
  if (HWND next = NextTabStop(dialog, FocusIn(dialog), backwards)) DialogSetFocus(next);
}

// Arrows: among the radio buttons of a radio button's group, checking the one reached;
// from any other control, to the next control of its group that takes the focus.
void MoveInGroup(HWND focus, bool backwards) {
  const bool fromRadio = (DialogCode(focus) & DLGC_RADIOBUTTON) != 0;
  std::vector<HWND> group = DialogGroupOf(focus);
  group.erase(std::remove_if(group.begin(), group.end(),
                             [&](HWND c) {
                               const LRESULT code = DialogCode(c);
                               if (c != focus && !CanTakeFocus(c)) return true;
                               return fromRadio ? !(code & DLGC_RADIOBUTTON) : (code & DLGC_STATIC) != 0;
                             }),
              group.end());
  const auto at = std::find(group.begin(), group.end(), focus);
  if (group.size() < 2 || at == group.end()) return;
  const size_t n = group.size();
  const size_t index = static_cast<size_t>(at - group.begin());
  HWND next = group[(index + (backwards ? n - 1 : 1)) % n];
  DialogSetFocus(next);
  if (DialogCode(next) & DLGC_RADIOBUTTON) SendMessageA(next, BM_CLICK, 0, 0);
}

// A mnemonic presses a button, checks a radio button, or, on a label or a group box,
// moves to the next control that takes the focus.
void ActOnMnemonic(HWND dialog, char key) {
  if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
  HWND found = FindMnemonic(dialog, FocusIn(dialog), key);
  if (!found) return;
  const LRESULT code = DialogCode(found);
  if (code & DLGC_STATIC) {
    const auto& all = dialog->children;
    for (auto it = std::find(all.begin(), all.end(), found); it != all.end(); ++it)
      if (!(DialogCode(*it) & DLGC_STATIC) && CanTakeFocus(*it)) {
        DialogSetFocus(*it);
        break;
      }
    return;
  }
  if (!CanTakeFocus(found)) return;
  if (code & DLGC_RADIOBUTTON) DialogSetFocus(found);
  SendMessageA(found, BM_CLICK, 0, 0);
}

bool IsArrow(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

bool IsGamepadKey(WPARAM key) { return key >= VK_GAMEPAD_A && key <= VK_GAMEPAD_LEFT_THUMBSTICK_LEFT; }

// A gamepad's key message: what its keyboard key would do, the pad's other controls nothing.
void ActOnGamepad(HWND dialog, const MSG& msg) {
  const bool down = msg.message == WM_KEYDOWN;
  WPARAM key = 0;
  switch (msg.wParam) {
    case VK_GAMEPAD_DPAD_UP:
    case VK_GAMEPAD_LEFT_THUMBSTICK_UP:
      if (down) MoveToTabStop(dialog, true);
      return;
    case VK_GAMEPAD_DPAD_DOWN:
    case VK_GAMEPAD_LEFT_THUMBSTICK_DOWN:
      if (down) MoveToTabStop(dialog, false);
      return;
    case VK_GAMEPAD_MENU:
      if (down) PressDefaultButton(dialog);
      return;
    case VK_GAMEPAD_DPAD_LEFT:
    case VK_GAMEPAD_LEFT_THUMBSTICK_LEFT: key = VK_LEFT; break;
    case VK_GAMEPAD_DPAD_RIGHT:
    case VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT: key = VK_RIGHT; break;
    case VK_GAMEPAD_A: key = VK_SPACE; break;
    default: return;
  }
  MSG as = msg;
  as.wParam = key;
  if (!DialogHandleMessage(dialog, as)) DispatchMessageA(&as);
}
}  // namespace

void DialogSetFocus(HWND control) {
  if (DialogCode(control) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
  SetFocus(control);
}

void UpdateDefaultButton(HWND dialog) {
  const DialogState* state = DialogStateOf(dialog);
  if (!state) return;
  HWND focus = FocusIn(dialog);
  HWND framed = IsPushButton(focus) ? focus : GetDlgItem(dialog, state->defaultId);
  for (HWND child : dialog->children) {
    if (!IsPushButton(child)) continue;
    const DWORD wanted = child == framed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((child->style & BS_TYPEMASK) != wanted) SendMessageA(child, BM_SETSTYLE, wanted, TRUE);
  }
}

bool DialogHandleMessage(HWND dialog, const MSG& msg) {
  if (!msg.hwnd || WindowTopLevel(msg.hwnd) != dialog) return false;
  if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && IsGamepadKey(msg.wParam)) {
    ActOnGamepad(dialog, msg);
    return true;
  }
  switch (msg.message) {
    case WM_KEYDOWN: {
      const LRESULT code = DialogCode(msg.hwnd, &msg);
      if (code & DLGC_WANTMESSAGE) return false;
      switch (msg.wParam) {
        case VK_TAB:
          // No control of the layer wants Tab for itself: it always moves the focus.
          MoveToTabStop(dialog, GetKeyState(VK_SHIFT) < 0);
          return true;
        case VK_RETURN: PressDefault(dialog); return true;
        case VK_ESCAPE: Command(dialog, IDCANCEL); return true;
        default:
          if (!IsArrow(msg.wParam) || (code & DLGC_WANTARROWS)) return false;
          if (HWND focus = FocusIn(dialog)) MoveInGroup(focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
          return true;
      }
    }
    case WM_SYSKEYDOWN: {
      const WPARAM key = msg.wParam;
      const bool alt = (msg.lParam & (1 << 29)) != 0;
      if (!alt || !((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) return false;
      ActOnMnemonic(dialog, static_cast<char>(key));
      return true;
    }
    case WM_SYSCHAR:
      // The character of an Alt combination: its key down has already acted.
      return true;
    case WM_CHAR: {
      if (DialogCode(msg.hwnd, &msg) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) return false;
      ActOnMnemonic(dialog, static_cast<char>(msg.wParam));
      return true;
    }
    default: return false;
  }
}
