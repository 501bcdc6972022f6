// Text from any keyboard into the program's dialogs (the launcher's name): a tap or a
// click on a field that takes text focuses the page's own text field, which brings an
// on-screen keyboard up and takes what input methods, composed letters and inserted
// text send without keys of their own; a tap or a click elsewhere sends it away. Keys
// with text of their own reach the program as keys (keys.js) and never this field.

export class Typing {
  // keys: the page's keys; windows: the program's windows.
  constructor(root, keys, windows) {
    this.keys = keys;
    this.windows = windows;
    this.field = root.querySelector('#typing');
    this.typed = '';          // what the field holds since it was focused, letter by letter
    // On a field that takes text, the focus must come within the tap itself for an
    // on-screen keyboard to come up.
    root.querySelector('#screen').addEventListener('pointerup', (e) => {
      if (!e.isPrimary) return;
      const w = this.windows.focusedWindow;
      if (w && !w.fullscreen && e.target === w.canvas && this.windows.onTextField(w, e))
        this.field.focus({ preventScroll: true });
      else if (document.activeElement === this.field)
        this.field.blur();
    });
    this.field.addEventListener('focus', () => {
      this.field.value = '';
      this.typed = '';
    });
    // The program sees Ctrl's keys and pastes or undoes at them itself: what the browser
    // would do to the field at the same keys is not typed a second time.
    let ctrl = false;
    this.field.addEventListener('keydown', (e) => { ctrl = e.ctrlKey; });
    this.field.addEventListener('keyup', (e) => { ctrl = e.ctrlKey; });
    this.field.addEventListener('beforeinput', (e) => {
      if (ctrl) e.preventDefault();
    });
    this.field.addEventListener('input', () => this.onTyped());
  }

  // The field goes with the dialog it typed into.
  update() {
    const w = this.windows.focusedWindow;
    if (document.activeElement === this.field && !(w && w.visible && !w.fullscreen)) this.field.blur();
  }

  // What the field changed, as the program's Backspace and text: on-screen keyboards and
  // input methods type words by composing them, so only the difference says what was
  // typed. Letter by letter, as the program counts them.
  onTyped() {
    const now = [...this.field.value];
    let same = 0;
    while (same < now.length && same < this.typed.length && now[same] === this.typed[same]) ++same;
    for (let i = same; i < this.typed.length; ++i) this.keys.tap('Backspace');
    this.keys.text(now.slice(same).join(''));
    this.typed = now;
  }
}
