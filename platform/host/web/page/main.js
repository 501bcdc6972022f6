// The page around the program: its parts, each with its own job, and what the
// program's host (web_host.js) calls, handed to the part whose job it is.
import { EventQueue } from './host_events.js';
import { Keys } from './keys.js';
import { Touch } from './touch.js';
import { Typing } from './typing.js';
import { Gamepads } from './gamepad.js';
import { Windows } from './windows.js';
import { toggleFullscreen } from './layout.js';
import { Audio } from './audio.js';
import { MessageBox } from './message_box.js';
import { Clipboard } from './clipboard.js';
import { Notes } from './notes.js';
import { makeYield, sleep, Refresh } from './turns.js';
import { Life } from './life.js';
import { keepOffline } from './offline.js';

const site = JSON.parse(document.querySelector('#site').textContent);
const events = new EventQueue();
const notes = new Notes(document.querySelector('#log'));
const box = new MessageBox(document.querySelector('#message'));
const audio = new Audio((text) => notes.tell(text));
const clipboard = new Clipboard();
const refresh = new Refresh();
const life = new Life(document, notes, {
  runtimeFiles: site.runtimeFiles,
  stallSeconds: site.stallSeconds,
  end: () => {
    audio.close();
    windows.destroyAll();
    keys.release();
    events.clear();
  },
  // The program fits its pictures itself, as every host does.
  begin: (module) => {
    windows.place = (areaWidth, areaHeight, width, height) => {
      const at = module._WebPlacePicture(areaWidth, areaHeight, width, height) >> 2;
      const [x, y, w, h] = module.HEAP32.subarray(at, at + 4);
      return { x, y, w, h };
    };
  },
});
const playing = () => life.running && !box.open;
const target = () => windows.focused;
const keys = new Keys(events, { target, playing, box, fullscreen: toggleFullscreen });
const windows = new Windows(document.querySelector('#screen'), events, {
  playing,
  release: () => keys.release(),
  changed: () => {
    touch.update();
    typing.update();
  },
});
const touch = new Touch(document, keys, windows);
const typing = new Typing(document, keys, windows);
const gamepads = new Gamepads(events, { target, playing, box });
document.querySelector('#fullscreen').addEventListener('click', toggleFullscreen);

const page = {
  parts: { events, keys, touch, gamepads, windows, audio, box, life },
  yieldNow: makeYield(),
  sleep: (milliseconds, forEvent, wakeUp) => sleep(milliseconds, forEvent ? events : null, wakeUp),
  refreshMicroseconds: () => Math.round(refresh.microseconds),
  registerKey: (code, dik) => keys.register(code, dik),
  takeEvent: () => events.take(),
  awaitFile: (path, done) => life.awaitFile(path, done),
  createWindow: (...args) => windows.create(...args),
  destroyWindow: (id) => windows.destroy(id),
  showWindow: (id, visible) => windows.show(id, visible),
  setWindowTitle: (id, title) => windows.setTitle(id, title),
  setIcon: (rgba, width, height) => windows.setIcon(rgba, width, height),
  present: (...args) => {
    windows.present(...args);
    keepOfflineOnce();
  },
  hasFocus: (id) => windows.hasFocus(id),
  setWindowFullscreen: (id, fullscreen) => windows.setFullscreen(id, fullscreen),
  isWindowFullscreen: (id) => windows.isFullscreen(id),
  setCursorVisible: (visible) => windows.setCursorVisible(visible),
  setTextField: (id, field, place) => windows.setTextField(id, field, place),
  preferredScale: (width, height) => windows.preferredScale(width, height),
  messageBox: (caption, text, done) => box.show(caption, text, done),
  readClipboard: () => clipboard.read(),
  writeClipboard: (text) => clipboard.write(text),
  openAudio: (render) => audio.open(render),
  closeAudio: () => audio.close(),
  restAudio: (rest) => audio.rest(rest),
  wakeAudio: () => audio.wake(),
};

// The site is kept for playing offline once the launcher shows: on a first visit the
// service worker's downloads then never hold back the page's own.
let kept = false;
function keepOfflineOnce() {
  if (kept) return;
  kept = true;
  keepOffline((text) => notes.tell(text));
}

life.start(page);
