// Drives a modal dialog on the headless host from a script: each step runs once the
// dialog has handled everything the steps before it did and has painted, the way a
// player acts on what the screen shows. Steps press keys or a gamepad's controls, type,
// click, or look.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include <windows.h>

#include "platform/user/control_paint.h"
#include "platform/user/dialog_box.h"
#include "platform/host/headless/headless.h"
#include "platform/host/host_gamepad.h"
#include "platform/user/window_object.h"

// DirectInput key codes of the keys the scripts press.
namespace dik {
constexpr uint8_t kEscape = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C, kShift = 0x2A, kSpace = 0x39;
constexpr uint8_t kA = 0x1E, kC = 0x2E, kD = 0x20, kE = 0x12, kP = 0x19, kV = 0x2F, kX = 0x2D, kF4 = 0x3E;
constexpr uint8_t kHome = 0xC7, kUp = 0xC8, kLeft = 0xCB, kRight = 0xCD, kEnd = 0xCF, kDown = 0xD0, kDelete = 0xD3;
}  // namespace dik

// What a script's run ends with when its steps ran out and the dialog was still open.
constexpr INT_PTR kScriptEnded = -2;

class DialogScript {
 public:
  using Step = std::function<void(HWND dialog)>;

  DialogScript& Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  // Presses and releases a key, with Shift, Ctrl or Alt held as mods says.
  DialogScript& Key(uint8_t code, uint16_t mods = 0) {
    return Then([code, mods](HWND dialog) {
      Send(dialog, KeyEvent(HOST_EVENT_KEY_DOWN, code, mods));
      Send(dialog, KeyEvent(HOST_EVENT_KEY_UP, code, mods));
    });
  }
  // Presses and lets go of a control of gamepad 0, as a host hands it on.
  DialogScript& Pad(GamepadControl control) {
    return Then([control](HWND dialog) {
      HostGamepadControl(WindowHost(dialog), 0, control, true);
      HostGamepadControl(WindowHost(dialog), 0, control, false);
    });
  }
  // Types text as the desktop delivers it: each character as its own text event.
  DialogScript& Type(const std::string& text) {
    return Then([text](HWND dialog) {
      for (char c : text) {
        HostEvent e;
        e.type = HOST_EVENT_TEXT;
        e.text[0] = c;
        Send(dialog, e);
      }
    });
  }
  // A left click at a point of the dialog's client area.
  DialogScript& Click(int x, int y, uint16_t mods = 0) {
    return Then([x, y, mods](HWND dialog) { ClickAt(dialog, x, y, mods); });
  }
  // A left click in the middle of a control.
  DialogScript& ClickOn(int id) {
    return Then([id](HWND dialog) {
      HWND control = GetDlgItem(dialog, id);
      ASSERT_NE(control, nullptr) << "no control " << id;
      const POINT at = WindowOriginInTopLevel(control);
      ClickAt(dialog, at.x + (control->rect.right - control->rect.left) / 2,
              at.y + (control->rect.bottom - control->rect.top) / 2, 0);
    });
  }

  // Runs the dialog of a template resource, or of a template, under the script.
  INT_PTR Run(LPCSTR templateName, DLGPROC proc, LPARAM param = 0) {
    return RunWith([&] { return DialogBoxParamA(GetModuleHandleA(nullptr), templateName, nullptr, proc, param); });
  }
  INT_PTR Run(const DialogTemplate& t, DLGPROC proc, LPARAM param = 0) {
    return RunWith([&] { return RunModalDialog(GetModuleHandleA(nullptr), t, nullptr, proc, param); });
  }
  // Runs whatever runs a modal dialog (MessageBoxA, say) under the script.
  INT_PTR RunWith(const std::function<INT_PTR()>& run) {
    SetDialogIdleHook([this](HWND dialog) {
      if (steps_.empty()) {
        EndDialog(dialog, kScriptEnded);
        return;
      }
      Step step = std::move(steps_.front());
      steps_.pop_front();
      step(dialog);
    });
    const INT_PTR result = run();
    SetDialogIdleHook(nullptr);
    WindowSystemClearQueue();
    HeadlessClearEvents();
    return result;
  }
  size_t StepsLeft() const { return steps_.size(); }

  static HostEvent KeyEvent(HostEventType type, uint8_t code, uint16_t mods) {
    HostEvent e;
    e.type = type;
    e.dik = code;
    e.mods = mods;
    return e;
  }
  static void Send(HWND dialog, HostEvent e) {
    e.window = WindowHost(dialog);
    HeadlessQueueEvent(e);
  }
  static void ClickAt(HWND dialog, int x, int y, uint16_t mods) {
    HostEvent e;
    e.x = x;
    e.y = y;
    e.button = 1;
    e.mods = mods;
    e.type = HOST_EVENT_MOUSE_DOWN;
    Send(dialog, e);
    e.type = HOST_EVENT_MOUSE_UP;
    Send(dialog, e);
  }

 private:
  std::deque<Step> steps_;
};

// The picture the dialog showed last, and one of its pixels.
inline const HeadlessWindowState& DialogPicture(HWND dialog) { return *HeadlessWindow(WindowHost(dialog)); }
inline uint32_t PixelAt(HWND dialog, int x, int y) {
  const HeadlessWindowState& w = DialogPicture(dialog);
  if (x < 0 || y < 0 || x >= w.desc.width || y >= w.desc.height) {
    ADD_FAILURE() << "(" << x << ", " << y << ") lies outside the dialog";
    return 0;
  }
  return w.picture[static_cast<size_t>(y) * w.desc.width + x];
}
