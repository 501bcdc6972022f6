// Gamepads through the browser's Gamepad API, in its standard mapping: the buttons and
// the left stick the desktop program reads, handed to the program's own gamepad keys
// (platform/host/host_gamepad.h), so that both play alike, in the game and in its
// dialogs. Over the page's message box, A or Start presses its OK. Pads come and go at
// any time; the page reads them once a display frame while one is connected, else never.
import { EVENT } from './host_events.js';

// The program's gamepad controls (GamepadControl in platform/host/host.h).
const CONTROL = { DPadLeft: 0, DPadRight: 1, DPadUp: 2, DPadDown: 3, A: 8, B: 9, X: 10, Start: 11, Back: 12 };
// The standard mapping's button numbers.
const BUTTONS = [[0, CONTROL.A], [1, CONTROL.B], [2, CONTROL.X], [8, CONTROL.Back], [9, CONTROL.Start],
                 [12, CONTROL.DPadUp], [13, CONTROL.DPadDown], [14, CONTROL.DPadLeft], [15, CONTROL.DPadRight]];
// The left stick's axes, and the event each moves.
const STICK = [[0, EVENT.GAMEPAD_STICK], [1, EVENT.GAMEPAD_STICK_Y]];
const STICK_RANGE = 32767;

export class Gamepads {
  // target(): the window that has the keyboard; playing(): whether the program takes
  // input; box: the page's message box.
  constructor(events, { target, playing, box }) {
    this.events = events;
    this.target = target;
    this.playing = playing;
    this.box = box;
    // index -> { held: buttons down, pressed: by control, what the program was told;
    // away: buttons pressed while the program took no input; sticks: its axes as told }
    this.pads = new Map();
    this.polling = false;
    window.addEventListener('gamepadconnected', (e) => this.connect(e.gamepad));
    window.addEventListener('gamepaddisconnected', (e) => this.disconnect(e.gamepad.index));
    // A pad the browser already knows of may have been connected before the page was.
    for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) if (pad) this.connect(pad);
  }

  queue(type, pad, value = 0) { this.events.queue({ type, window: this.target(), pad, value }); }

  connect(pad) {
    if (pad.mapping !== 'standard' || this.pads.has(pad.index)) return;
    this.pads.set(pad.index, { held: new Set(), pressed: new Map(), away: new Set(), sticks: [0, 0] });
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
        const held = !!(pad.buttons[button] && pad.buttons[button].pressed);
        const pressedNow = held && !state.held.has(button);
        if (held) state.held.add(button);
        else state.held.delete(button);
        // A press made while the program took no input is not the program's, even once it
        // does: the press that closes the message box must not reach the game behind it.
        if (pressedNow && !playing) {
          state.away.add(button);
          if (this.box.open && (control === CONTROL.A || control === CONTROL.Start)) this.box.close();
        }
        if (!held) state.away.delete(button);
        const down = held && playing && !state.away.has(button);
        if ((state.pressed.get(control) || false) === down) continue;
        state.pressed.set(control, down);
        this.queue(down ? EVENT.GAMEPAD_DOWN : EVENT.GAMEPAD_UP, pad.index, control);
      }
      for (const [i, [axis, type]] of STICK.entries()) {
        const stick = playing ? Math.round((pad.axes[axis] || 0) * STICK_RANGE) : 0;
        if (stick === state.sticks[i]) continue;
        state.sticks[i] = stick;
        this.queue(type, pad.index, stick);
      }
    }
    requestAnimationFrame(() => this.poll());
  }
}
