// A touch screen: on-screen controls over the game, each a key held while a finger is
// on it. Nothing of this shows until the page knows it is on a touch screen.

export class Touch {
  // keys: the page's keys; windows: the program's windows.
  constructor(root, keys, windows) {
    this.keys = keys;
    this.windows = windows;
    this.panel = root.querySelector('#touch');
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
  }

  press(button, down) {
    if (button.classList.contains('held') === down) return;
    button.classList.toggle('held', down);
    this.keys.hold(button.dataset.key, down, button);
  }

  // The controls play the game, so they show over its full-screen window alone.
  update() {
    const w = this.windows.focusedWindow;
    this.panel.hidden = !(this.on && w && w.visible && w.fullscreen);
  }
}
