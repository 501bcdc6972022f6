// The page around the program: its windows as canvases, the browser's events turned
// into the host's, message boxes, the full-screen button, sound through Web Audio, the
// runtime files fetched into the program's file system, and what the program says.
'use strict';

// The host's event types and modifier bits (platform/host/host.h).
const EVENT = {
  KEY_DOWN: 0, KEY_UP: 1, TEXT: 2, MOUSE_DOWN: 3, MOUSE_UP: 4, MOUSE_MOVE: 5, MOUSE_WHEEL: 6,
  FOCUS_GAINED: 7, FOCUS_LOST: 8, MINIMIZED: 9, RESTORED: 10, CLOSE: 11, QUIT: 12,
};
const MOD = { SHIFT: 1, CTRL: 2, ALT: 4 };
// Keys left to the browser: reload and its own full screen.
const BROWSER_KEYS = new Set(['F5', 'F11']);

class GorvixPage {
  constructor(root) {
    this.screen = root.querySelector('#screen');
    this.status = root.querySelector('#status');
    this.log = root.querySelector('#log');
    this.overlay = root.querySelector('#message');
    this.fullscreenButton = root.querySelector('#fullscreen');
    this.events = [];
    this.keys = new Map();
    this.windows = new Map();
    this.order = [];          // window ids, bottom to top
    this.focused = 0;
    this.pageFocused = document.hasFocus();
    this.clipboard = '';
    this.closeBox = null;
    this.state = 'loading';
    this.exitCode = null;
    this.lines = [];
    this.loadStart = performance.now();
    this.firstPicture = null;  // milliseconds from the page's start to the first picture
    this.audio = { context: null, node: null, frames: 0, peak: 0, starved: 0, kind: '', resting: false };
    this.refresh = 1e6 / 60;
    this.pressed = new Set();
    this.setUpYield();
    this.measureRefresh();
    this.listen();
  }

  // ---- Turns: a message to ourselves comes back on the browser's next turn, with no
  // timer and so none of the browser's stretching of short timers.
  setUpYield() {
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()();
    this.yieldNow = (wakeUp) => {
      waiting.push(wakeUp);
      channel.port2.postMessage(0);
    };
  }

  measureRefresh() {
    const times = [];
    const step = (t) => {
      times.push(t);
      if (times.length < 31) return requestAnimationFrame(step);
      const gaps = times.slice(1).map((v, i) => v - times[i]).sort((a, b) => a - b);
      const median = gaps[gaps.length >> 1];
      if (median > 2 && median < 100) this.refresh = median * 1000;
    };
    requestAnimationFrame(step);
  }

  refreshMicroseconds() { return Math.round(this.refresh); }

  // ---- Events.
  registerKey(code, dik) { this.keys.set(code, dik); }
  takeEvent() { return this.events.shift(); }
  queue(event) { this.events.push(event); }

  mods(e) {
    return (e.shiftKey ? MOD.SHIFT : 0) | (e.ctrlKey ? MOD.CTRL : 0) | (e.altKey ? MOD.ALT : 0);
  }

  listen() {
    window.addEventListener('keydown', (e) => this.onKey(e, true), true);
    window.addEventListener('keyup', (e) => this.onKey(e, false), true);
    window.addEventListener('mousedown', () => this.resumeAudio(), true);
    window.addEventListener('mouseup', (e) => this.onMouseUp(e), true);
    window.addEventListener('resize', () => this.layout());
    document.addEventListener('fullscreenchange', () => this.layout());
    document.addEventListener('visibilitychange', () => this.onVisibility());
    window.addEventListener('blur', () => this.onPageFocus(false));
    window.addEventListener('focus', () => this.onPageFocus(true));
    this.fullscreenButton.addEventListener('click', () => this.toggleFullscreen());
  }

  onKey(e, down) {
    this.resumeAudio();
    if (this.closeBox) {
      if (down && (e.code === 'Enter' || e.code === 'NumpadEnter' || e.code === 'Escape' || e.code === 'Space')) {
        e.preventDefault();
        this.closeBox();
      }
      return;
    }
    if (this.state !== 'running' || BROWSER_KEYS.has(e.code) || e.metaKey) return;
    // Alt+Enter switches full screen, as on the desktop; it never reaches the program.
    if (down && e.altKey && e.code === 'Enter') {
      e.preventDefault();
      if (!e.repeat) this.toggleFullscreen();
      return;
    }
    const dik = this.keys.get(e.code);
    if (!dik) return;
    // Ctrl combinations stay the browser's too (copy, paste, close the tab) but the
    // program sees them, as the edit field's Ctrl+C and Ctrl+V need.
    if (!e.ctrlKey) e.preventDefault();
    if (down) this.pressed.add(e.code); else if (!this.pressed.delete(e.code)) return;
    const window = this.focused;
    this.queue({ type: down ? EVENT.KEY_DOWN : EVENT.KEY_UP, window, dik, repeat: e.repeat, mods: this.mods(e) });
    if (down && !e.ctrlKey && [...e.key].length === 1) this.queue({ type: EVENT.TEXT, window, text: e.key });
  }

  // Keys held when the page loses the keyboard are let go, as the desktop does.
  releaseKeys() {
    for (const code of this.pressed) this.queue({ type: EVENT.KEY_UP, window: this.focused, dik: this.keys.get(code) });
    this.pressed.clear();
  }

  onVisibility() {
    const id = this.focused;
    if (!id) return;
    if (document.hidden) {
      this.releaseKeys();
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
    if (!focused) this.releaseKeys();
    this.queue({ type: focused ? EVENT.FOCUS_GAINED : EVENT.FOCUS_LOST, window: this.focused });
  }

  hasFocus(id) { return id === this.focused && this.pageFocused && !document.hidden; }

  // The window's logical pixel under the pointer; null in the letterbox around it.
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

  onMouse(w, e, type) {
    if (this.state !== 'running' || this.closeBox) return;
    const at = this.pointAt(w, e, false);
    if (!at) return;
    e.preventDefault();
    if (type === EVENT.MOUSE_DOWN) {
      this.dragging = w;
      if (this.focused !== w.id) this.focus(w.id);
    }
    const button = type === EVENT.MOUSE_MOVE ? ((e.buttons & 1) ? 1 : 0) : [1, 2, 3][e.button] || 0;
    this.queue({ type, window: w.id, x: at.x, y: at.y, button, mods: this.mods(e) });
  }

  onMouseUp(e) {
    // A button let go outside the window still ends the press that began in it.
    const w = this.dragging;
    this.dragging = null;
    if (!w || !this.windows.has(w.id) || e.target === w.canvas || this.state !== 'running') return;
    const at = this.pointAt(w, e, true);
    this.queue({ type: EVENT.MOUSE_UP, window: w.id, x: at.x, y: at.y, button: [1, 2, 3][e.button] || 0,
                 mods: this.mods(e) });
  }

  // ---- Windows.
  createWindow(id, title, width, height, scale, fullscreen, visible, borderless) {
    const frame = document.createElement('div');
    frame.className = 'window';
    const caption = document.createElement('div');
    caption.className = 'caption';
    caption.textContent = title;
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.dataset.window = id;
    const picture = document.createElement('canvas');
    picture.width = width;
    picture.height = height;
    frame.append(caption, canvas);
    const w = { id, title, width, height, scale, fullscreen, borderless, visible, frame, caption, canvas, picture,
                factor: 1, shown: false };
    canvas.addEventListener('mousedown', (e) => this.onMouse(w, e, EVENT.MOUSE_DOWN));
    canvas.addEventListener('mouseup', (e) => this.onMouse(w, e, EVENT.MOUSE_UP));
    canvas.addEventListener('mousemove', (e) => this.onMouse(w, e, EVENT.MOUSE_MOVE));
    canvas.addEventListener('wheel', (e) => {
      if (this.state !== 'running' || !e.deltaY) return;
      e.preventDefault();
      this.queue({ type: EVENT.MOUSE_WHEEL, window: id, y: e.deltaY < 0 ? 1 : -1 });
    }, { passive: false });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    this.windows.set(id, w);
    this.order.push(id);
    this.screen.append(frame);
    this.showWindow(id, visible);
  }

  destroyWindow(id) {
    const w = this.windows.get(id);
    if (!w) return;
    w.frame.remove();
    this.windows.delete(id);
    this.order = this.order.filter((other) => other !== id);
    if (this.focused === id) {
      this.focused = 0;
      const next = [...this.order].reverse().find((other) => this.windows.get(other).visible);
      if (next) this.focus(next);
    }
  }

  // A shown window comes to the top and takes the keyboard, as on the desktop.
  showWindow(id, visible) {
    const w = this.windows.get(id);
    if (!w) return;
    w.visible = visible;
    w.frame.hidden = !visible;
    if (visible) {
      this.order = this.order.filter((other) => other !== id).concat(id);
      this.order.forEach((other, i) => { this.windows.get(other).frame.style.zIndex = String(i + 1); });
      this.layout();
      if (this.focused !== id) this.focus(id);
    }
  }

  focus(id) {
    if (this.focused && this.windows.has(this.focused)) {
      this.releaseKeys();
      this.queue({ type: EVENT.FOCUS_LOST, window: this.focused });
    }
    this.focused = id;
    const w = this.windows.get(id);
    if (w) document.title = w.title || 'Gorvix';
    this.queue({ type: EVENT.FOCUS_GAINED, window: id });
  }

  setWindowTitle(id, title) {
    const w = this.windows.get(id);
    if (!w) return;
    w.title = title;
    w.caption.textContent = title;
    if (this.focused === id) document.title = title || 'Gorvix';
  }

  setWindowFullscreen(id, fullscreen) {
    const w = this.windows.get(id);
    if (!w || w.fullscreen === fullscreen) return;
    w.fullscreen = fullscreen;
    this.layout();
  }

  isWindowFullscreen(id) {
    const w = this.windows.get(id);
    return !!(w && w.fullscreen);
  }

  setCursorVisible(visible) { this.screen.classList.toggle('no-cursor', !visible); }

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

  // The largest whole scale at which the picture fits the page with a fifth to spare.
  preferredScale(width, height) {
    const room = this.screen.getBoundingClientRect();
    let scale = 1;
    while ((scale + 1) * width * 5 <= room.width * 4 && (scale + 1) * height * 5 <= room.height * 4) ++scale;
    return scale;
  }

  // The picture's place in an area of device pixels, as every host fits its picture:
  // the largest size with its aspect kept, whole multiples exact, sizes between them
  // enlarged to the next multiple and smoothed down.
  placePicture(areaWidth, areaHeight, width, height) {
    const at = this.module._WebPlacePicture(areaWidth, areaHeight, width, height) >> 2;
    const [x, y, w, h] = this.module.HEAP32.subarray(at, at + 4);
    return { x, y, w, h };
  }

  // Places every window, centred: a full-screen one as large as the page allows, any
  // other at its own scale (smaller when the page is). The canvas holds the picture at
  // a whole multiple of its pixels: at a whole scale that is the picture on the screen
  // pixel for pixel; between whole scales the browser smooths it down from the next
  // multiple, so pixels stay square and even.
  layout() {
    const room = this.screen.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    for (const w of this.windows.values()) {
      if (!w.visible) continue;
      const captionHeight = w.fullscreen || w.borderless ? 0 : 22;
      w.caption.hidden = captionHeight === 0;
      const areaWidth = Math.floor(room.width * ratio), areaHeight = Math.floor((room.height - captionHeight) * ratio);
      const own = Math.round(w.scale * ratio);
      const place = !w.fullscreen && w.width * own <= areaWidth && w.height * own <= areaHeight
        ? { w: w.width * own, h: w.height * own }
        : this.placePicture(areaWidth, areaHeight, w.width, w.height);
      const factor = Math.max(1, Math.ceil(place.w / w.width));
      const exact = place.w === w.width * factor && place.h === w.height * factor;
      const cssWidth = place.w / ratio, cssHeight = place.h / ratio;
      w.canvas.style.width = cssWidth + 'px';
      w.canvas.style.height = cssHeight + 'px';
      w.canvas.style.imageRendering = exact ? 'pixelated' : 'auto';
      w.frame.style.left = Math.round((room.width - cssWidth) / 2) + 'px';
      w.frame.style.top = Math.round((room.height - cssHeight - captionHeight) / 2) + 'px';
      w.caption.style.width = cssWidth + 'px';
      if (factor !== w.factor) {
        w.factor = factor;
        w.canvas.width = w.width * factor;
        w.canvas.height = w.height * factor;
        this.redraw(w, 0, w.height);
      }
    }
  }

  redraw(w, top, rows) {
    const context = w.canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    const k = w.factor;
    context.drawImage(w.picture, 0, top, w.width, rows, 0, top * k, w.width * k, rows * k);
  }

  present(id, heap, at, width, height, top, rows) {
    const w = this.windows.get(id);
    if (!w || width !== w.width || height !== w.height) return;
    const pixels = new Uint8ClampedArray(heap.buffer, at + top * width * 4, rows * width * 4);
    w.picture.getContext('2d').putImageData(new ImageData(pixels, width, rows), 0, top);
    this.redraw(w, top, rows);
    if (this.firstPicture === null) this.firstPicture = performance.now() - this.loadStart;
  }

  toggleFullscreen() {
    this.resumeAudio();
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
  }

  // ---- Message boxes: modal over the page until the player closes them.
  messageBox(caption, text, done) {
    this.overlay.querySelector('.caption').textContent = caption;
    this.overlay.querySelector('.text').textContent = text;
    const ok = this.overlay.querySelector('button');
    this.overlay.hidden = false;
    ok.focus();
    this.closeBox = () => {
      this.overlay.hidden = true;
      this.closeBox = null;
      ok.onclick = null;
      done();
    };
    ok.onclick = () => this.closeBox();
  }

  // ---- The clipboard: the system's where the browser allows it, else the page's own.
  readClipboard() {
    const own = this.clipboard;
    if (!navigator.clipboard || !navigator.clipboard.readText) return Promise.resolve(own);
    const timeout = new Promise((resolve) => setTimeout(() => resolve(own), 250));
    return Promise.race([navigator.clipboard.readText().catch(() => own), timeout]);
  }

  writeClipboard(text) {
    this.clipboard = text;
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(() => {});
  }

  // ---- Sound: a worklet (or, where none can run, a script processor) plays blocks
  // the program renders on its turns; sound starts on the first key or click.
  audioContext() {
    if (!this.audio.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      this.audio.context = new Context();
    }
    return this.audio.context;
  }

  resumeAudio() {
    const context = this.audio.context;
    if (context && !this.audio.resting && context.state === 'suspended') context.resume().catch(() => {});
  }

  // A suspended context asks the program for nothing until it is resumed.
  restAudio(rest) {
    this.audio.resting = rest;
    const context = this.audio.context;
    if (rest && context && context.state === 'running') context.suspend().catch(() => {});
    if (!rest) this.resumeAudio();
  }

  noteBlock(samples) {
    let peak = this.audio.peak;
    for (let i = 0; i < samples.length; ++i) peak = Math.max(peak, Math.abs(samples[i]));
    this.audio.peak = peak;
    this.audio.frames += samples.length / 2;
  }

  async openAudio(render) {
    const context = this.audioContext();
    if (!context) return 0;
    const block = (frames) => {
      const out = render(frames);
      const samples = out.heap.slice(out.at >> 2, (out.at >> 2) + frames * 2);
      this.noteBlock(samples);
      return samples;
    };
    try {
      if (!context.audioWorklet) throw new Error('no worklet');
      await context.audioWorklet.addModule('audio_worklet.js');
      const node = new AudioWorkletNode(context, 'gorvix-output', { numberOfInputs: 0, outputChannelCount: [2] });
      node.port.onmessage = (e) => {
        this.audio.starved = e.data.starved;
        const samples = block(e.data.frames);
        node.port.postMessage(samples, [samples.buffer]);
      };
      node.connect(context.destination);
      this.audio.node = node;
      this.audio.kind = 'worklet';
    } catch (error) {
      if (!context.createScriptProcessor) return 0;
      const node = context.createScriptProcessor(2048, 0, 2);
      node.onaudioprocess = (e) => {
        const left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
        const samples = block(left.length);
        for (let i = 0; i < left.length; ++i) {
          left[i] = samples[2 * i];
          right[i] = samples[2 * i + 1];
        }
      };
      node.connect(context.destination);
      this.audio.node = node;
      this.audio.kind = 'script';
    }
    this.resumeAudio();
    return context.sampleRate;
  }

  closeAudio() {
    if (!this.audio.node) return;
    this.audio.node.disconnect();
    if (this.audio.node.port) this.audio.node.port.onmessage = null;
    this.audio.node = null;
    this.audio.resting = false;
  }

  // ---- The program's life.
  say(text) { this.status.textContent = text; }

  print(line, error) {
    this.lines.push(line);
    if (!error) return console.log(line);
    console.warn(line);
    this.log.hidden = false;
    this.log.textContent += line + '\n';
  }

  ended(code) {
    if (this.state === 'ended') return;
    this.state = 'ended';
    this.exitCode = code;
    this.closeAudio();
    for (const id of [...this.windows.keys()]) this.destroyWindow(id);
    this.say(code === 0 ? 'Gorvix has ended. Reload the page to play again.'
                        : `Gorvix could not start (exit code ${code}). Reload the page to try again.`);
  }

  failed(what) {
    this.state = 'ended';
    this.say('Gorvix stopped: ' + what);
  }

  // Every runtime file the build listed, fetched before the program starts; one that
  // cannot be had is left out, and the program says what it missed.
  async fetchFiles(names) {
    const files = [];
    for (const name of names) {
      try {
        const response = await fetch(name);
        if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
        files.push({ name, bytes: new Uint8Array(await response.arrayBuffer()) });
      } catch (error) {
        this.print(`page: could not fetch ${name}: ${error.message}`, true);
      }
    }
    return files;
  }

  // trace: a file in the program's file system for the layer's trace of its calls,
  // which the page benchmark reads (the page's address asks for it with ?trace).
  async start(createProgram, runtimeFiles, trace = new URLSearchParams(location.search).has('trace')) {
    this.say('Loading…');
    const files = await this.fetchFiles(runtimeFiles);
    await createProgram({
      page: this,
      print: (line) => this.print(line, false),
      printErr: (line) => this.print(line, true),
      preRun: [(module) => {
        this.module = module;
        if (trace) module.ENV.GORVIX_TRACE = 'trace.txt';
        for (const { name, bytes } of files) {
          const folder = name.slice(0, name.lastIndexOf('/'));
          if (folder && !module.FS.analyzePath(folder).exists) module.FS.mkdirTree(folder);
          module.FS.writeFile(name, bytes);
        }
      }],
      onRuntimeInitialized: () => {
        this.state = 'running';
        this.say('');
      },
      onExit: (code) => this.ended(code),
      onAbort: (what) => this.failed(String(what)),
    });
  }
}
