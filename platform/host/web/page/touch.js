// A touch screen: on-screen controls over the game, each a key held while a finger is
// on it, and the on-screen keyboard for the program's dialogs (the launcher's name).
// Nothing of this shows until the page knows it is on a touch screen.

export class Touch {
  // keys: the page's keys; windows: the program's windows.
  constructor(root, keys, windows) {
    this.keys = keys;
    this.windows = windows;
    this.panel = root.querySelector('#touch');
    this.typing = root.querySelector('#typing');
    this.typed = '';          // what the on-screen keyboard has typed since it came up
    this.on = navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;
    for (const button of this.panel.querySelectorAll('button')) {
      button.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        button.setPointerCapture(e.pointerId);
        this.press(button, true);
      });
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
        button.addEventListener(type, () => this.press(button, false));
      button.addEventListener('contextmenu', (e) => e.preventDefault());
    }
    window.addEventListener('pointerdown', (e) => {
      if (e.pointerType !== 'touch' || this.on) return;
      this.on = true;
      this.update();
    }, true);
    // A tap on a field that takes text brings the keyboard up (it must come within the
    // tap itself), and one elsewhere sends it away.
    root.querySelector('#screen').addEventListener('pointerup', (e) => {
      if (e.pointerType !== 'touch') return;
      const w = this.windows.focusedWindow;
      if (w && !w.fullscreen && e.target === w.canvas && this.windows.onTextField(w, e))
        this.typing.focus({ preventScroll: true });
      else if (document.activeElement === this.typing)
        this.typing.blur();
    });
    this.typing.addEventListener('focus', () => {
      this.typing.value = this.typed = '';
    });
    this.typing.addEventListener('input', () => this.onTyped());
  }

  press(button, down) {
    if (button.classList.contains('held') === down) return;
    button.classList.toggle('held', down);
    this.keys.hold(button.dataset.key, down, button);
  }

  // The controls play the game, so they show over its full-screen window alone; the
  // on-screen keyboard goes with the dialog it typed into.
  update() {
    const w = this.windows.focusedWindow;
    this.panel.hidden = !(this.on && w && w.visible && w.fullscreen);
    if (document.activeElement === this.typing && !(w && w.visible && !w.fullscreen)) this.typing.blur();
  }

  // What the keyboard changed, as the program's Backspace and text: on-screen keyboards
  // type words by composing them, so only the difference says what was typed.
  onTyped() {
    const now = this.typing.value;
    let same = 0;
    while (same < now.length && same < this.typed.length && now[same] === this.typed[same]) ++same;
    for (let i = same; i < this.typed.length; ++i) this.keys.tap('Backspace');
    this.keys.text(now.slice(same));
    this.typed = now;
  }
}
