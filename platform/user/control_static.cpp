// The Static class: labels, wrapped to their width and aligned left, centred or
// right, and icons. Statics let the mouse through to whatever lies beneath.
#include "platform/user/control_classes.h"
#include "platform/user/control_paint.h"
#include "platform/user/control_state.h"
#include "platform/gdi/font.h"
#include "platform/user/icon.h"

namespace {
struct StaticState {
  HICON icon = nullptr;
};

// An icon static takes the size of its icon, whatever the template gave it.
void SetIcon(HWND hwnd, StaticState& s, HICON icon) {
  s.icon = icon;
  if (icon) {
    hwnd->rect.right = hwnd->rect.left + icon->width;
    hwnd->rect.bottom = hwnd->rect.top + icon->height;
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

void DrawIcon(const Canvas& c, HICON icon) {
  for (int y = 0; y < icon->height; ++y) {
    for (int x = 0; x < icon->width; ++x) {
      const uint32_t argb = icon->argb[static_cast<size_t>(y) * icon->width + x];
      const uint32_t alpha = argb >> 24;
      if (alpha == 0) continue;
      if (alpha == 0xFF) {
        c.Pixel(x, y, argb);
        continue;
      }
      // Soft icon edges blend into the dialog face.
      auto mix = [&](int shift) {
        const uint32_t over = (argb >> shift) & 0xFF, under = (classic::kFace >> shift) & 0xFF;
        return ((over * alpha + under * (255 - alpha) + 127) / 255) << shift;
      };
      c.Pixel(x, y, 0xFF000000u | mix(16) | mix(8) | mix(0));
    }
  }
}

void DrawLabel(HWND hwnd, const Canvas& c) {
  const int w = hwnd->rect.right - hwnd->rect.left;
  const DWORD align = hwnd->style & SS_TYPEMASK;
  int y = 0;
  for (const std::string& line : WrapCaption(hwnd->text, w)) {
    int x = 0;
    if (align == SS_CENTER) x = (w - CaptionWidth(line)) / 2;
    else if (align == SS_RIGHT) x = w - CaptionWidth(line);
    DrawCaption(c, x, y, line, IsWindowEnabled(hwnd));
    y += kFontLineHeight;
  }
}

bool IsIcon(HWND hwnd) { return (hwnd->style & SS_TYPEMASK) == SS_ICON; }

// Its making, the mouse let through, and its icon.
MessageAnswer StaticMessage(HWND hwnd, StaticState& s, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_CREATE:
      // An icon static names its icon by its window text.
      if (IsIcon(hwnd) && !hwnd->text.empty()) SetIcon(hwnd, s, LoadIconA(hwnd->instance, hwnd->text.c_str()));
      return 0;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETICON: {
      HICON previous = s.icon;
      if (IsIcon(hwnd)) SetIcon(hwnd, s, reinterpret_cast<HICON>(wParam));
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON: return reinterpret_cast<LRESULT>(s.icon);
    default: return std::nullopt;
  }
}
}  // namespace

LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return AnswerInGroups<StaticState>(hwnd, message, wParam, lParam, {StaticMessage},
                                     [&](StaticState& s, const Canvas& c, DrawPass pass) {
                                       if (pass != kDrawBody) return;
                                       if (!IsIcon(hwnd)) DrawLabel(hwnd, c);
                                       else if (s.icon) DrawIcon(c, s.icon);
                                     });
}
