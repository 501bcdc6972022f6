// The page in the system's Chromium: the launcher's pixels against the headless host's,
// keys, clicks, touch and a gamepad through the page, the game moving and heard, the
// levels to victory, the end and playing again, the page offline, its failures in its
// own words, and the site as served and installed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { get as httpGet } from 'node:http';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { BROWSER, serveSite, launchBrowser, openPage, waitFor, readWindow, readPng, readBmp } from './support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const SITE = process.env.GORVIX_SITE || join(here, '../../build-web/site');
const golden = (name) => join(here, 'golden', name);

// Each test runs in Chromium and in Firefox (GORVIX_BROWSER), but what one cannot do there.
// Firefox on a machine without a sound device opens no output (its context stays
// suspended, whatever it is allowed), so its mixer is never asked for sound there.
const HEARD = BROWSER !== 'firefox';
const NOT_HEARD = !HEARD && 'Firefox has no sound output on a machine without a sound device';
// WebDriver's Enter in Firefox is the keypad's; its Return is the main Enter key.
const ENTER = BROWSER === 'firefox' ? '\uE006' : 'Enter';
const heard = (o, what) => HEARD && waitFor(o, () => window.gorvix.audio.peak > 0.05, what, 3000);

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

// replaced: files served with other bytes; touch: the page on a touch screen, ratio its
// device pixels to a CSS pixel.
async function open(hidden = [], width = 1024, height = 768, beforeLoad = null,
                    { replaced = {}, touch = false, ratio = 1 } = {}) {
  const site = await serveSite(SITE, hidden, replaced);
  const opened = await openPage(browser, site.url, width, height, beforeLoad, touch, ratio);
  opened.site = site;
  opened.close = async () => { await opened.page.close(); await site.close(); };
  return opened;
}

const windowCount = (o) => o.page.evaluate(() => document.querySelectorAll('#screen canvas').length);

// How many pixels of two pictures of one size differ in colour, and the first of them.
function difference(a, b, area = { left: 0, top: 0, right: a.width, bottom: a.height }) {
  let count = 0, first = null;
  for (let y = area.top; y < area.bottom; ++y)
    for (let x = area.left; x < area.right; ++x) {
      const i = (y * a.width + x) * 4;
      if (a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] || a.rgba[i + 2] !== b.rgba[i + 2]) {
        if (!first) first = { x, y };
        ++count;
      }
    }
  return { count, first };
}

async function expectPicture(o, name, timeout = 3000) {
  const want = await readPng(golden(name));
  const until = Date.now() + timeout;
  let shown, diff;
  do {
    shown = await readWindow(o.page, 0);
    diff = difference(shown, want);
    if (diff.count === 0) break;
    await new Promise((r) => setTimeout(r, 50));
  } while (Date.now() < until);
  assert.equal(shown.width, want.width);
  assert.equal(shown.height, want.height);
  assert.equal(diff.count, 0, `${diff.count} pixels differ from ${name}, the first at ${JSON.stringify(diff.first)}`);
  return shown;
}

const launcherShown = (o) => waitFor(o, () => window.gorvix && window.gorvix.firstPicture !== null, 'the launcher');
const gameShown = (o) => waitFor(o, () => [...window.gorvix.windows.values()].some((w) => w.width === 800 && w.visible),
                                 'the game window');
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
// PLAY by Enter, as the launcher opens: the game window with its intro.
async function startGame(o) {
  await launcherShown(o);
  await o.page.keyboard.press('Enter');
  await gameShown(o);
}

test('the launcher shows the headless host\'s picture pixel for pixel, at a whole scale', async () => {
  const o = await open();
  try {
    await launcherShown(o);
    const shown = await expectPicture(o, 'launcher.png');
    assert.equal(shown.scale, 2, 'a 1024 x 768 page shows the launcher at twice its size');
    assert.ok(shown.exact, 'a whole scale is drawn pixelated');
    const started = await o.page.evaluate(() => window.gorvix.firstPicture);
    console.log(`launcher shown ${started.toFixed(0)} ms after the page started`);
  } finally {
    await o.close();
  }
});

test('Tab and typing land in the name field', async () => {
  const o = await open();
  try {
    await launcherShown(o);
    // At once, as a fast typist or a paste tool sends them: each key reaches the control
    // that has the focus when its turn comes.
    await o.page.keyboard.press('Tab');
    await o.page.keyboard.press('Tab');
    await o.page.keyboard.type('Zed');
    await expectPicture(o, 'launcher-named.png');
  } finally {
    await o.close();
  }
});

test('the page keeps the game\'s keys from the browser and leaves it reload and full screen', async () => {
  const o = await open();
  try {
    await launcherShown(o);
    // Heard after the page's own handler, as the browser's default action would be.
    await o.page.evaluate(() => {
      window.kept = {};
      window.addEventListener('keydown', (e) => { window.kept[e.code] = e.defaultPrevented; e.preventDefault(); });
    });
    const keys = ['F1', 'F7', 'F12', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Escape', 'Tab', 'Space'];
    for (const key of keys) await o.page.keyboard.press(key === 'Space' ? ' ' : key);
    await o.page.keyboard.press('F5');
    await o.page.keyboard.press('F11');
    const kept = await o.page.evaluate(() => window.kept);
    for (const key of keys) assert.equal(kept[key], true, `${key} is the game's`);
    assert.equal(kept.F5, false, 'F5 reloads the page');
    assert.equal(kept.F11, false, 'F11 is the browser\'s full screen');
    // A dead key, and a key while an input method composes, are theirs: the letter they
    // make comes as text.
    const composing = await o.page.evaluate(() => [{ key: 'Dead', code: 'Quote' },
                                                    { key: 'n', code: 'KeyN', isComposing: true }].map((init) => {
      window.dispatchEvent(new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true }));
      return window.kept[init.code];
    }));
    assert.deepEqual(composing, [false, false], 'a dead key and a composing key are left to the input method');
  } finally {
    await o.close();
  }
});

test('a click in the letterbox does nothing, a click on PLAY through it starts the game', async () => {
  // A page too small for the launcher: it is shrunk, off any whole scale, and centred.
  const o = await open([], 320, 300);
  const resize = async (width, height) => {
    await o.page.setViewport({ width, height });
    await waitFor(o, (width, height) => innerWidth === width && innerHeight === height, `${width} x ${height}`,
                  3000, width, height);
    await pause(100);
  };
  try {
    await launcherShown(o);
    // The smallest pages fold the header away and give the launcher their whole height.
    for (const [width, height] of [[320, 240], [200, 150]]) {
      await resize(width, height);
      const [header, canvas] = await o.page.evaluate(() => ['header', '#screen canvas'].map(
        (selector) => document.querySelector(selector).getBoundingClientRect().height));
      assert.deepEqual([header, Math.round(canvas)], [0, height - 22], `at ${width} x ${height}: no header`);
    }
    await resize(320, 300);
    const boxes = JSON.parse(await readFile(golden('launcher.json'), 'utf8'));
    const shown = await readWindow(o.page, 0);
    assert.ok(shown.box.width < shown.width, 'the launcher is shrunk to fit');
    assert.ok(!shown.exact, 'between whole scales the picture is smoothed');
    const toPage = (x, y) => [shown.box.x + (x + 0.5) * shown.box.width / shown.width,
                              shown.box.y + (y + 0.5) * shown.box.height / shown.height];
    const screen = await o.page.evaluate(() => document.querySelector('#screen').getBoundingClientRect().toJSON());
    await o.page.mouse.click(screen.x + 2, screen.y + screen.height - 2);
    await pause(200);
    assert.equal(await windowCount(o), 1, 'a click beside the launcher reaches no control');
    const [left, top, width, height] = boxes.play;
    await o.page.mouse.click(...toPage(left + width / 2, top + height / 2));
    await gameShown(o);
  } finally {
    await o.close();
  }
});

// The dragon's column: the middle of the reddest pixels in the band it walks in.
function dragonX(picture) {
  let sum = 0, count = 0;
  for (let y = 400; y < 500; ++y)
    for (let x = 100; x < 700; ++x) {
      const i = (y * picture.width + x) * 4;
      const [r, g, b] = [picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]];
      if (r > 150 && g < 90 && b < 90) {
        sum += x;
        ++count;
      }
    }
  return count ? sum / count : NaN;
}

async function hold(o, key, ms) {
  await o.page.keyboard.down(key);
  await pause(ms);
  await o.page.keyboard.up(key);
}

// From the intro, newGame() starts a game and walkLeft() walks the dragon left (each
// the input of one kind); the dragon's column after the walk.
async function expectGameAndWalk(o, newGame, walkLeft) {
  const intro = await readWindow(o.page, 0);
  await newGame();
  await pause(300);
  const playing = await readWindow(o.page, 0);
  assert.ok(difference(intro, playing).count > 1000, 'a new game starts');
  const from = dragonX(playing);
  await walkLeft();
  const walked = dragonX(await readWindow(o.page, 0));
  assert.ok(walked < from - 10, `the dragon walks left: from x ${from.toFixed(1)} to ${walked.toFixed(1)}`);
  return walked;
}

// launch() sends a missile up: the sky between the boss and the dragon changes only
// when something flies there.
async function expectMissile(o, launch) {
  const sky = { left: 100, top: 250, right: 700, bottom: 400 };
  const calm = await readWindow(o.page, 0);
  await launch();
  let moved = 0;
  for (let i = 0; i < 20 && moved === 0; ++i) {
    await pause(50);
    moved = difference(calm, await readWindow(o.page, 0), sky).count;
  }
  assert.ok(moved > 0, 'a missile flies up');
}

test('F1, walking and a missile move the game, the missile is heard after a silence, and ESC ends the program', async () => {
  // The pictures the page makes to draw from, which it keeps between presents.
  const o = await open([], 1024, 768, () => {
    window.testPictures = 0;
    window.ImageData = class extends window.ImageData {
      constructor(...args) {
        super(...args);
        ++window.testPictures;
      }
    };
  });
  try {
    await startGame(o);
    await pause(300);
    const game = () => readWindow(o.page, 0);
    const intro = await game();
    const rendered = await o.page.evaluate(() => window.gorvix.audio.frames);
    await pause(300);
    assert.equal(difference(intro, await game()).count, 0, 'the intro stands still');
    assert.equal(await o.page.evaluate(() => window.gorvix.audio.frames), rendered,
                 'while no sound plays the page asks the mixer for none');

    await expectGameAndWalk(o, () => o.page.keyboard.press('F1'), () => hold(o, 'ArrowLeft', 600));
    await o.page.evaluate(() => { window.gorvix.audio.peak = 0; });
    await expectMissile(o, () => hold(o, 'ArrowUp', 100));
    await heard(o, 'the missile\'s sound in the mixer\'s output');
    const presents = (await o.page.evaluate(() => window.gorvix.takePresents())).length;
    const pictures = await o.page.evaluate(() => window.testPictures);
    assert.ok(presents > 20 && pictures <= 4, `${pictures} pictures made for ${presents} presents of the game`);

    await o.page.keyboard.press('Escape');
    await waitFor(o, () => window.gorvix.state === 'ended', 'the end of the program');
    assert.equal(await o.page.evaluate(() => window.gorvix.exitCode), 0);
    assert.match(await o.page.evaluate(() => document.querySelector('#status').textContent), /Gorvix has ended/);
    assert.equal(await windowCount(o), 0, 'no window is left');
    assert.equal(await o.page.evaluate(() => document.querySelector('#touch').hidden), true,
                 'without a touch screen no on-screen control shows');
  } finally {
    await o.close();
  }
});

test('F7 through the three levels counts each bonus aloud and ends on the victory screen', async () => {
  const screens = {};
  for (const name of ['next_level', 'victory'])
    screens[name] = (await readBmp(join(here, `../../resources/bitmaps/${name}.bmp`))).rgba.toString('base64');
  // How many pixels of a 300 x 200 screen, which lies over the playfield's middle from
  // (250, 200), are not as drawn; the box of the bonus count, (270, 374)-(500, 394), is
  // passed over. Counted in the page from that part of the canvas alone, so that looking
  // costs the page little of the time the game needs.
  const lookForScreens = (screens) => {
    const decoded = {};
    for (const [name, rgba] of Object.entries(screens)) decoded[name] = Uint8Array.from(atob(rgba), (c) => c.charCodeAt(0));
    window.testUnlike = (name) => {
      const screen = decoded[name];
      const canvas = document.querySelector('#screen canvas');
      const data = canvas.getContext('2d').getImageData(250, 200, 300, 200).data;
      let count = 0;
      for (let y = 0; y < 200; ++y)
        for (let x = 0; x < 300; ++x) {
          if (x >= 20 && x < 250 && y >= 174 && y < 194) continue;
          const a = 4 * (y * 300 + x), b = a;
          if (data[a] !== screen[b] || data[a + 1] !== screen[b + 1] || data[a + 2] !== screen[b + 2]) ++count;
        }
      return count;
    };
  };
  const unlike = (o, name) => o.page.evaluate((name) => window.testUnlike(name), name);
  // Looked for every 100 ms (waitFor's 20 ms would take the page's time from the count).
  const until = async (o, what, test, timeout) => {
    const end = Date.now() + timeout;
    while (!(await test()) && Date.now() < end) await pause(100);
    assert.ok(await test(), what);
  };
  const o = await open();
  try {
    await o.page.evaluate(lookForScreens, screens);
    await startGame(o);
    await o.page.keyboard.press('F1');
    await pause(300);
    assert.ok(await unlike(o, 'victory') > 1000, 'a game under way shows no victory');
    // Each count takes about six seconds: up to 200 steps of 20 ms, then two seconds of
    // the final points.
    for (let level = 1; level <= 2; ++level) {
      await o.page.evaluate(() => { window.gorvix.audio.peak = 0; });
      await o.page.keyboard.press('F7');
      await until(o, `the count after level ${level}`, async () => (await unlike(o, 'next_level')) === 0, 3000);
      await heard(o, 'the count\'s points heard');
      await until(o, `level ${level + 1}`, async () => (await unlike(o, 'next_level')) > 1000, 12000);
    }
    await o.page.keyboard.press('F7');
    await until(o, 'the victory screen as drawn', async () => (await unlike(o, 'victory')) === 0, 12000);
    await o.page.keyboard.press('Escape');
    await waitFor(o, () => window.gorvix.state === 'ended', 'the end of the program');
    assert.equal(await o.page.evaluate(() => window.gorvix.exitCode), 0);
  } finally {
    await o.close();
  }
});

test('a page without sound says so in a message box over the page, which Enter closes', async () => {
  const o = await open([], 1024, 768, () => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  });
  try {
    await launcherShown(o);
    await o.page.keyboard.press('Enter');
    await waitFor(o, () => !document.querySelector('#message').hidden, 'the message box');
    const box = await o.page.evaluate(() => document.querySelector('#message').innerText);
    assert.match(box, /SOUND DEVICE ERROR/);
    assert.match(box, /Couldn't initialize sound device\. Try again with sound disabled\./);
    assert.equal(await o.page.evaluate(() => window.gorvix.state), 'running', 'the program waits for the box');
    await o.page.keyboard.press('Enter');
    await waitFor(o, () => document.querySelector('#message').hidden && window.gorvix.state === 'ended',
                  'the box closed and the program ended');
  } finally {
    await o.close();
  }
});

// The browser's own signal, as a tab put behind another sends it.
const setHidden = (o, hidden) => o.page.evaluate((hidden) => {
  Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

test('a hidden page is a minimised window: the game stands still and plays on when shown', async () => {
  const o = await open();
  try {
    await startGame(o);
    await o.page.keyboard.press('F1');
    await pause(300);
    const game = () => readWindow(o.page, 0);
    await setHidden(o, true);
    await pause(200);
    const hidden = await game();
    await pause(400);
    assert.equal(difference(hidden, await game()).count, 0, 'nothing is shown while the page is hidden');
    assert.equal(await o.page.evaluate(() => window.gorvix.hasFocus(window.gorvix.focused)), false);
    await setHidden(o, false);
    await pause(400);
    assert.ok(difference(hidden, await game()).count > 0, 'shown again, the game plays on');
    await o.page.keyboard.press('Escape');
    await waitFor(o, () => window.gorvix.state === 'ended', 'the end of the program');
  } finally {
    await o.close();
  }
});

test('a missing runtime file shows the start-up error in the page', async () => {
  const o = await open(['resource/background.bmp']);
  try {
    await launcherShown(o);
    await o.page.keyboard.press('Enter');
    await waitFor(o, () => window.gorvix.state === 'ended', 'the failed start-up');
    const log = await o.page.evaluate(() => document.querySelector('#log').textContent);
    assert.match(log, /could not fetch resource\/background\.bmp/);
    assert.match(log, /gorvix: \/resource\/background\.bmp cannot be opened: no such file/);
    assert.notEqual(await o.page.evaluate(() => window.gorvix.exitCode), 0);
    assert.match(await o.page.evaluate(() => document.querySelector('#status').textContent), /could not start/);
    // The warnings lie beside the status panel, never over it, and go when dismissed.
    const [warnings, status] = await o.page.evaluate(() => ['#log', '#status'].map(
      (selector) => document.querySelector(selector).getBoundingClientRect().toJSON()));
    assert.ok(warnings.bottom <= status.top || warnings.top >= status.bottom, 'the warnings leave the status panel free');
    await o.page.click('#log .dismiss');
    assert.equal(await o.page.evaluate(() => document.querySelector('#log').hidden), true, 'dismissed');
  } finally {
    await o.close();
  }
});

const statusText = (o) => o.page.evaluate(() => document.querySelector('#status p').textContent);

test('a page that cannot load its program says why in its own words', async () => {
  const wasm = await readFile(join(SITE, 'gorvix.wasm'));
  const cases = [
    { what: 'a missing gorvix.wasm', hidden: ['gorvix.wasm'],
      says: 'Gorvix stopped: could not load gorvix.wasm (404): the site is incomplete.' },
    { what: 'a damaged gorvix.wasm', replaced: { 'gorvix.wasm': wasm.subarray(0, wasm.length >> 1) },
      says: /^Gorvix stopped: gorvix\.wasm is damaged \(.+\): the site needs a fresh copy\.$/ },
    { what: 'a gorvix.wasm that is no program', replaced: { 'gorvix.wasm': Buffer.from('<html>not found</html>') },
      says: /^Gorvix stopped: gorvix\.wasm is damaged/ },
    { what: 'a missing gorvix.js', hidden: ['gorvix.js'],
      says: 'Gorvix stopped: could not load gorvix.js (404): the site is incomplete.' },
    { what: 'a missing script of the page', hidden: ['page.js'], again: false,
      says: 'Gorvix stopped: could not load the page\'s script (page.js): the site is incomplete.' },
  ];
  for (const { what, hidden = [], replaced = {}, says, again = true } of cases) {
    const o = await open(hidden, 1024, 768, null, { replaced });
    try {
      await waitFor(o, () => /stopped/.test(document.querySelector('#status').textContent), `${what} told`);
      const text = await statusText(o);
      if (typeof says === 'string') assert.equal(text, says, what);
      else assert.match(text, says, what);
      assert.equal(await o.page.evaluate(() => document.querySelector('#again').hidden), !again, `${what}: try again`);
    } finally {
      await o.close();
    }
  }
});

test('the launcher comes before the runtime files, and a game started before they come waits for them', async () => {
  const background = await readFile(join(SITE, 'resource/background.bmp'));
  const replaced = { 'resource/background.bmp': new Promise((resolve) => setTimeout(() => resolve(background), 1500)) };
  const o = await open([], 1024, 768, null, { replaced });
  try {
    await launcherShown(o);
    await o.page.keyboard.press(ENTER);
    await gameShown(o);
    await o.page.keyboard.press('F1');
    await pause(300);
    assert.equal(await o.page.evaluate(() => window.gorvix.state), 'running');
    assert.equal(o.lines.filter((line) => /cannot be opened|could not/.test(line)).length, 0, o.lines.join('\n'));
  } finally {
    await o.close();
  }
});

test('a file that never comes is given up after a while, with its name, and Try again loads it', async () => {
  // The page as built, with a deadline short enough for a test.
  const page = (await readFile(join(SITE, 'index.html'), 'utf8')).replace('"stallSeconds": 20', '"stallSeconds": 1');
  assert.notEqual(page, await readFile(join(SITE, 'index.html'), 'utf8'), 'the page names its deadline');
  const loaded = (o) => waitFor(o, () => window.gorvix.state === 'running' && window.gorvix.windows.size > 0, 'the launcher');
  const told = 'could not load resource/background.bmp (no answer within 1 s): the network or the server is too slow';
  const cases = [
    // The launcher needs no runtime file: the game's start-up waits for the background,
    // then goes without it.
    { name: 'resource/background.bmp', stalled: async (o) => {
      await loaded(o);
      await o.page.keyboard.press(ENTER);
      await waitFor(o, () => window.gorvix.state === 'ended', 'the failed start-up');
      assert.ok((await o.page.evaluate(() => document.querySelector('#log').textContent)).includes(told), 'the file named');
      assert.match(await statusText(o), /could not start/);
    }, again: async (o) => {
      await loaded(o);
      await o.page.keyboard.press(ENTER);
      await gameShown(o);
    } },
    { name: 'gorvix.wasm', stalled: async (o) => {
      await waitFor(o, () => /stopped/.test(document.querySelector('#status').textContent), 'the stall told');
      assert.equal(await statusText(o),
                   'Gorvix stopped: could not load gorvix.wasm (no answer within 1 s): the network or the server is too slow.');
    }, again: loaded },
  ];
  for (const { name, stalled, again } of cases) {
    const replaced = { 'index.html': Buffer.from(page), [name]: new Promise(() => {}) };
    const o = await open([], 1024, 768, null, { replaced });
    try {
      await stalled(o);
      delete replaced[name];
      await o.page.click('#again');
      await again(o);
    } finally {
      await o.close();
    }
  }
});

// Firefox reads the page's files beside it, so a page opened from a file starts there.
test('a page opened from a file says to serve it', { skip: BROWSER === 'firefox' && 'Firefox starts it' }, async () => {
  const page = await browser.newPage();
  try {
    await page.goto(pathToFileURL(join(SITE, 'index.html')).href);
    assert.equal(await page.evaluate(() => document.querySelector('#status p').textContent),
                 'Gorvix cannot start from a file: browsers load its program from a web server alone. Serve this ' +
                 'folder with any static server, e.g. python3 -m http.server --bind 127.0.0.1 8000 in it, and open ' +
                 'http://127.0.0.1:8000/ (README.txt beside it tells more).');
  } finally {
    await page.close();
  }
});

test('the full-screen button and Alt+Enter switch the page to full screen and back', async () => {
  const o = await open();
  try {
    await startGame(o);
    const fullscreen = () => o.page.evaluate(() => document.fullscreenElement !== null);
    await o.page.click('#fullscreen');
    await waitFor(o, () => document.fullscreenElement !== null, 'full screen from the button');
    await waitFor(o, () => document.querySelector('#screen').getBoundingClientRect().top === 0,
                  'the game alone on the screen, without the page\'s header');
    await o.page.keyboard.down('Alt');
    await o.page.keyboard.press(ENTER);
    await o.page.keyboard.up('Alt');
    await waitFor(o, () => document.fullscreenElement === null, 'back from full screen by Alt+Enter');
    assert.equal(await fullscreen(), false);
  } finally {
    await o.close();
  }
});

test('where no audio worklet can run, a script processor plays the mixer\'s output', { skip: NOT_HEARD }, async () => {
  // As on a page served over plain http from another machine.
  const o = await open([], 1024, 768, () => {
    Object.defineProperty(BaseAudioContext.prototype, 'audioWorklet', { get: () => undefined });
  });
  try {
    await startGame(o);
    await o.page.keyboard.press('F1');
    await pause(300);
    await o.page.evaluate(() => { window.gorvix.audio.peak = 0; });
    await hold(o, 'ArrowUp', 100);
    await waitFor(o, () => window.gorvix.audio.peak > 0.05, 'the missile\'s sound through the script processor', 3000);
    assert.equal(await o.page.evaluate(() => window.gorvix.audio.kind), 'script');
  } finally {
    await o.close();
  }
});

test('after ESC the page plays again without a reload, from the launcher', async () => {
  const o = await open();
  try {
    await startGame(o);
    await o.page.keyboard.press('Escape');
    await waitFor(o, () => window.gorvix.state === 'ended', 'the end of the program');
    assert.equal(await o.page.evaluate(() => document.querySelector('#again').textContent), 'Play again');
    await o.page.click('#again');
    await waitFor(o, () => window.gorvix.state === 'running' && window.gorvix.windows.size === 1, 'a new program');
    await expectPicture(o, 'launcher.png');
    await o.page.keyboard.press('Enter');
    await gameShown(o);
  } finally {
    await o.close();
  }
});

test('the launcher on a large page takes the largest whole scale, and the header wraps its lines', async () => {
  for (const [width, height, scale] of [[1920, 1080, 3], [1024, 600, 1]]) {
    const o = await open([], width, height);
    try {
      await launcherShown(o);
      const shown = await expectPicture(o, 'launcher.png');
      assert.equal(shown.scale, scale, `${width} x ${height}`);
      assert.ok(shown.exact, 'a whole scale is drawn pixelated');
      const cut = await o.page.evaluate(() => {
        const header = document.querySelector('header').getBoundingClientRect();
        return [...document.querySelectorAll('header .keys > span')].map((span) => span.getBoundingClientRect())
          .filter((box) => box.right > header.right || box.bottom > header.bottom).length;
      });
      assert.equal(cut, 0, `every part of the header is shown at ${width} px`);
    } finally {
      await o.close();
    }
  }
});

// A finger on one of the on-screen controls, named as assistive tools name them.
async function control(o, label) {
  const handle = await o.page.$(`button[aria-label="${label}"]`);
  assert.ok(handle, `a control labelled ${label}`);
  const box = await handle.boundingBox();
  assert.ok(box && box.width >= 44 && box.height >= 44, `${label} is sized for a thumb`);
  return [box.x + box.width / 2, box.y + box.height / 2];
}

async function touchHold(o, label, ms) {
  await o.page.touchscreen.touchStart(...await control(o, label));
  await pause(ms);
  await o.page.touchscreen.touchEnd();
}

const touchPanelHidden = (o) => o.page.evaluate(() => document.querySelector('#touch').hidden);

test('on a touch screen the launcher and the game play by touch alone', async () => {
  const o = await open([], 960, 500, null, { touch: true });
  try {
    await launcherShown(o);
    assert.equal(await touchPanelHidden(o), true, 'no game control over the launcher');
    const boxes = JSON.parse(await readFile(golden('launcher.json'), 'utf8'));
    const shown = await readWindow(o.page, 0);
    const toPage = ([left, top, width, height]) => [shown.box.x + (left + width / 2) * shown.box.width / shown.width,
                                                    shown.box.y + (top + height / 2) * shown.box.height / shown.height];
    // A tap beside the fields brings no keyboard up; the name field, tapped, takes what
    // the on-screen keyboard types.
    const blank = [1, shown.height - 4, 2, 2];
    const typing = () => o.page.evaluate(() => document.activeElement === document.querySelector('#typing'));
    await o.page.touchscreen.tap(...toPage(blank));
    await pause(100);
    assert.equal(await typing(), false, 'no keyboard for a tap beside the name field');
    await o.page.touchscreen.tap(...toPage(boxes.name));
    await waitFor(o, () => document.activeElement === document.querySelector('#typing'), 'the on-screen keyboard');
    // As on-screen keyboards type: the name there rubbed out by their Backspace key, a
    // word composed, then mended.
    for (let i = 0; i < 'Player1'.length; ++i) await o.page.keyboard.press('Backspace');
    // Firefox's WebDriver sends one character at a time.
    for (const text of BROWSER === 'firefox' ? [...'Zex'] : ['Zex']) await o.page.keyboard.sendCharacter(text);
    await o.page.evaluate(() => {
      const typing = document.querySelector('#typing');
      typing.value = 'Ze';
      typing.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
      typing.value = 'Zed';
      typing.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: 'd' }));
    });
    const want = await readPng(golden('launcher-named.png'));
    const [left, top, width, height] = boxes.name;
    const field = { left, top, right: left + width, bottom: top + height };
    let differ = -1;
    for (let i = 0; i < 60 && differ !== 0; ++i) {
      differ = difference(await readWindow(o.page, 0), want, field).count;
      if (differ) await pause(50);
    }
    assert.equal(differ, 0, 'the name field shows the name typed');
    await o.page.touchscreen.tap(...toPage(blank));
    await waitFor(o, () => document.activeElement !== document.querySelector('#typing'), 'the keyboard sent away');

    await o.page.touchscreen.tap(...toPage(boxes.play));
    await gameShown(o);
    await waitFor(o, () => !document.querySelector('#touch').hidden, 'the on-screen controls over the game');
    assert.notEqual(await o.page.evaluate(() => document.activeElement.id), 'typing', 'the keyboard went with the launcher');
    await expectGameAndWalk(o, () => touchHold(o, 'New game', 100), () => touchHold(o, 'Walk left', 600));
    await expectMissile(o, () => touchHold(o, 'Missile', 100));
    for (const label of ['Walk right', 'Fire', 'Next level']) await control(o, label);
    // Beside the picture where the letterbox has room for them.
    const overlap = await o.page.evaluate(() => {
      const picture = document.querySelector('#screen canvas').getBoundingClientRect();
      return [...document.querySelectorAll('#touch button')].filter((button) => {
        const box = button.getBoundingClientRect();
        return box.right > picture.left && box.left < picture.right && box.bottom > picture.top && box.top < picture.bottom;
      }).length;
    });
    assert.equal(overlap, 0, 'no control over the picture on a wide screen');
  } finally {
    await o.close();
  }
});

// What the page shows on a touch screen, in CSS px: the header's box, whether the hint
// to turn shows, the first window's canvas, and every button shown with its label.
const touchLayout = (o) => o.page.evaluate(() => {
  const box = (element) => element.getBoundingClientRect().toJSON();
  const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
  return {
    header: box(document.querySelector('header')),
    turn: shown(document.querySelector('#turn')),
    canvas: box(document.querySelector('#screen canvas')),
    buttons: [...document.querySelectorAll('button')].filter(shown)
      .map((button) => ({ label: button.getAttribute('aria-label') || button.textContent, ...box(button) })),
  };
});

test('on phones and a tablet the launcher reads at a CSS pixel per pixel at least, the header is one row, ' +
     'the controls take a thumb beside the playfield or below it, and upright the page asks to be turned', async () => {
  // scale: the launcher's screen pixels per pixel, a whole number where that gives a CSS
  // pixel at least, else as large as fits (844 x 340: a phone's browser with its bars,
  // whose 296 px under the header leave the launcher 274 of its 293 rows).
  const views = [
    { width: 667, height: 375, ratio: 2, scale: 2 },
    { width: 740, height: 360, ratio: 3, scale: 3 },
    { width: 412, height: 915, ratio: 2.6, scale: 3 },
    { width: 915, height: 412, ratio: 2.6, scale: 3 },
    { width: 844, height: 340, ratio: 3, scale: 274 * 3 / 293 },
    { width: 1024, height: 768, ratio: 1, scale: 2 },
  ];
  const o = await open([], 667, 375, null, { touch: true, ratio: 2 });
  // Each view as the page has laid itself out for it, whatever the browser emulates.
  const view = async ({ width, height, ratio }) => {
    await o.page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
    await waitFor(o, (width, height) => {
      const screen = document.querySelector('#screen').getBoundingClientRect();
      return innerWidth === width && innerHeight === height && document.querySelector('#screen canvas')
        .getBoundingClientRect().bottom <= screen.bottom + 0.5;
    }, `the page at ${width} x ${height}`, 3000, width, height);
    await pause(100);
    const layout = await touchLayout(o);
    const where = `at ${width} x ${height}`;
    assert.ok(layout.header.height <= 48, `${where}: the header is one row (${layout.header.height} px)`);
    assert.equal(layout.turn, height > width, `${where}: the hint to turn the device`);
    for (const button of layout.buttons)
      assert.ok(button.width >= 44 && button.height >= 44, `${where}: ${button.label} is ${button.width} x ${button.height}`);
    return layout;
  };
  try {
    await launcherShown(o);
    await o.page.touchscreen.tap(2, 374);
    await expectPicture(o, 'launcher.png');
    // The keys, which the header has no room for, at the help button's tap.
    const keysShown = () => o.page.evaluate(() => document.querySelector('#keys').getClientRects().length > 0);
    assert.equal(await keysShown(), false, 'the keys folded into the help button');
    await o.page.touchscreen.tap(...await control(o, 'Keys'));
    assert.equal(await keysShown(), true, 'the keys shown at a tap on the help button');
    await o.page.touchscreen.tap(...await control(o, 'Keys'));
    assert.equal(await keysShown(), false, 'and folded again at the next');
    for (const v of views) {
      await view(v);
      const shown = await readWindow(o.page, 0);
      const where = `at ${v.width} x ${v.height} the launcher is ${shown.box.width} x ${shown.box.height}`;
      assert.ok(Math.abs(shown.scale - v.scale) < 0.02, where);
      assert.equal(shown.exact, Number.isInteger(v.scale), `${where}, pixelated at a whole scale alone`);
    }
    await view(views[0]);
    await o.page.touchscreen.tap(...onPage(await readWindow(o.page, 0),
                                           JSON.parse(await readFile(golden('launcher.json'), 'utf8')).play));
    await gameShown(o);
    await touchHold(o, 'New game', 100);
    const clearOfPlayfield = ({ canvas, buttons }, where) => {
      const playfield = { left: canvas.x + canvas.width / 8, right: canvas.x + canvas.width * 7 / 8,
                          top: canvas.y + canvas.height / 6, bottom: canvas.y + canvas.height * 5 / 6 };
      for (const b of buttons)
        assert.ok(b.right <= playfield.left || b.left >= playfield.right || b.bottom <= playfield.top ||
                  b.top >= playfield.bottom, `${where}: ${b.label} covers the playfield`);
    };
    for (const v of views) {
      clearOfPlayfield(await view(v), `at ${v.width} x ${v.height}`);
      // Upright, the game plays on.
      if (v.height > v.width) {
        const from = dragonX(await readWindow(o.page, 0));
        await touchHold(o, 'Walk left', 400);
        const to = dragonX(await readWindow(o.page, 0));
        assert.ok(to < from - 10, `upright the dragon walks left: from x ${from.toFixed(1)} to ${to.toFixed(1)}`);
      }
    }
    // The tablet's full screen leaves the controls narrower columns beside the playfield.
    await o.page.touchscreen.tap(...await control(o, 'Full screen'));
    // (Firefox's full screen is the whole of its screen, not the page's emulated size.)
    await waitFor(o, () => {
      const screen = document.querySelector('#screen').getBoundingClientRect();
      const canvas = document.querySelector('#screen canvas').getBoundingClientRect();
      return document.fullscreenElement !== null && screen.height === innerHeight - screen.top &&
        (canvas.width === screen.width || canvas.height === screen.height);
    }, 'the game on the whole screen');
    await pause(100);
    clearOfPlayfield(await touchLayout(o), 'in full screen');
  } finally {
    await o.close();
  }
});

// The launcher's control of boxes (launcher.json) in the page's coordinates.
const onPage = (shown, [left, top, width, height]) =>
  [shown.box.x + (left + width / 2) * shown.box.width / shown.width,
   shown.box.y + (top + height / 2) * shown.box.height / shown.height];

// Waits until part of the game's picture at (x, y) shows the golden picture of its size.
async function expectPart(o, name, x, y, timeout = 3000) {
  const want = await readPng(golden(name));
  const until = Date.now() + timeout;
  let diff;
  do {
    const shown = await readWindow(o.page, 0);
    const part = { width: want.width, height: want.height, rgba: Buffer.alloc(want.rgba.length) };
    for (let row = 0; row < want.height; ++row)
      shown.rgba.copy(part.rgba, row * want.width * 4, ((y + row) * shown.width + x) * 4,
                      ((y + row) * shown.width + x + want.width) * 4);
    diff = difference(part, want);
    if (diff.count === 0) return;
    await pause(50);
  } while (Date.now() < until);
  assert.equal(diff.count, 0, `${diff.count} pixels differ from ${name}, the first at ${JSON.stringify(diff.first)}`);
}

test('text inserted without keys reaches the name field after a tap on a phone and a click on a desktop',
     { skip: BROWSER === 'firefox' && 'inserting text is the Chrome DevTools Protocol\'s' }, async () => {
  const boxes = JSON.parse(await readFile(golden('launcher.json'), 'utf8'));
  const cases = [
    { what: 'a phone', size: [667, 375], touch: true, ratio: 2,
      point: (o, at) => o.page.touchscreen.tap(...at), newGame: (o) => touchHold(o, 'New game', 100) },
    { what: 'a desktop', size: [1024, 768], touch: false, ratio: 1,
      point: (o, at) => o.page.mouse.click(...at), newGame: (o) => o.page.keyboard.press('F1') },
  ];
  for (const { what, size, touch, ratio, point, newGame } of cases) {
    const o = await open([], ...size, null, { touch, ratio });
    try {
      await launcherShown(o);
      await point(o, onPage(await readWindow(o.page, 0), boxes.name));
      for (let i = 0; i < 'Player1'.length; ++i) await o.page.keyboard.press('Backspace');
      // As input methods send it: a word, a letter composed and then replaced by what was
      // meant (one letter of two UTF-16 units, rubbed out whole), and letters beyond the
      // program's code page.
      const cdp = await o.page.createCDPSession();
      await cdp.send('Input.insertText', { text: 'Jörg ' });
      await cdp.send('Input.imeSetComposition', { text: '\u{1F409}', selectionStart: 2, selectionEnd: 2 });
      await cdp.send('Input.insertText', { text: 'Ñandú' });
      await cdp.send('Input.insertText', { text: ' \u2603' });
      // A paste at Ctrl+V is the program's own, from the clipboard; the browser's into the
      // field would type it twice. One without Ctrl (an on-screen keyboard's) is taken.
      const pastes = await o.page.evaluate(() => ['keydown', 'keyup'].map((type) => {
        const field = document.querySelector('#typing');
        field.dispatchEvent(new KeyboardEvent(type, { key: 'Control', code: 'ControlLeft', ctrlKey: type === 'keydown',
                                                      bubbles: true }));
        const paste = new InputEvent('beforeinput', { inputType: 'insertFromPaste', data: 'x', cancelable: true });
        field.dispatchEvent(paste);
        return paste.defaultPrevented;
      }));
      assert.deepEqual(pastes, [true, false], 'the browser pastes into the field only without Ctrl');
      await point(o, onPage(await readWindow(o.page, 0), boxes.play));
      await gameShown(o);
      await newGame(o);
      await expectPart(o, 'panel-name.png', 0, 505);
    } catch (error) {
      error.message = `${what}: ${error.message}`;
      throw error;
    } finally {
      await o.close();
    }
  }
});

// A standard gamepad that the page's Gamepad API answers with once testPlug(true) plugs
// it in: window.testPad's buttons and axes.
function giveGamepad() {
  const pad = { index: 0, id: 'test pad', mapping: 'standard', connected: true, timestamp: 0, axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  window.testPad = null;
  Object.defineProperty(Navigator.prototype, 'getGamepads', { value: () => [window.testPad, null, null, null] });
  window.testPlug = (plugged) => {
    window.testPad = plugged ? pad : null;
    const event = new Event(plugged ? 'gamepadconnected' : 'gamepaddisconnected');
    Object.defineProperty(event, 'gamepad', { value: pad });
    window.dispatchEvent(event);
  };
}

// The test pad's buttons (the standard mapping's numbers), pressed and let go.
const padButton = (o, button, pressed) => o.page.evaluate((button, pressed) => {
  window.testPad.buttons[button].pressed = pressed;
}, button, pressed);
async function padHold(o, button, ms) {
  await padButton(o, button, true);
  await pause(ms);
  await padButton(o, button, false);
}
const PAD = { A: 0, BACK: 8, START: 9, DOWN: 13, LEFT: 14 };

test('a gamepad alone passes the launcher, plays, lets go when pulled out, and quits once Back is held', async () => {
  const o = await open([], 1024, 768, giveGamepad);
  try {
    await launcherShown(o);
    await o.page.evaluate(() => window.testPlug(true));
    // Down to EXIT, as Tab goes; Start presses the default button, PLAY, all the same.
    await padHold(o, PAD.DOWN, 100);
    await pause(100);
    await padHold(o, PAD.START, 100);
    await gameShown(o);
    await pause(300);
    const game = () => readWindow(o.page, 0);
    // Start, then the d-pad.
    const walked = await expectGameAndWalk(o, () => padHold(o, PAD.START, 100), () => padHold(o, PAD.LEFT, 600));
    // Pulled out with the stick held, briefly, before the walkers come near.
    await o.page.evaluate(() => { window.testPad.axes[0] = 0.9; });
    await pause(250);
    const right = dragonX(await game());
    assert.ok(right > walked + 10, `the stick walks right: from x ${walked.toFixed(1)} to ${right.toFixed(1)}`);
    await o.page.evaluate(() => window.testPlug(false));
    await pause(100);
    const stopped = dragonX(await game());
    await pause(400);
    // Held, the dragon would walk some 70 px; standing, its centre sways by a few.
    const after = dragonX(await game());
    assert.ok(Math.abs(after - stopped) < 15, `a pad pulled out holds nothing: from x ${stopped.toFixed(1)} to ${after.toFixed(1)}`);

    // Plugged in again: a short press of Back quits nothing, Back held for a second quits.
    await o.page.evaluate(() => { window.testPlug(true); window.testPad.axes[0] = 0; });
    await padHold(o, PAD.BACK, 300);
    await pause(1200);
    assert.equal(await o.page.evaluate(() => window.gorvix.state), 'running', 'a short press of Back quit');
    await padButton(o, PAD.BACK, true);
    await waitFor(o, () => window.gorvix.state === 'ended', 'the end of the program with Back held', 3000);
  } finally {
    await o.close();
  }
});

test('over the page\'s message box a gamepad\'s A presses OK', async () => {
  // The page runs the source it is given: the pad's, then sound taken away.
  const o = await open([], 1024, 768, `(${giveGamepad})(); delete window.AudioContext; delete window.webkitAudioContext;`);
  try {
    await launcherShown(o);
    await o.page.evaluate(() => window.testPlug(true));
    await padHold(o, PAD.A, 100);  // PLAY has the focus
    await waitFor(o, () => !document.querySelector('#message').hidden, 'the message box');
    await padHold(o, PAD.A, 100);
    await waitFor(o, () => document.querySelector('#message').hidden && window.gorvix.state === 'ended',
                  'the box closed and the program ended');
  } finally {
    await o.close();
  }
});

test('once visited, the page plays offline: its service worker serves it with the server gone', async () => {
  // When the page asks for its service worker, whose install downloads the whole site.
  const o = await open([], 1024, 768, () => {
    const register = ServiceWorkerContainer.prototype.register;
    ServiceWorkerContainer.prototype.register = function (...args) {
      window.testRegistered = performance.now();
      return register.apply(this, args);
    };
  });
  try {
    await launcherShown(o);
    await o.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      if (!names.some((name) => name.startsWith('gorvix-1.'))) throw new Error(`no cache of the site: ${names}`);
    });
    const [registered, shown] = await o.page.evaluate(() => [window.testRegistered, window.gorvix.firstPicture]);
    assert.ok(registered >= shown, `the site is kept once the launcher shows (${registered} ms), not before (${shown} ms)`);
    await o.site.close();
    await o.page.reload();
    await launcherShown(o);
    await expectPicture(o, 'launcher.png');
    await o.page.keyboard.press('Enter');
    await gameShown(o);
  } finally {
    await o.close();
  }
});

// A server of the site that names its address on its output, for as long as run(url)
// takes; cwd: where it runs.
async function withServer(command, args, cwd, run) {
  const server = spawn(command, args, { cwd, stdio: ['ignore', 'pipe', 'ignore'] });
  try {
    const url = await new Promise((resolve, reject) => {
      server.stdout.on('data', (data) => {
        const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(data));
        if (found) resolve(found[0]);
      });
      server.on('exit', (code) => reject(new Error(`${command} ${args.join(' ')} ended with ${code}`)));
    });
    await run(url);
  } finally {
    server.kill();
  }
}

// make serve-web's server on a free port.
const withServeWeb = (run) => withServer('python3', [join(here, '../../tools/web/serve.py'), SITE, '0'], here, run);

// The plain static server that the site's readme and the page opened from a file name,
// on a free port: the page needs nothing of a server but its files.
test('the page plays from the plain static server that its readme names', async () => {
  const readme = await readFile(join(SITE, 'README.txt'), 'utf8');
  const command = /^ {4}(python3 -m http\.server --bind 127\.0\.0\.1) 8000$/m.exec(readme);
  assert.ok(command, 'the readme names the server');
  const [program, ...args] = command[1].split(' ');
  await withServer(program, ['-u', ...args, '0'], SITE, async (url) => {
    const opened = await openPage(browser, url);
    try {
      await launcherShown(opened);
    } finally {
      await opened.page.close();
    }
  });
});

test('make serve-web sends the precompressed files to a browser that takes them, answers 304 for a copy still good, and the page plays', async () => {
  await withServeWeb(async (url) => {
    const request = (path, headers) => new Promise((resolve, reject) => {
      httpGet(url + path, { headers }, (r) => {
        const chunks = [];
        r.on('data', (chunk) => chunks.push(chunk));
        r.on('end', () => resolve({ status: r.statusCode, headers: r.headers, body: Buffer.concat(chunks) }));
      }).on('error', reject);
    });
    const raw = await readFile(join(SITE, 'gorvix.wasm'));
    const cases = [
      { accepts: 'gzip, deflate, br', coding: 'br', decode: brotliDecompressSync },
      { accepts: 'gzip;q=1.0, br;q=0', coding: 'gzip', decode: gunzipSync },
      { accepts: 'identity', coding: null, decode: (bytes) => bytes },
    ];
    const tags = new Set();
    for (const { accepts, coding, decode } of cases) {
      const response = await request('gorvix.wasm', { 'Accept-Encoding': accepts });
      assert.equal(response.headers['content-encoding'], coding || undefined, accepts);
      assert.equal(response.headers['content-type'], 'application/wasm', accepts);
      assert.equal(response.headers.vary, 'Accept-Encoding', accepts);
      assert.ok(decode(response.body).equals(raw), `${accepts}: the program as built`);
      const { etag, 'last-modified': modified } = response.headers;
      tags.add(etag);
      for (const [asks, status] of [[{ 'If-None-Match': etag }, 304], [{ 'If-None-Match': `"x", W/${etag}` }, 304],
                                    [{ 'If-None-Match': '"another"' }, 200], [{ 'If-Modified-Since': modified }, 304],
                                    [{ 'If-Modified-Since': 'Sat, 01 Jan 2000 00:00:00 GMT' }, 200],
                                    [{ 'If-None-Match': '"another"', 'If-Modified-Since': modified }, 200]]) {
        const again = await request('gorvix.wasm', { 'Accept-Encoding': accepts, ...asks });
        assert.equal(again.status, status, `${accepts}, ${JSON.stringify(asks)}`);
        if (status === 304) assert.equal(again.body.length, 0, `${accepts}: a 304 sends no body`);
      }
    }
    assert.equal(tags.size, cases.length, 'each coding has its own tag');
    const page = await request('', {});
    assert.equal((await request('', { 'If-None-Match': page.headers.etag })).status, 304, 'the page at the folder\'s address');
    const opened = await openPage(browser, url);
    try {
      await launcherShown(opened);
    } finally {
      await opened.page.close();
    }
  });
});

test('the site names itself for installing: its manifest, its icons and its version', async () => {
  const manifest = JSON.parse(await readFile(join(SITE, 'manifest.webmanifest'), 'utf8'));
  const version = /project\(gorvix VERSION ([0-9.]+)/.exec(await readFile(join(here, '../../CMakeLists.txt'), 'utf8'))[1];
  assert.equal(manifest.name, 'Gorvix');
  assert.equal(manifest.version, version);
  assert.match(manifest.display, /^(fullscreen|standalone)$/);
  assert.equal(manifest.orientation, 'landscape');
  assert.equal(manifest.start_url, './');
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((entry) => entry.sizes === `${size}x${size}`);
    assert.ok(icon, `an icon of ${size} px`);
    const png = await readPng(join(SITE, icon.src));
    assert.deepEqual([png.width, png.height], [size, size], icon.src);
  }
  const worker = await readFile(join(SITE, 'service_worker.js'), 'utf8');
  assert.match(worker, new RegExp(`const VERSION = 'gorvix-${version.replace(/\./g, '\\.')}-[0-9a-f]{12}';`));
});

test('the page links its licence, which the site serves as the repository has it', async () => {
  const o = await open();
  try {
    const href = await o.page.evaluate(() => {
      const link = [...document.querySelectorAll('header a')].find((a) => /licen[cs]e/i.test(a.textContent));
      return link ? link.href : null;
    });
    assert.ok(href, 'a link to the licence in the header');
    const served = await o.page.evaluate(async (url) => (await fetch(url)).text(), href);
    assert.equal(served, await readFile(join(here, '../../LICENSE'), 'utf8'));
  } finally {
    await o.close();
  }
});

test('a browser that keeps the page\'s sound suspended is told of once, and the game plays on', async () => {
  // As a browser that lets no page start its sound: the context never leaves suspended.
  const o = await open([], 1024, 768, () => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        super.suspend();
      }

      resume() { return new Promise(() => {}); }
    };
  });
  try {
    await startGame(o);
    await o.page.keyboard.press('F1');
    await waitFor(o, () => /sound off/.test(document.querySelector('#log').textContent), 'the page telling of it');
    for (let i = 0; i < 3; ++i) await hold(o, 'ArrowUp', 100);
    await pause(1200);
    const told = await o.page.evaluate(() => document.querySelector('#log pre').textContent);
    assert.equal(told, 'This browser keeps the page\'s sound off, so Gorvix plays on without sound.\n');
    assert.equal(await o.page.evaluate(() => window.gorvix.state), 'running');
  } finally {
    await o.close();
  }
});

// The site's service worker as that of another version, whose cache it names.
async function otherVersion(version) {
  const worker = await readFile(join(SITE, 'service_worker.js'), 'utf8');
  return Buffer.from(worker.replace(/const VERSION = '[^']+'/, `const VERSION = '${version}'`));
}

test('a new version deployed takes over once no page of the old one is open, and the old cache goes', async () => {
  const o = await open();
  const names = (page) => page.evaluate(() => caches.keys());
  try {
    await launcherShown(o);
    await o.page.evaluate(() => navigator.serviceWorker.ready);
    const [old] = await names(o.page);
    const next = `gorvix-9.9.9-000000000000 ${o.site.url}`;
    o.site.replaced['service_worker.js'] = await otherVersion('gorvix-9.9.9-000000000000');
    // As the browser looks for one from time to time.
    await o.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await waitFor(o, () => /A new version of Gorvix/.test(document.querySelector('#log').textContent),
                  'the new version told of');
    assert.deepEqual(await names(o.page), [old, next].sort(), 'both kept while the old plays');
    await o.page.close();
    const reopened = await openPage(browser, o.site.url);
    try {
      await waitFor(reopened, async (next) => {
        const kept = await caches.keys();
        return kept.length === 1 && kept[0] === next;
      }, 'the new version alone', 15000, next);
      await launcherShown(reopened);
    } finally {
      await reopened.page.close();
    }
  } finally {
    await o.site.close();
  }
});

test('two versions side by side on one host each play offline, and a cache the browser took is mended online', async () => {
  const site = await serveSite(SITE, [], { 'b/service_worker.js': await otherVersion('gorvix-9.9.9-000000000000') },
                               ['a', 'b']);
  const files = (await readFile(join(SITE, 'service_worker.js'), 'utf8')).match(/^  '[^']+': '[0-9a-f]{64}',$/gm).length;
  // Each copy's cache, once it holds every file of its site.
  const filled = (o, folder) => waitFor(o, async (scope, files) => {
    const name = (await caches.keys()).find((name) => name.endsWith(' ' + scope));
    return !!name && (await (await caches.open(name)).keys()).length === files;
  }, `the cache of ${folder}/ filled`, 15000, site.url + folder + '/', files);
  const visit = async (folder, online = true) => {
    const o = await openPage(browser, site.url + folder + '/');
    try {
      if (online) await filled(o, folder);
      await launcherShown(o);
      return await o.page.evaluate(() => caches.keys());
    } finally {
      await o.page.close();
    }
  };
  try {
    await visit('a');
    // Caches of the versions before each was named for its folder: b's own goes when b's
    // worker takes over, another folder's stays.
    const before = await openPage(browser, site.url + 'a/');
    await before.page.evaluate(async (url) => {
      await (await caches.open('gorvix-1.0.0-000000000000')).put(url + 'b/', new Response('b'));
      await (await caches.open('gorvix-1.0.0-111111111111')).put(url + 'c/', new Response('c'));
    }, site.url);
    await before.page.close();
    const names = await visit('b');
    assert.deepEqual(names.filter((name) => name.startsWith('gorvix-1.0.0-')), ['gorvix-1.0.0-111111111111'],
                     'an older cache of another folder is left alone');
    // As a browser short of room, or a player, takes a cache: the next visit online fills it again.
    const taking = await openPage(browser, site.url + 'a/');
    await taking.page.evaluate(async (scope) => {
      for (const name of await caches.keys()) if (name.endsWith(' ' + scope)) await caches.delete(name);
    }, site.url + 'a/');
    await taking.page.close();
    await visit('a');
    await site.close();
    await visit('a', false);
    await visit('b', false);
  } finally {
    await site.close();
  }
});

test('a service worker keeps no file that is not its version\'s, so a deployment half done is not kept', async () => {
  const o = await open([], 1024, 768, null, { replaced: { 'page.css': Buffer.from('/* a newer style */') } });
  try {
    const state = await o.page.evaluate(async () => {
      const registration = await navigator.serviceWorker.register('service_worker.js');
      const worker = registration.installing || registration.waiting || registration.active;
      while (!['redundant', 'activated'].includes(worker.state))
        await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
      return worker.state;
    });
    assert.equal(state, 'redundant', 'the worker is not installed');
    const kept = await o.page.evaluate(async () => {
      const entries = await Promise.all((await caches.keys()).map(async (name) => (await caches.open(name)).keys()));
      return entries.flat().length;
    });
    assert.equal(kept, 0, 'no file kept');
  } finally {
    await o.close();
  }
});
