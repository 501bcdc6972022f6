// Painting a top-level window with its controls into one picture for the host.
#include "platform/user/control_paint.h"

#include <vector>

#include "platform/user/window_object.h"

namespace {
// Each window draws before its children, so they land on top of it; a hidden child is skipped
// together with everything below it.
void DrawTree(HWND window, const Canvas& canvas, DrawPass pass) {
  SendMessageA(window, kDrawControlMessage, reinterpret_cast<WPARAM>(&canvas), pass);
  // The first child created lies on top, so children are drawn from the last one back.
  for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
    HWND child = *it;
    if (!(child->style & WS_VISIBLE)) continue;
    const RECT& r = child->rect;
    DrawTree(child, canvas.Child(r.left, r.top, r.right - r.left, r.bottom - r.top), pass);
  }
}

void Validate(HWND window) {
  window->invalid = false;
  for (HWND child : window->children) Validate(child);
}
}  // namespace

void PaintTopLevel(HWND hwnd) {
  HWND top = WindowTopLevel(hwnd);
  if (!top) return;
  const int width = top->rect.right - top->rect.left;
  const int height = top->rect.bottom - top->rect.top;
  // Clearing the marks comes before the size and host check, so a window with nothing to show is
  // still marked painted.
  Validate(top);
  if (width <= 0 || height <= 0 || !top->host) return;
  // The cast makes the product size_t, so a large picture cannot overflow int.
  std::vector<uint32_t> picture(static_cast<size_t>(width) * height, classic::kFace);
  Canvas canvas;
  canvas.pixels = picture.data();
  canvas.width = width;
  canvas.height = height;
  canvas.pitch = width;
  canvas.clip = {0, 0, width, height};
  DrawTree(top, canvas, kDrawBody);
  // Popups may cover anything, their own control's neighbours included.
  for (HWND child : top->children) {
    if (!(child->style & WS_VISIBLE)) continue;
    // Only the origin moves; the clip stays the whole picture, which lets an open list reach past
    // its control's rect.
    Canvas whole = canvas;
    whole.origin = WindowOriginInTopLevel(child);
    SendMessageA(child, kDrawControlMessage, reinterpret_cast<WPARAM>(&whole), kDrawPopup);
  }
  HostPresentARGB(top->host, picture.data(), width);
}

// Sums the offsets up to, but not including, the top-level window: a control at (5, 5) in a child
// at (10, 20) gives (15, 25).
POINT WindowOriginInTopLevel(HWND hwnd) {
  POINT origin = {0, 0};
  for (HWND w = WindowFromHandle(hwnd); w && w->parent; w = w->parent) {
    origin.x += w->rect.left;
    origin.y += w->rect.top;
  }
  return origin;
}

// SendMessageA returns only after the parent has handled the code, so its handler runs in the
// middle of the control's own work.
void NotifyParent(HWND control, WORD code) {
  HWND__* window = WindowFromHandle(control);
  if (!window || !window->parent) return;
  SendMessageA(window->parent, WM_COMMAND, MAKEWPARAM(window->id, code), reinterpret_cast<LPARAM>(control));
}
