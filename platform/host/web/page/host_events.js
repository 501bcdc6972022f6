// The host's events as the page queues them for the program, which takes one at a time
// on its turns (platform/host/host.h has the types and modifier bits).
export const EVENT = {
  KEY_DOWN: 0, KEY_UP: 1, TEXT: 2, MOUSE_DOWN: 3, MOUSE_UP: 4, MOUSE_MOVE: 5, MOUSE_WHEEL: 6,
  FOCUS_GAINED: 7, FOCUS_LOST: 8, MINIMIZED: 9, RESTORED: 10, CLOSE: 11, QUIT: 12,
  // The page's own, which the web host hands to the gamepad keys (web_bridge.h).
  GAMEPAD_DOWN: 100, GAMEPAD_UP: 101, GAMEPAD_STICK: 102, GAMEPAD_REMOVED: 103, GAMEPAD_STICK_Y: 104,
};
const MOD = { SHIFT: 1, CTRL: 2, ALT: 4 };

export function modifiers(e) {
  return (e.shiftKey ? MOD.SHIFT : 0) | (e.ctrlKey ? MOD.CTRL : 0) | (e.altKey ? MOD.ALT : 0);
}

export class EventQueue {
  constructor() {
    this.events = [];
    this.waiter = null;
  }

  queue(event) {
    this.events.push(event);
    this.wakeOnEvent(this.waiter);
  }

  take() { return this.events.shift(); }
  // An ended program's events, and its wait, go with it.
  clear() {
    this.events.length = 0;
    this.waiter = null;
  }

  // wake() comes once, at the next event queued, or soon when one is queued already
  // (after the handler that queued it, so that all it queues is there for the program);
  // null: no call.
  wakeOnEvent(wake) {
    this.waiter = wake;
    if (!wake || !this.events.length) return;
    this.waiter = null;
    queueMicrotask(wake);
  }
}
