// A touch screen: on-screen controls over the game, each a key held while a finger is
// on it, sized to the room beside the playfield or below it; and the page laid out for
// it (page.css, the root's class "touch"), with a help button for the keys. Nothing of
// this shows until the page knows it is on a touch screen.

// The playfield in the game's picture, which no control may cover.
const PICTURE = { width: 800, height: 600 };
const PLAYFIELD = { left: 100, top: 100, right: 700, bottom: 500 };
// The round controls' size in CSS px: what a thumb needs at least, and at most.
const SMALLEST = 44, LARGEST = 64;

export class Touch {
  // keys: the page's keys; windows: the program's windows.
  constructor(root, keys, windows) {
    this.keys = keys;
    this.windows = windows;
    this.root = root.documentElement;
    this.panel = root.querySelector('#touch');
    this.left = this.panel.querySelector('.left');
    this.right = this.panel.querySelector('.right');
    const header = root.querySelector('header');
    const help = root.querySelector('#help');
    help.addEventListener('click', () => {
      help.setAttribute('aria-expanded', String(header.classList.toggle('help')));
    });
    this.on = navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;
    this.root.classList.toggle('touch', this.on);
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
      this.root.classList.add('touch');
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
    if (!this.panel.hidden) this.fit(w.canvas.getBoundingClientRect());
  }

  // The controls' size: two round ones abreast under a long one, in the bottom corners,
  // as large as the room beside the playfield takes, or the room below it.
  fit(picture) {
    const screen = this.panel.getBoundingClientRect();
    const [left, right] = [this.left, this.right].map((group) => getComputedStyle(group));
    const side = Math.max(parseFloat(left.left), parseFloat(right.right));
    const bottom = parseFloat(left.bottom), gap = parseFloat(left.columnGap);
    const beside = picture.left + picture.width * PLAYFIELD.left / PICTURE.width - screen.left;
    const below = screen.bottom - picture.top - picture.height * PLAYFIELD.bottom / PICTURE.height;
    // Clear of the playfield by a gap.
    const size = Math.max((beside - 2 * side - gap) / 2, below - bottom - 2 * gap - SMALLEST);
    this.panel.style.setProperty('--control', Math.floor(Math.min(LARGEST, Math.max(SMALLEST, size))) + 'px');
  }
}
