// Plays the page in the system's Chromium and measures what a player gets there: ticks
// per second at each level against its limit, the share of the page's main thread the
// program keeps busy meanwhile, the time from loading the page to the launcher's first
// picture, and the size of what is downloaded.
//
//   make bench-web      (or: cd tests/web && node ../../bench/web/measure_page.mjs)
//
// The layer's trace (?trace in the page's address) notes every keyboard read, and the
// game reads the keyboard exactly once per tick; the page keeps the trace in the
// program's file system, where this reads it.
import { readdir, readFile, stat } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serveSite, launchBrowser, openPage, waitFor } from '../../tests/web/support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const SITE = process.env.GORVIX_SITE || join(here, '../../build-web/site');
const SECONDS = Number(process.env.SECONDS || 3);
const LIMITS = { 1: 25.0, 2: 1 / 0.03000000074505806, 3: 50.0 };
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function reads(page) {
  const text = await page.evaluate(() => {
    try { return window.gorvix.module.FS.readFile('trace.txt', { encoding: 'utf8' }); } catch { return ''; }
  });
  return text.split('\n').filter((l) => l.startsWith('keyboard-read')).map((l) => Number(l.split(' ')[1]));
}

async function busySeconds(page) {
  const metrics = await page.metrics();
  return metrics.TaskDuration;
}

const site = await serveSite(SITE);
const browser = await launchBrowser();
let ok = true;  // every level within 2 % of its limit
try {
  const opened = await openPage(browser, site.url + '?trace');
  const { page } = opened;
  await waitFor(opened, () => window.gorvix.firstPicture !== null, 'the launcher', 20000);
  const launcher = await page.evaluate(() => window.gorvix.firstPicture);
  await page.keyboard.press('Enter');
  await waitFor(opened, () => [...window.gorvix.windows.values()].some((w) => w.width === 800), 'the game');
  await pause(1000);
  const ticksAfter = async (count, timeout) => {
    for (let i = 0; i < timeout / 20; ++i) {
      const all = await reads(page);
      if (all.length > count) return all;
      await pause(20);
    }
    throw new Error('no tick came');
  };
  console.log('| level | limit (ticks/s) | measured (ticks/s) | share of limit | ticks | main thread busy |');
  console.log('|---|---|---|---|---|---|');
  for (const level of [1, 2, 3]) {
    // Each level from a new game, so a dragon that died before does not end the next
    // level's measure; F7 counts the time bonus, then the next level's ticks start.
    let seen = (await reads(page)).length;
    await page.keyboard.press('F1');
    seen = (await ticksAfter(seen, 5000)).length;
    for (let skip = 1; skip < level; ++skip) {
      await page.keyboard.press('F7');
      await pause(500);
      seen = (await ticksAfter((await reads(page)).length, 15000)).length;
    }
    // Far left, facing left, breathing fire: the walkers from the left burn as they
    // come, and those from the right take seconds to arrive.
    await page.keyboard.down('ArrowLeft');
    await page.keyboard.down('ArrowDown');
    const startWall = performance.now(), startBusy = await busySeconds(page);
    await pause(SECONDS * 1000);
    const wall = (performance.now() - startWall) / 1000, busy = (await busySeconds(page)) - startBusy;
    await page.keyboard.up('ArrowDown');
    await page.keyboard.up('ArrowLeft');
    // The ticks of the span, up to the first pause in them (a game over).
    const all = (await reads(page)).slice(seen - 1);
    let end = 1;
    while (end < all.length && all[end] - all[end - 1] < 0.2) ++end;
    const run = all.slice(0, end);
    const rate = (run.length - 1) / (run[run.length - 1] - run[0]);
    const share = rate / LIMITS[level];
    ok = ok && run.length > 10 && share >= 0.98;
    console.log(`| ${level} | ${LIMITS[level].toFixed(1)} | ${rate.toFixed(2)} | ${(100 * share).toFixed(1)} % | ` +
                `${run.length} | ${(100 * busy / wall).toFixed(1)} % |`);
  }
  const sound = await page.evaluate(() => ({ frames: window.gorvix.audio.frames, starved: window.gorvix.audio.starved,
                                             rate: window.gorvix.audio.context.sampleRate }));
  await page.keyboard.press('Escape');
  await waitFor(opened, () => window.gorvix.state === 'ended', 'the end');
  console.log();
  console.log(`sound: ${(sound.frames / sound.rate).toFixed(1)} s rendered, ` +
              `${(1000 * sound.starved / sound.rate).toFixed(1)} ms of it played as silence for want of samples`);
  console.log(`page load to the launcher's first picture: ${launcher.toFixed(0)} ms`);
  for (const name of (await readdir(SITE)).filter((n) => /\.(wasm|js)$/.test(n)).sort()) {
    const bytes = await readFile(join(SITE, name));
    console.log(`${name}: ${(bytes.length / 1024).toFixed(0)} KiB, ${(gzipSync(bytes).length / 1024).toFixed(0)} KiB gzipped`);
  }
  const resource = join(SITE, 'resource');
  let runtime = 0;
  for (const name of await readdir(resource)) runtime += (await stat(join(resource, name))).size;
  console.log(`runtime files: ${(runtime / 1024).toFixed(0)} KiB`);
} finally {
  await browser.close();
  await site.close();
}
process.exit(ok ? 0 : 1);
