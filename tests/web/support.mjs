// What the page tests and the page benchmark share: a static file server for the built
// site on 127.0.0.1, the system's Chromium driven headless, and reading the page.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.bmp': 'image/bmp', '.wav': 'audio/wav', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// A page isolated from other origins gets the browser's finest clock (5 us steps, not 100).
export const ISOLATED = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };

// Serves root, or copies of it in each of folders side by side; a path in hidden answers
// 404 as if the file were not there, one in replaced answers with the bytes given instead
// of its own, or never when given a promise that never settles (paths with their folder).
export async function serveSite(root, hidden = [], replaced = {}, folders = ['']) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
    const file = path === '' || path.endsWith('/') ? path + 'index.html' : path;
    const folder = folders.find((name) => !name || file.startsWith(name + '/'));
    try {
      if (folder === undefined || file.startsWith('..') || hidden.includes(file)) throw new Error('hidden');
      const body = await (replaced[file] || readFile(join(root, folder ? file.slice(folder.length + 1) : file)));
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', ...ISOLATED });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  // The browser's network service outlives the page and keeps its sockets to us open,
  // some never used (opened ahead of a request): close() alone would wait for the
  // browser to drop them, a minute or more later.
  const close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return { url: `http://127.0.0.1:${server.address().port}/`, replaced, close };
}

// The browser the tests drive, the system's own: GORVIX_BROWSER=chromium (the default)
// or firefox (Debian's Firefox ESR, through WebDriver BiDi).
export const BROWSER = process.env.GORVIX_BROWSER || 'chromium';
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';

// The browser, headless. Chromium plays sound without waiting for a gesture and its
// sandbox needs a user other than root.
export function launchBrowser() {
  if (BROWSER === 'firefox') return puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: true });
  const args = ['--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
                '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });
}

// What the tests read of the page (page_hook.js), added to every page they open.
const HOOK = await readFile(new URL('page_hook.js', import.meta.url), 'utf8');

// beforeLoad runs in the page before any of its scripts (to take a browser feature away);
// touch makes the page's screen a touch screen, with ratio device pixels to a CSS pixel.
export async function openPage(browser, url, width = 1024, height = 768, beforeLoad = null, touch = false, ratio = 1) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch });
  await page.evaluateOnNewDocument(HOOK);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push('page error: ' + error.message));
  await page.goto(url);
  return { page, lines };
}

// Waits until the page's test function is true; fails with what the page printed.
export async function waitFor(opened, test, what, timeout = 15000, ...args) {
  try {
    await opened.page.waitForFunction(test, { timeout, polling: 20 }, ...args);
  } catch (error) {
    throw new Error(`${what}: not within ${timeout} ms; the page printed:\n${opened.lines.join('\n')}`);
  }
}

// A window's canvas and how the page shows it: { width, height, scale, exact, box, rgba }
// where scale is the size on the screen in device pixels over the picture's and exact
// says the browser enlarges each pixel to a square block (pixelated).
export async function readWindow(page, index) {
  const out = await page.evaluate((index) => {
    const canvases = [...document.querySelectorAll('#screen canvas')];
    const canvas = canvases[index];
    if (!canvas) return null;
    const w = window.gorvix.windows.get(Number(canvas.dataset.window));
    const rgba = canvas.getContext('2d').getImageData(0, 0, w.width, w.height).data;
    const box = canvas.getBoundingClientRect();
    let text = '';
    for (let i = 0; i < rgba.length; i += 0x8000) text += String.fromCharCode(...rgba.subarray(i, i + 0x8000));
    return { width: w.width, height: w.height, scale: box.width * window.devicePixelRatio / w.width,
             exact: canvas.style.imageRendering === 'pixelated', box: box.toJSON(), rgba: btoa(text) };
  }, index);
  if (out) out.rgba = Buffer.from(out.rgba, 'base64');
  return out;
}

// An 8-bit RGB or RGBA PNG (the kind our tools write) as { width, height, rgba }.
export async function readPng(path) {
  const bytes = await readFile(path);
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6)) throw new Error(`${path}: not 8-bit RGB(A)`);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      rows[y * stride + x] = (value + predicted) & 0xFF;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let c = 0; c < 3; ++c) rgba[4 * i + c] = rows[i * channels + c];
    rgba[4 * i + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// An uncompressed 8-bit BMP (as the game's screens are) as { width, height, rgba }.
export async function readBmp(path) {
  const bytes = await readFile(path);
  const offset = bytes.readUInt32LE(10), headerSize = bytes.readUInt32LE(14);
  const width = bytes.readInt32LE(18), height = bytes.readInt32LE(22);
  if (bytes.readUInt16LE(28) !== 8 || bytes.readUInt32LE(30) !== 0) throw new Error(`${path}: not an 8-bit BMP`);
  const colors = 14 + headerSize;
  const stride = (width + 3) & ~3;
  const rows = Math.abs(height);
  const rgba = Buffer.alloc(width * rows * 4);
  for (let y = 0; y < rows; ++y) {
    // Rows run bottom up unless the height is negative.
    const row = offset + (height > 0 ? rows - 1 - y : y) * stride;
    for (let x = 0; x < width; ++x) {
      const entry = colors + 4 * bytes[row + x];
      const i = 4 * (y * width + x);
      rgba[i] = bytes[entry + 2];
      rgba[i + 1] = bytes[entry + 1];
      rgba[i + 2] = bytes[entry];
      rgba[i + 3] = 255;
    }
  }
  return { width, height: rows, rgba };
}
