// Plays the page in the system's Chromium and measures what it costs there beside a
// reference page measured the same way in the same run (reference_page.html: the
// plainest page that shows a picture like the game's at the same frame rate): the
// launcher and the still intro screen as a share of a core on the page's main thread,
// each level's CPU (the renderer process, all its threads) as a ratio to the reference
// page at that level's frame rate, each level's ticks per second against its limit, the
// time from loading the page to the launcher's first picture, and the size of what is
// downloaded.
//
//   taskset -c 11,12 make bench-web   (or: cd tests/web && node ../../bench/web/measure_page.mjs)
//
// CPU_THROTTLE=4 plays with Chromium's processor slowed four times (a slow phone's,
// Emulation.setCPUThrottlingRate) and measures only the tick rates, against the targets
// of a slow machine, with how late the page's timers fired beside them; make bench-web
// runs it after the plain run.
//
// CPU is the scheduler's own count (/proc/PID/task/*/schedstat, to the nanosecond) of
// the browser's renderer processes, one page open at a time. The ticks are counted from
// the game window's new pictures, which the page tests' hook notes.
import { readdir, readFile, stat } from 'node:fs/promises';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serveSite, launchBrowser, openPage, waitFor } from '../../tests/web/support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const SITE = process.env.GORVIX_SITE || join(here, '../../build-web/site');
// Play goes on, life after life, until every level has this many ticks or the time is up.
const TICKS = Number(process.env.TICKS || 300);
const PLAY_SECONDS = Number(process.env.PLAY_SECONDS || 90);
// How long each still screen and each of the reference page's rates is measured.
const STILL_SECONDS = Number(process.env.STILL_SECONDS || 5);
// SOUND=off plays with the launcher's "Disable Sound" (Alt+D), for the cost of the sound
// output, which the reference page does not have.
const SOUND = process.env.SOUND !== 'off';
const CPU_THROTTLE = Number(process.env.CPU_THROTTLE || 1);
const INTERVALS = { 1: 0.04000000074505806, 2: 0.03000000074505806, 3: 0.02000000074505806 };
// The targets: the launcher and the intro as shares of a core on the page's main
// thread, play as a ratio to the reference page, the tick rates as a share of the limit.
// On a slowed processor the tick's own work, which the game adds to every period by its
// rule, is four times as long: the targets are lower, and lower the shorter the interval.
const TARGETS = { launcher: 0.01, intro: 0.02, play: 2, ticks: CPU_THROTTLE > 1 ? { 1: 0.975, 2: 0.97, 3: 0.96 } : { 1: 0.98, 2: 0.98, 3: 0.98 } };
// A tick this much later than its interval is a late one; this long without any, the dragon died.
const LATE_SECONDS = 0.001;
const DEAD_SECONDS = 0.3;
// The bonus count ends on its points shown for two seconds, still; this long still, it is there.
const COUNT_END_SECONDS = 1;
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- CPU from /proc: the renderer processes among the browser's descendants.
function children() {
  const of = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const fields = readFileSync(`/proc/${name}/stat`, 'utf8');
      const parent = Number(fields.slice(fields.lastIndexOf(')') + 2).split(' ')[1]);
      if (!of.has(parent)) of.set(parent, []);
      of.get(parent).push(Number(name));
    } catch { /* gone meanwhile */ }
  }
  return of;
}

// The browser's processes: its own and all it started.
function browserProcesses(browserPid) {
  const of = children(), found = [browserPid];
  for (let i = 0; i < found.length; ++i) found.push(...(of.get(found[i]) || []));
  return found;
}

const runTime = (path) => {
  try { return Number(readFileSync(path, 'utf8').split(' ')[0]); } catch { return 0; }
};

function processTime(pid) {
  let sum = 0;
  try {
    for (const task of readdirSync(`/proc/${pid}/task`)) sum += runTime(`/proc/${pid}/task/${task}/schedstat`);
  } catch { /* gone meanwhile */ }
  return sum;
}

// Nanoseconds run so far by the renderers' main threads, by all the renderers' threads,
// and by every thread of the browser's processes.
function rendererCpu(browserPid) {
  let main = 0, all = 0, browser = 0;
  for (const pid of browserProcesses(browserPid)) {
    const time = processTime(pid);
    browser += time;
    let renderer = false;
    try { renderer = readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer'); } catch { /* gone */ }
    if (!renderer) continue;
    main += runTime(`/proc/${pid}/task/${pid}/schedstat`);
    all += time;
  }
  return { main, all, browser, at: performance.now() };
}

// Shares of a core between two readings.
function share(from, to) {
  const wall = (to.at - from.at) * 1e6;
  return { main: (to.main - from.main) / wall, all: (to.all - from.all) / wall, browser: (to.browser - from.browser) / wall };
}

async function measureStill(browserPid) {
  const from = rendererCpu(browserPid);
  await pause(STILL_SECONDS * 1000);
  return share(from, rendererCpu(browserPid));
}

// ---- The reference page still and at each level's rate, laid out where the game's picture is.
async function measureReference(browser, url, place) {
  const out = {};
  const pid = browser.process().pid;
  for (const [what, fps] of [['still', 0], ...[1, 2, 3].map((level) => [level, 1 / INTERVALS[level]])]) {
    const opened = await openPage(browser, `${url}reference_page.html?fps=${fps}&x=${place.x}&y=${place.y}` +
                                           `&w=${place.width}&h=${place.height}`);
    await pause(1000);
    const drawnBefore = await opened.page.evaluate(() => window.drawn), at = performance.now();
    out[what] = await measureStill(pid);
    out[what].fps = (await opened.page.evaluate(() => window.drawn) - drawnBefore) / ((performance.now() - at) / 1000);
    await opened.page.close();
  }
  return out;
}

// ---- The game.
// The times of the game window's new pictures since the last look, in seconds: in play
// one for each tick, as the game draws nothing between its ticks. (The layer's trace of
// keyboard reads would say so too, but its write to the program's file system lengthens
// every tick.)
async function newTicks(page, ticks) {
  ticks.push(...await page.evaluate(() => window.gorvix.takePresents()));
  return ticks.length;
}

// One life at a level: its ticks from the level's first to the dragon's death (or the
// time left), and the renderers' CPU over the same span. After F7 the bonus count's
// pictures come first, then two still seconds of the points.
async function playLife(page, pid, ticks, untilWall, afterCount) {
  let seen = ticks.length;
  for (let quiet = 0; afterCount && quiet < COUNT_END_SECONDS * 1000;) {
    await pause(100);
    if ((await newTicks(page, ticks)) === seen) {
      quiet += 100;
    } else {
      quiet = 0;
      seen = ticks.length;
    }
  }
  for (let waited = 0; (await newTicks(page, ticks)) === seen; waited += 20) {
    if (waited > 15000) throw new Error('no tick came');
    await pause(20);
  }
  await page.evaluate(() => window.gorvix.takeTimers());
  const start = rendererCpu(pid);
  let last = start, lastNew = performance.now(), count = ticks.length;
  while (performance.now() - lastNew < DEAD_SECONDS * 1000 && performance.now() < untilWall) {
    await pause(100);
    if ((await newTicks(page, ticks)) === count) continue;
    count = ticks.length;
    lastNew = performance.now();
    last = rendererCpu(pid);
  }
  return { ticks: ticks.slice(seen), main: last.main - start.main, all: last.all - start.all,
           browser: last.browser - start.browser, wall: (last.at - start.at) * 1e6,
           timers: await page.evaluate(() => window.gorvix.takeTimers()) };
}

// The value that share of the values do not exceed.
const rank = (values, share) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * share))];
const percent = (value) => `${(100 * value).toFixed(value < 0.1 ? 2 : 1)} %`;
const met = (ok) => (ok ? 'met' : '**not met**');

const site = await serveSite(SITE);
// From a server of its own: another origin, out of reach of the page's service worker.
const referenceSite = await serveSite(here);
const browser = await launchBrowser();
const pid = browser.process().pid;
let ok = true;  // every target met
try {
  const opened = await openPage(browser, site.url);
  const { page } = opened;
  if (CPU_THROTTLE > 1) await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate: CPU_THROTTLE });
  await waitFor(opened, () => window.gorvix.firstPicture !== null, 'the launcher', 20000);
  const launcherAfter = await page.evaluate(() => window.gorvix.firstPicture);
  // The still screens' costs and the reference's are measured at the machine's own speed.
  const throttled = CPU_THROTTLE > 1;
  await pause(1000);
  const launcher = throttled ? null : await measureStill(pid);
  if (!SOUND) {
    await page.keyboard.down('Alt');
    await page.keyboard.press('KeyD');
    await page.keyboard.up('Alt');
  }
  await page.keyboard.press('Enter');
  await waitFor(opened, () => [...window.gorvix.windows.values()].some((w) => w.width === 800), 'the game');
  await pause(1000);
  const intro = throttled ? null : await measureStill(pid);
  const place = await page.evaluate(() => {
    const box = document.querySelector('#screen canvas').getBoundingClientRect();
    return { x: box.x, y: box.y, width: box.width, height: box.height };
  });
  // Far left, facing left, breathing fire: the walkers from the left burn as they come,
  // and those from the right take seconds to arrive. A dragon that dies at level 1 or 2
  // goes on at the next (F7 counts the time bonus, then the next level's ticks start);
  // at level 3 a new game starts (F1).
  const levels = { 1: [], 2: [], 3: [] };
  const count = (level) => levels[level].reduce((sum, life) => sum + life.ticks.length, 0);
  const ticks = [];
  await newTicks(page, ticks);
  await page.keyboard.down('ArrowLeft');
  await page.keyboard.down('ArrowDown');
  const untilWall = performance.now() + PLAY_SECONDS * 1000;
  await page.keyboard.press('F1');
  for (let level = 1, counted = false; performance.now() < untilWall && [1, 2, 3].some((l) => count(l) < TICKS);) {
    levels[level].push(await playLife(page, pid, ticks, untilWall, counted));
    counted = level < 3;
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
  const sound = SOUND && await page.evaluate(() => ({ frames: window.gorvix.audio.frames, starved: window.gorvix.audio.starved,
                                                      rate: window.gorvix.audio.context.sampleRate }));
  await page.keyboard.press('Escape');
  await waitFor(opened, () => window.gorvix.state === 'ended', 'the end');
  await page.close();
  const reference = throttled ? null : await measureReference(browser, referenceSite.url, place);

  if (throttled) {
    console.log(`The page at ${place.width} x ${place.height} on a 1024 x 768 view, the processor slowed ${CPU_THROTTLE} times.`);
  } else {
    console.log(`The page at ${place.width} x ${place.height} on a 1024 x 768 view; the reference page measured ` +
                `after it in the same browser, at ${[1, 2, 3].map((l) => reference[l].fps.toFixed(1)).join(', ')} frames/s and still.`);
    console.log();
    console.log('| what | page main thread | renderer, all threads | reference page main thread | reference, all threads | ' +
              'page / reference (all threads) | target | whole browser: page, reference |');
    console.log('|---|---|---|---|---|---|---|---|');
    for (const [what, cost, target] of [['launcher', launcher, TARGETS.launcher], ['intro screen', intro, TARGETS.intro]]) {
      const still = reference.still;
      ok = ok && cost.main <= target;
      console.log(`| ${what} | ${percent(cost.main)} | ${percent(cost.all)} | ${percent(still.main)} | ${percent(still.all)} | ` +
                  `${(cost.all / still.all).toFixed(2)} x (reference still) | ≤ ${percent(target)} main thread: ` +
                  `${met(cost.main <= target)} | ${percent(cost.browser)}, ${percent(still.browser)} |`);
    }
  }
  const rows = [];
  for (const level of [1, 2, 3]) {
    const interval = INTERVALS[level];
    let ticks = 0, seconds = 0, late = 0, settledTicks = 0, settledSeconds = 0, main = 0, all = 0, browser = 0, wall = 0;
    const over = [], timers = [];
    for (const life of levels[level]) {
      const t = life.ticks;
      timers.push(...life.timers);
      if (t.length < 2) continue;
      ticks += t.length - 1;
      seconds += t[t.length - 1] - t[0];
      for (let i = 1; i < t.length; ++i) {
        over.push(t[i] - t[i - 1] - interval);
        if (t[i] - t[i - 1] > interval + LATE_SECONDS) ++late;
        if (t[i - 1] - t[0] >= 1) {
          ++settledTicks;
          settledSeconds += t[i] - t[i - 1];
        }
      }
      main += life.main;
      all += life.all;
      browser += life.browser;
      wall += life.wall;
    }
    const rate = ticks / seconds * interval, settled = settledTicks / settledSeconds * interval;
    const kept = ticks >= 10 && rate >= TARGETS.ticks[level];
    ok = ok && kept;
    if (reference) {
      const ref = reference[level];
      const ratio = all / wall / ref.all;
      ok = ok && ratio <= TARGETS.play;
      console.log(`| level ${level} | ${percent(main / wall)} | ${percent(all / wall)} | ${percent(ref.main)} | ` +
                  `${percent(ref.all)} | ${ratio.toFixed(2)} x | ≤ ${TARGETS.play} x: ${met(ratio <= TARGETS.play)} | ` +
                  `${percent(browser / wall)}, ${percent(ref.browser)} |`);
    }
    const ms = (seconds) => (Number.isFinite(seconds) ? (1000 * seconds).toFixed(2) : '-');
    rows.push(`| ${level} | ${(1 / interval).toFixed(1)} | ${(ticks / seconds).toFixed(2)} | ${percent(rate)} | ` +
              `${ticks} (${levels[level].length}) | ${late} | ${percent(settled)} | ${ms(rank(over, 0.5))} | ` +
              `${ms(rank(timers, 0.5) / 1000)}, ${ms(rank(timers, 0.95) / 1000)} (${timers.length}) | ` +
              `≥ ${percent(TARGETS.ticks[level])}: ${met(kept)} |`);
  }
  console.log();
  console.log('| level | limit (ticks/s) | measured (ticks/s) | share of limit | ticks (lives) | late ticks | ' +
              'share without the first second of each life | median tick over its interval (ms) | ' +
              'timers\' lateness: median, 95th percentile (ms; timers) | target |');
  console.log('|---|---|---|---|---|---|---|---|---|---|');
  for (const row of rows) console.log(row);
  console.log();
  if (SOUND) {
    console.log(`sound: ${(sound.frames / sound.rate).toFixed(1)} s rendered (none while no sound played), ` +
                `${(1000 * sound.starved / sound.rate).toFixed(1)} ms of it played as silence for want of samples`);
  } else {
    console.log('sound: off (the launcher\'s Disable Sound)');
  }
  console.log(`page load to the launcher's first picture: ${launcherAfter.toFixed(0)} ms`);
  for (const name of ['gorvix.wasm', 'gorvix.js']) {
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
  await referenceSite.close();
}
process.exit(ok ? 0 : 1);
