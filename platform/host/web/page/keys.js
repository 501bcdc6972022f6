// Keys: the browser's keys, and the page's on-screen controls, turned into the
// program's through the table of key codes the program registers (its DirectInput key
// numbers). A key held is remembered with what holds it until the last holder lets go,
// and keys held when the page loses the keyboard are let go.
import { EVENT, modifiers } from './host_events.js';

// Keys left to the browser: reload and its own full screen.
const BROWSER_KEYS = new Set(['F5', 'F11']);
const CLOSING_KEYS = new Set(['Enter', 'NumpadEnter', 'Escape', 'Space']);
// On-screen keyboards name no physical key for these, only what they do.
const CODES_OF_KEYS = { Enter: 'Enter', Backspace: 'Backspace', Tab: 'Tab' };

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
    this.held = new Map();    // code -> the set of what holds it ('keyboard', a control)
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
    // Keys that an input method or a dead key takes for a letter it composes are its
    // own: the letter comes as text (typing.js).
    if (e.isComposing || e.key === 'Dead' || e.key === 'Process') return;
    const code = e.code || CODES_OF_KEYS[e.key];
    if (!this.playing() || BROWSER_KEYS.has(code) || e.metaKey) return;
    // Alt+Enter switches full screen, as on the desktop; it never reaches the program.
    if (down && e.altKey && code === 'Enter') {
      e.preventDefault();
      if (!e.repeat) this.fullscreen();
      return;
    }
    if (!this.table.has(code)) return;
    // Ctrl combinations stay the browser's too (copy, paste, close the tab) but the
    // program sees them, as the edit field's Ctrl+C and Ctrl+V need.
    if (!e.ctrlKey) e.preventDefault();
    if (!this.hold(code, down, 'keyboard', e.repeat, modifiers(e))) return;
    if (down && !e.ctrlKey && [...e.key].length === 1) this.text(e.key);
  }

  // A key pressed or let go by holder; false when that changes nothing for the program
  // (a key let go that was not held). Another holder's press of a held key is a repeat.
  hold(code, down, holder, repeat = false, mods = 0) {
    const dik = this.table.get(code);
    if (!dik || (down && !this.playing())) return false;
    const holders = this.held.get(code) || new Set();
    if (down) {
      repeat = repeat || holders.size > 0;
      holders.add(holder);
      this.held.set(code, holders);
    } else {
      if (!holders.delete(holder)) return false;
      if (holders.size) return true;
      this.held.delete(code);
    }
    this.events.queue({ type: down ? EVENT.KEY_DOWN : EVENT.KEY_UP, window: this.target(), dik, repeat, mods });
    return true;
  }

  // Text typed without a key of its own, as an on-screen keyboard types.
  text(text) {
    if (!this.playing()) return;
    for (const character of text) this.events.queue({ type: EVENT.TEXT, window: this.target(), text: character });
  }

  // A key pressed and let go at once.
  tap(code) {
    if (this.hold(code, true, 'tap')) this.hold(code, false, 'tap');
  }

  // Keys held when the page loses the keyboard are let go, as the desktop does.
  release() {
    const window = this.target();
    for (const code of this.held.keys()) this.events.queue({ type: EVENT.KEY_UP, window, dik: this.table.get(code) });
    this.held.clear();
  }
}
