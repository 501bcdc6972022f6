// The program's windows as canvases on the page: stacked, focused, laid out, drawn, and
// the pointer's events on them; the page's visibility and focus as the window's.
import { EVENT, modifiers } from './host_events.js';
import { placeWindow, preferredScale } from './layout.js';

const BUTTONS = [1, 2, 3];

export class Windows {
  // playing(): whether the program takes the pointer; release(): lets go of held keys;
  // changed(): the windows shown, laid out, their full screen or the focus changed.
  constructor(screen, events, { playing, release, changed }) {
    this.screen = screen;
    this.events = events;
    this.playing = playing;
    this.release = release;
    this.changed = changed;
    this.all = new Map();
    this.order = [];          // window ids, bottom to top
    this.focused = 0;
    this.pageFocused = document.hasFocus();
    this.dragging = null;
    this.place = null;        // the program's fitting of a picture, once it runs
    window.addEventListener('pointerup', (e) => this.onPointerUp(e), true);
    // The screen's size follows the page's, its full screen, the header's lines and the warnings.
    new ResizeObserver(() => this.layout()).observe(screen);
    document.addEventListener('visibilitychange', () => this.onVisibility());
    window.addEventListener('blur', () => this.onPageFocus(false));
    window.addEventListener('focus', () => this.onPageFocus(true));
  }

  queue(event) { this.events.queue(event); }

  // The program's scale is the one layout() finds for the window, found again as the page changes.
  create(id, title, width, height, scale, fullscreen, visible, borderless) {
    const frame = document.createElement('div');
    frame.className = 'window';
    const caption = document.createElement('div');
    caption.className = 'caption';
    caption.textContent = title;
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.dataset.window = id;
    frame.append(caption, canvas);
    // The canvas keeps its context, and the window the picture it draws from, between presents.
    const w = { id, title, width, height, fullscreen, borderless, visible, frame, caption, canvas,
                context: canvas.getContext('2d', { alpha: false }), image: null, textFields: new Map() };
    // Pointer events: a mouse, a pen and a finger on a touch screen alike.
    canvas.addEventListener('pointerdown', (e) => this.onPointer(w, e, EVENT.MOUSE_DOWN));
    canvas.addEventListener('pointerup', (e) => this.onPointer(w, e, EVENT.MOUSE_UP));
    canvas.addEventListener('pointermove', (e) => this.onPointer(w, e, EVENT.MOUSE_MOVE));
    canvas.addEventListener('wheel', (e) => {
      if (!this.playing() || !e.deltaY) return;
      e.preventDefault();
      this.queue({ type: EVENT.MOUSE_WHEEL, window: id, y: e.deltaY < 0 ? 1 : -1 });
    }, { passive: false });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    this.all.set(id, w);
    this.order.push(id);
    this.screen.append(frame);
    this.show(id, visible);
  }

  destroy(id) {
    const w = this.all.get(id);
    if (!w) return;
    w.frame.remove();
    this.all.delete(id);
    this.order = this.order.filter((other) => other !== id);
    if (this.focused === id) {
      this.focused = 0;
      const next = [...this.order].reverse().find((other) => this.all.get(other).visible);
      if (next) this.focus(next);
    }
    this.changed();
  }

  destroyAll() {
    for (const id of [...this.all.keys()]) this.destroy(id);
  }

  // A shown window comes to the top and takes the keyboard, as on the desktop.
  show(id, visible) {
    const w = this.all.get(id);
    if (!w) return;
    w.visible = visible;
    w.frame.hidden = !visible;
    if (visible) {
      this.order = this.order.filter((other) => other !== id).concat(id);
      this.order.forEach((other, i) => { this.all.get(other).frame.style.zIndex = String(i + 1); });
      this.layout();
      if (this.focused !== id) this.focus(id);
    }
    this.changed();
  }

  focus(id) {
    if (this.focused && this.all.has(this.focused)) {
      this.release();
      this.queue({ type: EVENT.FOCUS_LOST, window: this.focused });
    }
    this.focused = id;
    const w = this.all.get(id);
    if (w) document.title = w.title || 'Gorvix';
    this.queue({ type: EVENT.FOCUS_GAINED, window: id });
    this.changed();
  }

  // The window that has the keyboard, if any.
  get focusedWindow() { return this.all.get(this.focused); }

  hasFocus(id) { return id === this.focused && this.pageFocused && !document.hidden; }

  setTitle(id, title) {
    const w = this.all.get(id);
    if (!w) return;
    w.title = title;
    w.caption.textContent = title;
    if (this.focused === id) document.title = title || 'Gorvix';
  }

  setFullscreen(id, fullscreen) {
    const w = this.all.get(id);
    if (!w || w.fullscreen === fullscreen) return;
    w.fullscreen = fullscreen;
    this.layout();
    this.changed();
  }

  isFullscreen(id) {
    const w = this.all.get(id);
    return !!(w && w.fullscreen);
  }

  setCursorVisible(visible) { this.screen.classList.toggle('no-cursor', !visible); }

  // The fields of a window that take typed text, by the program's name for each, at
  // their place in the window's pixels (null: gone), for the on-screen keyboard.
  setTextField(id, field, place) {
    const w = this.all.get(id);
    if (!w) return;
    if (place) w.textFields.set(field, place);
    else w.textFields.delete(field);
  }

  // Whether a pointer's event lies on a field of window w that takes typed text.
  onTextField(w, e) {
    const at = this.pointAt(w, e, false);
    return !!at && [...w.textFields.values()].some((f) => at.x >= f.x && at.x < f.x + f.width &&
                                                         at.y >= f.y && at.y < f.y + f.height);
  }

  // The program's icon, as the page's.
  setIcon(rgba, width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
    let link = document.querySelector('link[rel="icon"]');
    if (!link) {
      link = document.createElement('link');
      link.rel = 'icon';
      document.head.append(link);
    }
    link.href = canvas.toDataURL('image/png');
  }

  preferredScale(width, height) { return preferredScale(this.screen.getBoundingClientRect(), width, height); }

  layout() {
    const room = this.screen.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    for (const w of this.all.values()) if (w.visible) placeWindow(w, room, ratio, this.place);
    this.changed();
  }

  present(id, heap, at, width, height, top, rows) {
    const w = this.all.get(id);
    if (!w || width !== w.width || height !== w.height) return;
    // The window's whole picture where it lies in the program's memory, made again only
    // when that moved (or the memory grew); only the rows that changed are drawn from it.
    if (!w.image || w.image.data.buffer !== heap.buffer || w.image.data.byteOffset !== at)
      w.image = new ImageData(new Uint8ClampedArray(heap.buffer, at, width * height * 4), width, height);
    w.context.putImageData(w.image, 0, 0, 0, top, width, rows);
  }

  // ---- The pointer: the window's logical pixel under it; null in the letterbox. A
  // finger is one button, and only the first of several fingers is the pointer.
  pointAt(w, e, clamp) {
    const box = w.canvas.getBoundingClientRect();
    let x = Math.floor((e.clientX - box.left) * w.width / box.width);
    let y = Math.floor((e.clientY - box.top) * w.height / box.height);
    if (clamp) {
      x = Math.min(Math.max(x, 0), w.width - 1);
      y = Math.min(Math.max(y, 0), w.height - 1);
    } else if (x < 0 || y < 0 || x >= w.width || y >= w.height) {
      return null;
    }
    return { x, y };
  }

  onPointer(w, e, type) {
    if (!this.playing() || !e.isPrimary) return;
    const at = this.pointAt(w, e, false);
    if (!at) return;
    // Also keeps the browser from making mouse events of a finger's.
    e.preventDefault();
    if (type === EVENT.MOUSE_DOWN) {
      this.dragging = w;
      if (this.focused !== w.id) this.focus(w.id);
    }
    const button = type === EVENT.MOUSE_MOVE ? ((e.buttons & 1) ? 1 : 0) : BUTTONS[e.button] || 0;
    this.queue({ type, window: w.id, x: at.x, y: at.y, button, mods: modifiers(e) });
  }

  onPointerUp(e) {
    // A button let go outside the window still ends the press that began in it.
    const w = this.dragging;
    this.dragging = null;
    if (!w || !e.isPrimary || !this.all.has(w.id) || e.target === w.canvas || !this.playing()) return;
    const at = this.pointAt(w, e, true);
    this.queue({ type: EVENT.MOUSE_UP, window: w.id, x: at.x, y: at.y, button: BUTTONS[e.button] || 0,
                 mods: modifiers(e) });
  }

  // ---- A hidden page is a minimised window; a page without the focus, a window without.
  onVisibility() {
    const id = this.focused;
    if (!id) return;
    if (document.hidden) {
      this.release();
      this.queue({ type: EVENT.FOCUS_LOST, window: id });
      this.queue({ type: EVENT.MINIMIZED, window: id });
    } else {
      this.queue({ type: EVENT.RESTORED, window: id });
      this.queue({ type: EVENT.FOCUS_GAINED, window: id });
    }
  }

  onPageFocus(focused) {
    if (this.pageFocused === focused) return;
    this.pageFocused = focused;
    if (!this.focused || document.hidden) return;
    if (!focused) this.release();
    this.queue({ type: focused ? EVENT.FOCUS_GAINED : EVENT.FOCUS_LOST, window: this.focused });
  }
}
