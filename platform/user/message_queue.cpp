// The one message queue of the program: host events become window messages here,
// PeekMessageA never blocks and makes WM_PAINT while a window needs painting and
// nothing else waits, and posted quits come after every message queued before them.
#include <algorithm>
#include <deque>
#include <iterator>

#include "platform/user/keymap.h"
#include "platform/kernel/code_page.h"
#include "platform/kernel/sleep_hook.h"
#include "platform/user/window_object.h"

namespace {
// A queued message remembers the modifier keys held when its input happened, so that
// GetKeyState answers for the message being handled rather than for the present.
// Keys, characters and the wheel go to the window that has the focus when their message
// is read (a Tab earlier in the queue may move it), so they name their host window
// until then.
struct QueuedMessage {
  MSG msg;
  uint16_t mods;
  bool input;
  HostWindow focusOf = 0;
};
std::deque<QueuedMessage> gQueue;
// Activation changes wait for the next PeekMessageA: sent messages reach window
// procedures only while the program asks for messages, never while it sleeps.
std::deque<std::pair<HostWindow, bool>> gActivations;
bool gQuitPosted = false;
int gQuitCode = 0;
// The key state as of the last input message taken from the queue (GetKeyState).
uint16_t gMessageMods = 0;
BYTE gKeysDown[256] = {};
// Text that comes while a key is down with Alt (and without Ctrl) is a system character.
bool gTextIsSystem = false;

DWORD MessageTime() { return static_cast<DWORD>(HostClockCount() * 1000 / HostClockFrequency()); }

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const HostEvent* input = nullptr) {
  MSG msg = {};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = MessageTime();
  gQueue.push_back({msg, input ? input->mods : uint16_t{0}, input != nullptr});
}

// A message for whichever window of the host window has the focus when it is read, or,
// when none has it by then (the window was deactivated after the key), for the one that
// had it when the key came.
void PostToFocus(const HostEvent& event, UINT message, WPARAM wParam, LPARAM lParam, bool input = true) {
  Post(WindowKeyTarget(event.window), message, wParam, lParam, input ? &event : nullptr);
  gQueue.back().focusOf = event.window;
}

// Taking an input message from the queue makes its key state the current one.
void TakeKeyState(const QueuedMessage& queued) {
  if (!queued.input) return;
  gMessageMods = queued.mods;
  const MSG& msg = queued.msg;
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) gKeysDown[msg.wParam & 0xFF] = 0x80;
  if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) gKeysDown[msg.wParam & 0xFF] = 0;
}

void PostKey(const HostEvent& event) {
  const uint8_t vk = VirtualKeyOfDik(event.dik);
  if (!WindowOfHost(event.window) || !vk) return;
  const bool alt = (event.mods & HOST_MOD_ALT) != 0;
  const bool down = event.type == HOST_EVENT_KEY_DOWN;
  // Alt combinations and F10 are the system's keys.
  const bool system = alt || vk == VK_F10 || vk == VK_MENU;
  LPARAM lParam = 1 | (static_cast<LPARAM>(event.dik & 0x7F) << 16);
  if (DikIsExtended(event.dik)) lParam |= 1 << 24;
  if (alt) lParam |= 1 << 29;
  if (!down || event.repeat) lParam |= 1 << 30;
  if (!down) lParam |= static_cast<LPARAM>(1u << 31);
  const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  gTextIsSystem = down && (event.mods & (HOST_MOD_ALT | HOST_MOD_CTRL)) == HOST_MOD_ALT;
  PostToFocus(event, message, vk, lParam);
}

// A gamepad's control in a dialog: a key message of its own virtual key, which the
// dialog manager reads as the keys that move through the dialog.
void PostGamepad(const HostEvent& event) {
  const uint8_t vk = VirtualKeyOfGamepad(event.pad);
  if (!WindowOfHost(event.window) || !vk) return;
  const bool down = event.type == HOST_EVENT_GAMEPAD_DOWN;
  const LPARAM lParam = down ? 1 : static_cast<LPARAM>(1 | (1u << 30) | (1u << 31));
  PostToFocus(event, down ? WM_KEYDOWN : WM_KEYUP, vk, lParam);
}

// Typed text arrives from the host already composed by the desktop's keyboard layout:
// each character becomes a WM_CHAR in the character set of the program (code page 1252), or a
// WM_SYSCHAR when it was typed with Alt (Ctrl and Alt together compose characters), as
// the desktop sends the text of a key between its press and its release.
void PostText(const HostEvent& event) {
  if (!WindowOfHost(event.window)) return;
  for (char c : AnsiFromUtf8(event.text)) {
    const unsigned code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code != 0x7F) PostToFocus(event, gTextIsSystem ? WM_SYSCHAR : WM_CHAR, code, 1, false);
  }
}

void PostMouse(const HostEvent& event) {
  HWND topLevel = WindowOfHost(event.window);
  if (!topLevel) return;
  POINT local = {event.x, event.y};
  HWND target = WindowCapture();
  if (target) {
    // A captured mouse reports in the capturing window's own coordinates.
    for (HWND w = target; w && w != topLevel; w = w->parent) {
      local.x -= w->rect.left;
      local.y -= w->rect.top;
    }
  } else {
    target = WindowAtPoint(topLevel, event.x, event.y, &local);
  }
  if (!target || !IsWindowEnabled(target)) return;
  UINT message = WM_MOUSEMOVE;
  WPARAM keys = 0;
  if (event.mods & HOST_MOD_SHIFT) keys |= MK_SHIFT;
  if (event.mods & HOST_MOD_CTRL) keys |= MK_CONTROL;
  if (event.type == HOST_EVENT_MOUSE_MOVE) {
    if (event.button == 1) keys |= MK_LBUTTON;
  } else {
    const bool down = event.type == HOST_EVENT_MOUSE_DOWN;
    if (event.button == 1) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    else if (event.button == 3) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    else return;
    if (down && event.button == 1) keys |= MK_LBUTTON;
  }
  Post(target, message, keys, MAKELPARAM(local.x, local.y), &event);
}

void OnHostEvent(const HostEvent& event, void*) {
  switch (event.type) {
    case HOST_EVENT_KEY_DOWN:
    case HOST_EVENT_KEY_UP: PostKey(event); break;
    case HOST_EVENT_GAMEPAD_DOWN:
    case HOST_EVENT_GAMEPAD_UP: PostGamepad(event); break;
    case HOST_EVENT_TEXT: PostText(event); break;
    case HOST_EVENT_MOUSE_DOWN:
    case HOST_EVENT_MOUSE_UP:
    case HOST_EVENT_MOUSE_MOVE: PostMouse(event); break;
    case HOST_EVENT_MOUSE_WHEEL:
      if (WindowOfHost(event.window)) PostToFocus(event, WM_MOUSEWHEEL, MAKEWPARAM(0, event.y * WHEEL_DELTA), 0, false);
      break;
    case HOST_EVENT_FOCUS_GAINED:
    case HOST_EVENT_FOCUS_LOST: gActivations.emplace_back(event.window, event.type == HOST_EVENT_FOCUS_GAINED); break;
    case HOST_EVENT_CLOSE:
      if (HWND window = WindowOfHost(event.window)) Post(window, WM_CLOSE, 0, 0);
      break;
    case HOST_EVENT_QUIT:
      // The program is asked to end, whatever it is doing: its message loop takes the
      // quit, and a modal loop gives way to it.
      PostQuitMessage(event.exitCode);
      break;
    default: break;
  }
}

// A window asked by the desktop to close, or a posted quit, waits: the program is on
// its way out, and its sleeps end at once.
bool CloseOrQuitWaiting() {
  return gQuitPosted ||
         std::any_of(gQueue.begin(), gQueue.end(), [](const QueuedMessage& q) { return q.msg.message == WM_CLOSE; });
}

bool Matches(const MSG& msg, HWND hWnd, UINT filterMin, UINT filterMax) {
  if (hWnd == reinterpret_cast<HWND>(-1)) {
    if (msg.hwnd) return false;
  } else if (hWnd && msg.hwnd != hWnd) {
    return false;
  }
  return (filterMin == 0 && filterMax == 0) || (msg.message >= filterMin && msg.message <= filterMax);
}

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

}  // namespace

void WindowSystemStart() {
  static bool started = false;
  if (started) return;
  started = true;
  HostAddEventSink(OnHostEvent, nullptr);
  SetSleepCutShort(CloseOrQuitWaiting);
}

void WindowSystemClearQueue() {
  gQueue.clear();
  gActivations.clear();
  gQuitPosted = false;
  gQuitCode = 0;
  gMessageMods = 0;
  gTextIsSystem = false;
  std::fill(std::begin(gKeysDown), std::end(gKeysDown), BYTE{0});
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (!lpMsg) return FALSE;
  WindowSystemStart();
  HostPumpEvents();
  while (!gActivations.empty()) {
    const auto [host, active] = gActivations.front();
    gActivations.pop_front();
    WindowActivated(WindowOfHost(host), active);
  }
  for (auto it = gQueue.begin(); it != gQueue.end();) {
    if (it->focusOf) {
      if (HWND focus = WindowKeyTarget(it->focusOf)) it->msg.hwnd = focus;
      // Nobody had the focus, then or now: the key reaches no window.
      if (!WindowFromHandle(it->msg.hwnd)) {
        it = gQueue.erase(it);
        continue;
      }
    }
    if (!Matches(it->msg, hWnd, wMsgFilterMin, wMsgFilterMax)) {
      ++it;
      continue;
    }
    *lpMsg = it->msg;
    if (wRemoveMsg & PM_REMOVE) {
      TakeKeyState(*it);
      gQueue.erase(it);
    }
    return TRUE;
  }
  if (gQuitPosted && InRange(WM_QUIT, wMsgFilterMin, wMsgFilterMax) && (!hWnd || hWnd == reinterpret_cast<HWND>(-1))) {
    *lpMsg = {};
    lpMsg->message = WM_QUIT;
    lpMsg->wParam = static_cast<WPARAM>(gQuitCode);
    lpMsg->time = MessageTime();
    if (wRemoveMsg & PM_REMOVE) gQuitPosted = false;
    return TRUE;
  }
  if (InRange(WM_PAINT, wMsgFilterMin, wMsgFilterMax) && hWnd != reinterpret_cast<HWND>(-1)) {
    // WM_PAINT is never queued: it is made whenever a window still needs painting.
    if (HWND invalid = WindowNeedingPaint(hWnd)) {
      *lpMsg = {};
      lpMsg->hwnd = invalid;
      lpMsg->message = WM_PAINT;
      lpMsg->time = MessageTime();
      return TRUE;
    }
  }
  return FALSE;
}

// The characters of a key press come from the host as WM_CHAR already (see PostText),
// so there is nothing left to translate; a key message counts as translated.
BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  return lpMsg && (lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  if (!lpMsg || !WindowFromHandle(lpMsg->hwnd)) return 0;
  return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd && !WindowFromHandle(hWnd)) return FALSE;
  Post(hWnd, Msg, wParam, lParam);
  return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode) {
  gQuitPosted = true;
  gQuitCode = nExitCode;
}

SHORT WINAPI GetKeyState(int nVirtKey) {
  uint16_t mod = 0;
  switch (nVirtKey) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: mod = HOST_MOD_SHIFT; break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: mod = HOST_MOD_CTRL; break;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: mod = HOST_MOD_ALT; break;
    default: break;
  }
  const bool down = mod ? (gMessageMods & mod) != 0 : (gKeysDown[nVirtKey & 0xFF] & 0x80) != 0;
  return down ? static_cast<SHORT>(0x8000) : SHORT{0};
}
