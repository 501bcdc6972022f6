// What the page has to tell the player beside the game: warnings in its own words,
// above the screen (never over it), until the player dismisses them.
export class Notes {
  constructor(panel) {
    this.panel = panel;
    this.text = panel.querySelector('pre');
    panel.querySelector('.dismiss').addEventListener('click', () => this.dismiss());
  }

  tell(line) {
    this.text.textContent += line + '\n';
    this.panel.hidden = false;
  }

  dismiss() {
    this.panel.hidden = true;
    this.text.textContent = '';
  }
}
