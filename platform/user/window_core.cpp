// The window system's windows: classes, creation and destruction, visibility, focus,
// activation, text, enabling and the default window procedure. Top-level windows are
// host windows; child windows live inside their parent's picture.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "platform/kernel/unsupported.h"
#include "platform/user/icon.h"
#include "platform/user/window_object.h"

namespace {
// The strings here own the text that info's pointers refer to. Map nodes don't move, so those
// pointers hold as more classes are registered.
struct WindowClass {
  WNDCLASSEXA info;
  std::string name;
  std::string menuName;
};

struct Registry {
  std::map<std::string, WindowClass> classes;
  // Windows are never freed: a destroyed window's handle stays safe to pass around.
  std::vector<std::unique_ptr<HWND__>> windows;
  // Holds top-level windows only, from the creation of their host window until DestroyTree. Its
  // key order is also the order in which windows are searched for painting.
  std::map<HostWindow, HWND> byHost;
  // The focus may be a child window, while active is meant for top-level windows. The getters pass
  // these handles through WindowFromHandle, so a destroyed window reads as null.
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Makes class names compare without regard to case. The cast to unsigned char matters because
// toupper is undefined for negative values, which characters above 0x7F can be.
std::string Upper(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

HWND TopLevelOf(HWND hwnd) {
  while (hwnd && hwnd->parent) hwnd = hwnd->parent;
  return hwnd;
}

// A window counts as being within itself, and a null hwnd is within nothing, so callers can pass
// an empty focus or capture.
bool IsWithin(HWND hwnd, HWND ancestor) {
  for (; hwnd; hwnd = hwnd->parent)
    if (hwnd == ancestor) return true;
  return false;
}

// The parent hears WM_DESTROY before its children and WM_NCDESTROY after them. For parent P with
// child C the order is P destroy, C destroy, C ncdestroy, P ncdestroy.
void DestroyTree(HWND hwnd) {
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  // Iterates over a copy, since a window procedure may call DestroyWindow on a child and so change
  // the real list during the walk.
  for (HWND child : std::vector<HWND>(hwnd->children)) DestroyTree(child);
  Registry& r = TheRegistry();
  if (IsWithin(r.focus, hwnd)) r.focus = nullptr;
  if (IsWithin(r.capture, hwnd)) r.capture = nullptr;
  if (r.active == hwnd) r.active = nullptr;
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  // Set only after WM_NCDESTROY: SendMessageA delivers nothing to a window already marked
  // destroyed.
  hwnd->destroyed = true;
  if (hwnd->host) {
    r.byHost.erase(hwnd->host);
    HostDestroyWindow(hwnd->host);
    hwnd->host = 0;
  }
}
}  // namespace

// The handle is only compared with the known windows and never dereferenced, so a stale or
// invented value gives null, as does a destroyed window.
HWND__* WindowFromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  for (const auto& window : TheRegistry().windows)
    if (window.get() == hwnd) return window->destroyed ? nullptr : window.get();
  return nullptr;
}

HostWindow WindowHost(HWND hwnd) {
  HWND__* window = WindowFromHandle(hwnd);
  return window ? window->host : 0;
}

HWND WindowOfHost(HostWindow host) {
  auto it = TheRegistry().byHost.find(host);
  return it == TheRegistry().byHost.end() ? nullptr : it->second;
}

HWND WindowTopLevel(HWND hwnd) { return TopLevelOf(WindowFromHandle(hwnd)); }

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpwcx) {
  if (!lpwcx || lpwcx->cbSize != sizeof(WNDCLASSEXA) || !lpwcx->lpfnWndProc || !lpwcx->lpszClassName) return 0;
  // No window of the game keeps data of its own in its class or its window.
  if (lpwcx->cbClsExtra || lpwcx->cbWndExtra) return Unsupported("extra bytes of a window class", ATOM{0});
  Registry& r = TheRegistry();
  const std::string key = Upper(lpwcx->lpszClassName);
  // A name already registered in any letter case is refused, and the first registration stays as
  // it was.
  if (key.empty() || r.classes.count(key)) return 0;
  WindowClass& wc = r.classes[key];
  wc.info = *lpwcx;
  wc.name = lpwcx->lpszClassName;
  if (lpwcx->lpszMenuName && !IS_INTRESOURCE(lpwcx->lpszMenuName)) wc.menuName = lpwcx->lpszMenuName;
  // Points the copied structure at the stored strings, because the caller's buffers may not
  // outlive this call. A menu name given as a resource number is kept as it came.
  wc.info.lpszClassName = wc.name.c_str();
  wc.info.lpszMenuName = wc.menuName.empty() ? lpwcx->lpszMenuName : wc.menuName.c_str();
  // Classes are never removed, so the count gives each one a distinct atom: the first gets 0xC001,
  // the second 0xC002.
  return static_cast<ATOM>(0xC000 + r.classes.size());
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  Registry& r = TheRegistry();
  // Classes are found by name only; an atom from RegisterClassExA is not accepted here.
  if (!lpClassName || IS_INTRESOURCE(lpClassName)) return nullptr;
  auto found = r.classes.find(Upper(lpClassName));
  if (found == r.classes.end()) return nullptr;
  const bool child = (dwStyle & WS_CHILD) != 0;
  HWND__* parent = WindowFromHandle(hWndParent);
  if (child && !parent) return nullptr;
  if (X == CW_USEDEFAULT) X = 0;
  if (Y == CW_USEDEFAULT) Y = 0;
  if (nWidth == CW_USEDEFAULT || nWidth < 0) nWidth = 0;
  if (nHeight == CW_USEDEFAULT || nHeight < 0) nHeight = 0;

  // The window joins the registry before any message is sent, since SendMessageA looks it up
  // there. Separate allocation keeps its address, which is the handle, fixed while the vector
  // grows.
  r.windows.push_back(std::make_unique<HWND__>());
  HWND hwnd = r.windows.back().get();
  hwnd->className = found->second.name;
  hwnd->text = lpWindowName ? lpWindowName : "";
  hwnd->style = dwStyle;
  hwnd->exStyle = dwExStyle;
  // For a child this is relative to its parent. The right and bottom edges are exclusive: X 10
  // with width 50 gives right 60, and the last column is 59.
  hwnd->rect = {X, Y, X + nWidth, Y + nHeight};
  hwnd->proc = found->second.info.lpfnWndProc;
  hwnd->instance = hInstance;
  hwnd->icon = found->second.info.hIcon;
  if (child) {
    // For a child window the menu argument carries the control's identifier instead of a menu.
    hwnd->id = static_cast<int>(reinterpret_cast<intptr_t>(hMenu));
    hwnd->parent = parent;
    parent->children.push_back(hwnd);
  } else {
    HostWindowDesc desc;
    desc.title = hwnd->text.c_str();
    desc.width = nWidth;
    desc.height = nHeight;
    desc.visible = (dwStyle & WS_VISIBLE) != 0;
    desc.topmost = (dwExStyle & WS_EX_TOPMOST) != 0;
    // WS_CAPTION is made of two bits, so the whole mask is compared; a window with WS_BORDER alone
    // still counts as borderless.
    desc.borderless = (dwStyle & WS_CAPTION) != WS_CAPTION;
    desc.windowMenu = (dwStyle & WS_SYSMENU) != 0;
    desc.scale = desc.borderless ? 1 : HostPreferredScale(nWidth, nHeight);
    hwnd->host = HostCreateWindow(desc);
    if (!hwnd->host) {
      // The entry stays in the registry, but marked destroyed, so no lookup returns it.
      hwnd->destroyed = true;
      return nullptr;
    }
    // Host events name only the host window, and WindowOfHost needs this entry to find their
    // target.
    r.byHost[hwnd->host] = hwnd;
    if (hwnd->icon) HostSetWindowIcon(hwnd->host, hwnd->icon->argb.data(), hwnd->icon->width, hwnd->icon->height);
    WindowSystemStart();
  }

  CREATESTRUCTA create = {
      lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
      lpWindowName, lpClassName, dwExStyle};
  // The two messages refuse differently: WM_NCCREATE with 0, WM_CREATE with -1. After a refused
  // WM_NCCREATE, WM_CREATE is not sent. DefWindowProcA's answers, TRUE and 0, let creation go on.
  if (SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == FALSE ||
      SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (dwStyle & WS_VISIBLE) {
    // Nothing is painted here; the mark makes PeekMessageA produce WM_PAINT later, or UpdateWindow
    // send it.
    hwnd->invalid = true;
    if (!child) {
      r.active = hwnd;
      SetFocus(hwnd);
    }
  }
  return hwnd;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  HWND__* window = WindowFromHandle(hWnd);
  if (!window) return FALSE;
  // Only the root of the destroyed tree is unlinked, so the surviving parent no longer reaches it
  // when painting or hit testing.
  if (window->parent) {
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  }
  DestroyTree(window);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) { return WindowFromHandle(hWnd) != nullptr; }

// A window shows only if it and each of its ancestors have WS_VISIBLE. An invalid handle skips the
// loop, which is why the handle is checked again at the end.
BOOL WINAPI IsWindowVisible(HWND hWnd) {
  for (HWND__* window = WindowFromHandle(hWnd); window; window = window->parent)
    if (!(window->style & WS_VISIBLE)) return FALSE;
  return hWnd && WindowFromHandle(hWnd) ? TRUE : FALSE;
}

HWND WINAPI GetParent(HWND hWnd) {
  HWND__* window = WindowFromHandle(hWnd);
  return window ? window->parent : nullptr;
}

// Every command but SW_HIDE simply shows the window. The result is the window's own earlier
// visible bit, whatever its ancestors' state, and WM_SHOWWINDOW is sent only when that bit
// changes.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  HWND__* window = WindowFromHandle(hWnd);
  if (!window) return FALSE;
  const BOOL wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
  const bool show = nCmdShow != SW_HIDE;
  if (show) window->style |= WS_VISIBLE;
  else window->style &= ~static_cast<DWORD>(WS_VISIBLE);
  if (show != static_cast<bool>(wasVisible)) SendMessageA(window, WM_SHOWWINDOW, show, 0);
  if (window->host) HostShowWindow(window->host, show);
  if (show) {
    window->invalid = true;
    if (!window->parent) {
      TheRegistry().active = window;
      // If the focus is already on a child of this window it stays there.
      if (!IsWithin(TheRegistry().focus, window)) SetFocus(window);
    }
  }
  return wasVisible;
}

// Calls the window procedure directly, ahead of anything queued, and does nothing when no painting
// is due.
BOOL WINAPI UpdateWindow(HWND hWnd) {
  HWND__* window = WindowFromHandle(hWnd);
  if (!window) return FALSE;
  if (window->invalid) SendMessageA(window, WM_PAINT, 0, 0);
  return TRUE;
}

// The rectangle is ignored and the whole window is marked, though not its children. A null handle
// marks every window that still exists.
BOOL WINAPI InvalidateRect(HWND hWnd, const RECT*, BOOL) {
  if (!hWnd) {
    for (const auto& window : TheRegistry().windows)
      if (!window->destroyed) window->invalid = true;
    return TRUE;
  }
  HWND__* window = WindowFromHandle(hWnd);
  if (!window) return FALSE;
  window->invalid = true;
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT*) {
  HWND__* window = WindowFromHandle(hWnd);
  if (!window) return FALSE;
  window->invalid = false;
  return TRUE;
}

HWND WINAPI SetFocus(HWND hWnd) {
  Registry& r = TheRegistry();
  HWND previous = r.focus;
  HWND__* window = WindowFromHandle(hWnd);
  if (hWnd && !window) return nullptr;
  if (window == previous) return previous;
  // The new focus is recorded before either message goes out, so a handler that calls GetFocus
  // already sees it.
  r.focus = window;
  if (previous && WindowFromHandle(previous)) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window) {
    r.active = TopLevelOf(window);
    SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  }
  return previous;
}

HWND WINAPI GetFocus(void) { return WindowFromHandle(TheRegistry().focus); }
HWND WINAPI GetActiveWindow(void) { return WindowFromHandle(TheRegistry().active); }

HWND WINAPI SetCapture(HWND hWnd) {
  HWND previous = TheRegistry().capture;
  // A null or destroyed handle ends the capture. While one is set, PostMouse sends mouse messages
  // there instead of to the window under the pointer.
  TheRegistry().capture = WindowFromHandle(hWnd);
  return previous;
}
BOOL WINAPI ReleaseCapture(void) {
  TheRegistry().capture = nullptr;
  return TRUE;
}
HWND WINAPI GetCapture(void) { return WindowFromHandle(TheRegistry().capture); }

// PeekMessageA calls this for each waiting focus change, before it looks at the queue.
void WindowActivated(HWND hwnd, bool active) {
  Registry& r = TheRegistry();
  HWND__* window = WindowFromHandle(hwnd);
  if (!window) return;
  if (active) {
    r.active = window;
    SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
  } else if (r.active == window) {
    SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
    if (IsWithin(r.focus, window)) {
      HWND previous = r.focus;
      // Cleared before WM_KILLFOCUS is sent, so the handler finds no focus. From here
      // WindowKeyTarget gives null, and queued keys fall back on the window noted when they came.
      r.focus = nullptr;
      SendMessageA(previous, WM_KILLFOCUS, 0, 0);
    }
    r.active = nullptr;
  }
}

HWND WindowAtPoint(HWND topLevel, int x, int y, POINT* local) {
  HWND__* window = WindowFromHandle(topLevel);
  if (!window) return nullptr;
  // Walk down through the visible children that take the point; the first created wins,
  // and controls that let the mouse through (group boxes, labels) say so.
  bool descended = true;
  while (descended) {
    descended = false;
    for (HWND child : window->children) {
      if (!(child->style & WS_VISIBLE)) continue;
      if (x < child->rect.left || x >= child->rect.right || y < child->rect.top || y >= child->rect.bottom) continue;
      // The point is still in the parent's coordinates here; it is shifted only once the child
      // accepts it.
      if (SendMessageA(child, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTTRANSPARENT) continue;
      // Moves the point into the child's coordinates for the next level: (15, 25) in a child
      // placed at (10, 20) becomes (5, 5).
      x -= child->rect.left;
      y -= child->rect.top;
      window = child;
      descended = true;
      break;
    }
  }
  if (local) *local = {x, y};
  return window;
}

// Null when the focus lies in another top-level window, so keys of one host window don't reach
// another's controls.
HWND WindowKeyTarget(HostWindow host) {
  HWND topLevel = WindowOfHost(host);
  if (!topLevel) return nullptr;
  HWND focus = GetFocus();
  return focus && IsWithin(focus, topLevel) ? focus : nullptr;
}

HWND WindowCapture() { return GetCapture(); }

namespace {
// A hidden window ends the search for its whole subtree. A parent is found before its children, so
// they paint later, over its picture. With a filter only that exact window matches, though the
// search still descends to reach it.
HWND FindInvalid(HWND window, HWND filter) {
  if (!(window->style & WS_VISIBLE)) return nullptr;
  if (window->invalid && (!filter || filter == window)) return window;
  for (HWND child : window->children)
    if (HWND found = FindInvalid(child, filter)) return found;
  return nullptr;
}
}  // namespace

HWND WindowNeedingPaint(HWND filter) {
  for (const auto& [host, window] : TheRegistry().byHost)
    if (HWND found = FindInvalid(window, filter)) return found;
  return nullptr;
}

// Returns a separate list, so a caller can destroy windows while going through it without
// disturbing the map.
std::vector<HWND> WindowTopLevels() {
  std::vector<HWND> result;
  for (const auto& [host, window] : TheRegistry().byHost) result.push_back(window);
  return result;
}

// Runs the window procedure at once and returns its result; the queue is not involved. A null or
// destroyed window answers 0.
LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND__* window = WindowFromHandle(hWnd);
  if (!window) return 0;
  return window->proc ? window->proc(window, Msg, wParam, lParam) : 0;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  if (!lpString || nMaxCount <= 0) return 0;
  // Leaves the caller an empty string when the handle is invalid or the window procedure writes
  // nothing.
  lpString[0] = '\0';
  if (!WindowFromHandle(hWnd)) return 0;
  return static_cast<int>(SendMessageA(hWnd, WM_GETTEXT, nMaxCount, reinterpret_cast<LPARAM>(lpString)));
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  if (!WindowFromHandle(hWnd)) return FALSE;
  return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  HWND__* window = WindowFromHandle(hWnd);
  if (!window) return FALSE;
  const BOOL wasDisabled = (window->style & WS_DISABLED) ? TRUE : FALSE;
  if (bEnable) window->style &= ~static_cast<DWORD>(WS_DISABLED);
  else window->style |= WS_DISABLED;
  // Equal values mean nothing changes: enabling an enabled window compares FALSE with FALSE and
  // returns without a repaint or WM_ENABLE.
  if (wasDisabled == static_cast<BOOL>(!bEnable)) return wasDisabled;
  window->invalid = true;
  SendMessageA(window, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  HWND__* window = WindowFromHandle(hWnd);
  return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND__* window = WindowFromHandle(hWnd);
  if (!window) return 0;
  switch (Msg) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    // The mark must be cleared here, or PeekMessageA would make WM_PAINT again and again for a
    // window that leaves painting to this procedure.
    case WM_PAINT: window->invalid = false; return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      const size_t capacity = wParam;
      if (!buffer || capacity == 0) return 0;
      // One byte is kept for the terminator: "Hello" with a capacity of 4 is copied as "Hel" and
      // returns 3.
      const size_t n = std::min(window->text.size(), capacity - 1);
      std::memcpy(buffer, window->text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_SETTEXT:
      window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (window->host) HostSetWindowTitle(window->host, window->text.c_str());
      window->invalid = true;
      return TRUE;
    case WM_ACTIVATE:
      // Activation gives the window the focus unless it or one of its children has it already.
      if (LOWORD(wParam) != WA_INACTIVE && !IsWithin(TheRegistry().focus, window)) SetFocus(hWnd);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the window, as the system menu's Close does.
      if (wParam == VK_F4 && (lParam & (1 << 29))) SendMessageA(TopLevelOf(window), WM_CLOSE, 0, 0);
      return 0;
    default: return 0;
  }
}
