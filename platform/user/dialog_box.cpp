// Modal dialogs: DialogBoxParamA makes the dialog from its template resource as a
// top-level window with its controls as children, and runs its own message loop until
// EndDialog; the dialog procedure sees every message first, and what it leaves is
// handled as dialogs do (closing means IDCANCEL, the focus comes back to the control
// that had it, the whole dialog is drawn whenever any part of it changes).
#include "platform/user/dialog_box.h"

#include <strings.h>

#include <algorithm>
#include <string>

#include "platform/user/control_classes.h"
#include "platform/user/control_paint.h"
#include "platform/user/dialog_navigation.h"
#include "platform/gdi/font.h"
#include "platform/user/icon.h"
#include "platform/kernel/resource_file.h"
#include "platform/user/window_object.h"

namespace {
constexpr const char* kDialogClass = "#32770";
// The modal loop sleeps until the next event or the focus control's next change of its
// own, and at most this long (in counts per second: a second) whatever it was told.
constexpr uint64_t kLongestIdleWaitsPerSecond = 1;

std::function<void(HWND)> gIdleHook;

HWND FocusWithin(HWND dialog) {
  HWND focus = GetFocus();
  return focus && WindowTopLevel(focus) == dialog && focus != dialog ? focus : nullptr;
}

void RestoreFocus(HWND dialog, DialogState& s) {
  HWND target = s.savedFocus;
  if (!target || !IsWindow(target) || target->parent != dialog || !CanTakeFocus(target))
    target = NextTabStop(dialog, nullptr, false);
  if (target) DialogSetFocus(target);
}

LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    hwnd->extra = new DialogState(*static_cast<const DialogState*>(create->lpCreateParams));
    return TRUE;
  }
  auto* s = static_cast<DialogState*>(hwnd->extra);
  if (!s) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    HostSetWindowIsDialog(WindowHost(hwnd), false);
    delete s;
    hwnd->extra = nullptr;
    return 0;
  }
  if (s->proc) {
    const INT_PTR handled = s->proc(hwnd, message, wParam, lParam);
    if (handled || message == WM_INITDIALOG) return handled;
  }
  switch (message) {
    case WM_CLOSE:
      SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (HWND focus = FocusWithin(hwnd)) s->savedFocus = focus;
      } else if (!FocusWithin(hwnd)) {
        RestoreFocus(hwnd, *s);
      }
      return 0;
    case WM_SETFOCUS: RestoreFocus(hwnd, *s); return 0;
    case WM_PAINT: PaintTopLevel(hwnd); return 0;
    case DM_GETDEFID: return s->defaultId ? MAKELONG(s->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      s->defaultId = static_cast<int>(wParam);
      UpdateDefaultButton(hwnd);
      return TRUE;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void RegisterDialogClass() {
  static const bool registered = [] {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DialogWindowProc;
    wc.lpszClassName = kDialogClass;
    return RegisterClassExA(&wc) != 0;
  }();
  (void)registered;
}

// A window without an icon of its own shows the program's first icon on the desktop.
void ShowProgramIcon(HINSTANCE instance, HWND dialog) {
  for (const ResourceEntry& entry : instance->resources) {
    if (!entry.type.isId || entry.type.id != LOWORD(RT_GROUP_ICON)) continue;
    HICON icon = LoadIconA(instance, entry.name.isId ? MAKEINTRESOURCEA(entry.name.id) : entry.name.text.c_str());
    if (icon) HostSetWindowIcon(WindowHost(dialog), icon->argb.data(), icon->width, icon->height);
    return;
  }
}

// A control's class: a name, or an ordinal of a predefined class (empty when unknown).
std::string ClassName(const DialogItemTemplate& item) {
  if (!item.windowClass.isOrdinal) return item.windowClass.text;
  const char* name = PredefinedControlClass(item.windowClass.ordinal);
  return name ? name : "";
}

// Class names are compared as the window system compares them: "BUTTON", "Button" and
// "button" are one class, whichever resource compiler wrote the template.
bool IsClass(const std::string& name, const char* className) { return strcasecmp(name.c_str(), className) == 0; }

void RunModalLoop(HWND dialog) {
  HWND lastFocus = nullptr;
  while (IsWindow(dialog) && !DialogStateOf(dialog)->ended) {
    if (GetFocus() != lastFocus) {
      lastFocus = GetFocus();
      UpdateDefaultButton(dialog);
    }
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The program is ending: the dialog gives way and leaves the quit for the main loop.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      if (!DialogHandleMessage(dialog, msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      continue;
    }
    HWND focus = FocusWithin(dialog);
    const uint64_t change = focus ? static_cast<uint64_t>(SendMessageA(focus, kIdleMessage, 0, 0)) : 0;
    // What the idle message changed is painted before anyone looks.
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) continue;
    if (gIdleHook) gIdleHook(dialog);
    const uint64_t longest = HostClockFrequency() / kLongestIdleWaitsPerSecond;
    const uint64_t wait = change ? std::min(change * HostClockFrequency() / 1000, longest) : longest;
    HostWaitForEvent(HostClockCount() + wait);
  }
}
}  // namespace

DialogState* DialogStateOf(HWND hwnd) {
  HWND__* window = WindowFromHandle(hwnd);
  return window && window->proc == DialogWindowProc ? static_cast<DialogState*>(window->extra) : nullptr;
}

DialogBaseUnits DialogFontBaseUnits() {
  // The average width of the letters, rounded, as the dialog manager measures a font.
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  DialogBaseUnits units;
  units.x = (FontTextWidth(kLetters, 52) / 26 + 1) / 2;
  units.y = kFontLineHeight;
  return units;
}

int DialogUnitsToPixels(int units, int base, int divisor) {
  // Rounded to the nearest pixel, halves away from zero.
  const long long scaled = static_cast<long long>(units) * base;
  const long long half = divisor / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / divisor : -((-scaled + half) / divisor));
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
  if (!t.menu.IsEmpty() || !t.windowClass.IsEmpty()) return nullptr;
  // No instance means the executable, whose resources hold the icons.
  if (!instance) instance = ExecutableModule();
  RegisterDialogClass();
  RegisterControlClasses();
  const DialogBaseUnits units = DialogFontBaseUnits();
  auto across = [&](int v) { return DialogUnitsToPixels(v, units.x, 4); };
  auto down = [&](int v) { return DialogUnitsToPixels(v, units.y, 8); };

  DialogState init;
  init.proc = proc;
  for (const DialogItemTemplate& item : t.items)
    if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && IsClass(ClassName(item), "Button")) {
      init.defaultId = item.id;
      break;
    }
  const DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD);
  HWND dialog = CreateWindowExA(t.exStyle, kDialogClass, t.title.c_str(), style, across(t.x), down(t.y), across(t.cx),
                                down(t.cy), owner, nullptr, instance, &init);
  if (!dialog) return nullptr;
  // A gamepad moves through the dialog's controls rather than playing.
  HostSetWindowIsDialog(WindowHost(dialog), true);
  ShowProgramIcon(instance, dialog);

  for (const DialogItemTemplate& item : t.items) {
    const std::string className = ClassName(item);
    DWORD itemStyle = item.style | WS_CHILD;
    DWORD itemExStyle = item.exStyle;
    // Dialogs show an edit field's border sunken, in the three-dimensional look.
    if (IsClass(className, "Edit") && (itemStyle & WS_BORDER)) {
      itemStyle &= ~static_cast<DWORD>(WS_BORDER);
      itemExStyle |= WS_EX_CLIENTEDGE;
    }
    HWND control = CreateWindowExA(itemExStyle, className.c_str(), item.text.isOrdinal ? "" : item.text.text.c_str(),
                                   itemStyle, across(item.x), down(item.y), across(item.cx), down(item.cy), dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance, nullptr);
    if (!control) {
      DestroyWindow(dialog);
      return nullptr;
    }
    // A static that names its icon by number.
    if (item.text.isOrdinal && (itemStyle & SS_TYPEMASK) == SS_ICON && control->proc == StaticWindowProc)
      SendMessageA(control, STM_SETICON,
                   reinterpret_cast<WPARAM>(LoadIconA(instance, MAKEINTRESOURCEA(item.text.ordinal))), 0);
  }

  HWND first = NextTabStop(dialog, nullptr, false);
  if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && first && IsWindow(first))
    DialogSetFocus(first);
  return dialog;
}

INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate& t, HWND hWndParent, DLGPROC proc, LPARAM param) {
  HWND dialog = CreateDialogFromTemplate(instance, t, hWndParent, proc, param);
  if (!dialog) return -1;
  // The owner takes no input while its modal dialog is up.
  const bool ownerWasEnabled = hWndParent && IsWindowEnabled(hWndParent);
  if (ownerWasEnabled) EnableWindow(hWndParent, FALSE);
  if (IsWindow(dialog) && !DialogStateOf(dialog)->ended) {
    ShowWindow(dialog, SW_SHOW);
    RunModalLoop(dialog);
  }
  const DialogState* state = DialogStateOf(dialog);
  const INT_PTR result = state ? state->result : -1;
  DestroyWindow(dialog);
  if (ownerWasEnabled) {
    EnableWindow(hWndParent, TRUE);
    SetFocus(hWndParent);
  }
  return result;
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  const ResourceEntry* entry = FindResourceEntry(hInstance, lpTemplateName, RT_DIALOG);
  DialogTemplate t;
  if (!entry || !ReadDialogTemplate(entry->data, entry->size, t)) return -1;
  return RunModalDialog(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  DialogState* state = DialogStateOf(hDlg);
  if (!state) return FALSE;
  state->result = nResult;
  state->ended = true;
  return TRUE;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  HWND__* dialog = WindowFromHandle(hDlg);
  if (!dialog) return nullptr;
  for (HWND child : dialog->children)
    if (child->id == nIDDlgItem) return child;
  return nullptr;
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  return control ? SendMessageA(control, Msg, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  return control ? SetWindowTextA(control, lpString) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  if (!control) {
    if (lpString && cchMax > 0) lpString[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(control, lpString, cchMax));
}

void SetDialogIdleHook(std::function<void(HWND dialog)> hook) { gIdleHook = std::move(hook); }
