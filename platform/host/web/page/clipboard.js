// The clipboard: the system's where the browser allows it, else the page's own.
export class Clipboard {
  constructor() { this.own = ''; }

  read() {
    const own = this.own;
    if (!navigator.clipboard || !navigator.clipboard.readText) return Promise.resolve(own);
    const timeout = new Promise((resolve) => setTimeout(() => resolve(own), 250));
    return Promise.race([navigator.clipboard.readText().catch(() => own), timeout]);
  }

  write(text) {
    this.own = text;
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(() => {});
  }
}
