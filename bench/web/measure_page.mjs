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
// Play goes on, life after life, until every level has this many ticks or the time is up.
const TICKS = Number(process.env.TICKS || 300);
const PLAY_SECONDS = Number(process.env.PLAY_SECONDS || 90);
const INTERVALS = { 1: 0.04000000074505806, 2: 0.03000000074505806, 3: 0.02000000074505806 };
// A tick this much later than its interval is a late one; this long without any, the dragon died.
const LATE_SECONDS = 0.001;
const DEAD_SECONDS = 0.3;
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// The times of the keyboard reads after the first `from` of them.
async function readsAfter(page, from) {
  const text = await page.evaluate(() => {
    try { return window.gorvix.module.FS.readFile('trace.txt', { encoding: 'utf8' }); } catch { return ''; }
  });
  return text.split('\n').filter((l) => l.startsWith('keyboard-read')).map((l) => Number(l.split(' ')[1])).slice(from);
}

async function busySeconds(page) {
  const metrics = await page.metrics();
  return metrics.TaskDuration;
}

// One life at a level: its ticks from the level's first to the dragon's death (or the
// time left), and the main thread's busy time over the same span.
async function playLife(page, seen, untilWall) {
  let ticks = [];
  for (let waited = 0; !ticks.length; waited += 20) {
    if (waited > 15000) throw new Error('no tick came');
    await pause(20);
    ticks = await readsAfter(page, seen);
  }
  const startWall = performance.now(), startBusy = await busySeconds(page);
  let lastWall = startWall, lastBusy = startBusy, lastNew = performance.now();
  while (performance.now() - lastNew < DEAD_SECONDS * 1000 && performance.now() < untilWall) {
    await pause(100);
    const now = await readsAfter(page, seen);
    if (now.length === ticks.length) continue;
    ticks = now;
    lastNew = performance.now();
    [lastWall, lastBusy] = [lastNew, await busySeconds(page)];
  }
  return { ticks, seen: seen + ticks.length, wall: (lastWall - startWall) / 1000, busy: lastBusy - startBusy };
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
  // Far left, facing left, breathing fire: the walkers from the left burn as they come,
  // and those from the right take seconds to arrive. A dragon that dies at level 1 or 2
  // goes on at the next (F7 counts the time bonus, then the next level's ticks start);
  // at level 3 a new game starts (F1).
  const levels = { 1: [], 2: [], 3: [] };
  const count = (level) => levels[level].reduce((sum, life) => sum + life.ticks.length, 0);
  let seen = (await readsAfter(page, 0)).length;
  await page.keyboard.down('ArrowLeft');
  await page.keyboard.down('ArrowDown');
  const untilWall = performance.now() + PLAY_SECONDS * 1000;
  await page.keyboard.press('F1');
  for (let level = 1; performance.now() < untilWall && [1, 2, 3].some((l) => count(l) < TICKS);) {
    const life = await playLife(page, seen, untilWall);
    seen = life.seen;
    levels[level].push(life);
    if (level < 3) {
      await page.keyboard.press('F7');
      ++level;
    } else {
      await page.keyboard.press('F1');
      level = 1;
    }
  }
  await page.keyboard.up('ArrowDown');
  await page.keyboard.up('ArrowLeft');
  console.log('| level | limit (ticks/s) | measured (ticks/s) | share of limit | ticks (lives) | late ticks | ' +
              'share without the first second of each life | main thread busy |');
  console.log('|---|---|---|---|---|---|---|---|');
  for (const level of [1, 2, 3]) {
    const interval = INTERVALS[level];
    let ticks = 0, seconds = 0, late = 0, settledTicks = 0, settledSeconds = 0, busy = 0, wall = 0;
    for (const life of levels[level]) {
      const t = life.ticks;
      if (t.length < 2) continue;
      ticks += t.length - 1;
      seconds += t[t.length - 1] - t[0];
      for (let i = 1; i < t.length; ++i) {
        if (t[i] - t[i - 1] > interval + LATE_SECONDS) ++late;
        if (t[i - 1] - t[0] >= 1) {
          ++settledTicks;
          settledSeconds += t[i] - t[i - 1];
        }
      }
      busy += life.busy;
      wall += life.wall;
    }
    const share = ticks / seconds * interval, settled = settledTicks / settledSeconds * interval;
    ok = ok && ticks >= 10 && share >= 0.98;
    console.log(`| ${level} | ${(1 / interval).toFixed(1)} | ${(ticks / seconds).toFixed(2)} | ` +
                `${(100 * share).toFixed(1)} % | ${ticks} (${levels[level].length}) | ${late} | ` +
                `${(100 * settled).toFixed(1)} % | ${(100 * busy / wall).toFixed(1)} % |`);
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
