// Gamepads through the browser's Gamepad API, in its standard mapping: the buttons and
// the left stick the desktop program reads, handed to the program's own gamepad keys
// (platform/host/host_gamepad.h), so that both play alike. Pads come and go at any
// time; the page reads them once a display frame while one is connected, else never.
import { EVENT } from './host_events.js';

// The program's gamepad controls (GamepadControl).
const CONTROL = { DPadLeft: 0, DPadRight: 1, A: 4, B: 5, X: 6, Start: 7, Back: 8 };
// The standard mapping's button numbers.
const BUTTONS = [[0, CONTROL.A], [1, CONTROL.B], [2, CONTROL.X], [8, CONTROL.Back], [9, CONTROL.Start],
                 [14, CONTROL.DPadLeft], [15, CONTROL.DPadRight]];
const STICK_RANGE = 32767;

export class Gamepads {
  // target(): the window that has the keyboard; playing(): whether the program takes input.
  constructor(events, { target, playing }) {
    this.events = events;
    this.target = target;
    this.playing = playing;
    this.pads = new Map();   // index -> { pressed: by control, stick }
    this.polling = false;
    window.addEventListener('gamepadconnected', (e) => this.connect(e.gamepad));
    window.addEventListener('gamepaddisconnected', (e) => this.disconnect(e.gamepad.index));
    // A pad the browser already knows of may have been connected before the page was.
    for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) if (pad) this.connect(pad);
  }

  queue(type, pad, value = 0) { this.events.queue({ type, window: this.target(), pad, value }); }

  connect(pad) {
    if (pad.mapping !== 'standard' || this.pads.has(pad.index)) return;
    this.pads.set(pad.index, { pressed: new Map(), stick: 0 });
    if (!this.polling) {
      this.polling = true;
      requestAnimationFrame(() => this.poll());
    }
  }

  disconnect(index) {
    if (!this.pads.delete(index)) return;
    this.queue(EVENT.GAMEPAD_REMOVED, index);
  }

  poll() {
    if (!this.pads.size) {
      this.polling = false;
      return;
    }
    const playing = this.playing();
    for (const pad of navigator.getGamepads()) {
      const state = pad && this.pads.get(pad.index);
      if (!state) continue;
      for (const [button, control] of BUTTONS) {
        const down = !!(pad.buttons[button] && pad.buttons[button].pressed) && playing;
        if ((state.pressed.get(control) || false) === down) continue;
        state.pressed.set(control, down);
        this.queue(down ? EVENT.GAMEPAD_DOWN : EVENT.GAMEPAD_UP, pad.index, control);
      }
      const stick = playing ? Math.round((pad.axes[0] || 0) * STICK_RANGE) : 0;
      if (stick !== state.stick) {
        state.stick = stick;
        this.queue(EVENT.GAMEPAD_STICK, pad.index, stick);
      }
    }
    requestAnimationFrame(() => this.poll());
  }
}
