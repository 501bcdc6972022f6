// The program's message boxes: modal over the page until the player closes them.
export class MessageBox {
  constructor(overlay) {
    this.overlay = overlay;
    this.ok = overlay.querySelector('button');
    this.done = null;
    this.ok.addEventListener('click', () => this.close());
  }

  get open() { return this.done !== null; }

  show(caption, text, done) {
    this.overlay.querySelector('.caption').textContent = caption;
    this.overlay.querySelector('.text').textContent = text;
    this.overlay.hidden = false;
    this.done = done;
    this.ok.focus();
  }

  close() {
    if (!this.done) return;
    const done = this.done;
    this.overlay.hidden = true;
    this.done = null;
    done();
  }
}
