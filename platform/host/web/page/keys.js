// The keyboard: the browser's keys turned into the program's, through the table of key
// codes the program registers (its DirectInput key numbers). A key held is remembered
// until it is let go, so that keys held when the page loses the keyboard are let go.
import { EVENT, modifiers } from './host_events.js';

// Keys left to the browser: reload and its own full screen.
const BROWSER_KEYS = new Set(['F5', 'F11']);
const CLOSING_KEYS = new Set(['Enter', 'NumpadEnter', 'Escape', 'Space']);

export class Keys {
  // target(): the window that has the keyboard (0 for none); playing(): whether the
  // program takes keys; box: the page's message box; fullscreen(): Alt+Enter's switch.
  constructor(events, { target, playing, box, fullscreen }) {
    this.events = events;
    this.target = target;
    this.playing = playing;
    this.box = box;
    this.fullscreen = fullscreen;
    this.table = new Map();
    this.held = new Set();
    window.addEventListener('keydown', (e) => this.onKey(e, true), true);
    window.addEventListener('keyup', (e) => this.onKey(e, false), true);
  }

  register(code, dik) { this.table.set(code, dik); }

  onKey(e, down) {
    if (this.box.open) {
      if (down && CLOSING_KEYS.has(e.code)) {
        e.preventDefault();
        this.box.close();
      }
      return;
    }
    if (!this.playing() || BROWSER_KEYS.has(e.code) || e.metaKey) return;
    // Alt+Enter switches full screen, as on the desktop; it never reaches the program.
    if (down && e.altKey && e.code === 'Enter') {
      e.preventDefault();
      if (!e.repeat) this.fullscreen();
      return;
    }
    const dik = this.table.get(e.code);
    if (!dik) return;
    // Ctrl combinations stay the browser's too (copy, paste, close the tab) but the
    // program sees them, as the edit field's Ctrl+C and Ctrl+V need.
    if (!e.ctrlKey) e.preventDefault();
    if (down) this.held.add(e.code); else if (!this.held.delete(e.code)) return;
    const window = this.target();
    this.events.queue({ type: down ? EVENT.KEY_DOWN : EVENT.KEY_UP, window, dik, repeat: e.repeat, mods: modifiers(e) });
    if (down && !e.ctrlKey && [...e.key].length === 1) this.events.queue({ type: EVENT.TEXT, window, text: e.key });
  }

  // Keys held when the page loses the keyboard are let go, as the desktop does.
  release() {
    const window = this.target();
    for (const code of this.held) this.events.queue({ type: EVENT.KEY_UP, window, dik: this.table.get(code) });
    this.held.clear();
  }
}
