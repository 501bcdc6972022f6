// The page's load: the size of its program, raw and as served compressed, and the time
// from opening the page to the launcher's first picture in a browser that never saw the
// site, beside a floor measured the same way in the same run from the same server (a page
// that only downloads and compiles gorvix.wasm): on a slow link (1.6 Mbps, 150 ms, every
// request of the page and of its service worker held to it), on the machine itself, and
// offline (the server gone, the service worker serving the site it kept) beside online.
// The site is served by make serve-web's server, which sends the precompressed copies.
//
//   make web && cd tests/web && node ../../bench/web/measure_load.mjs   (RUNS=5; also in make bench-web)
//
// Exit status 1 when the launcher on the slow link takes more than 1.3 times the floor.
import { spawn } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../../tests/web/support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const SITE = process.env.GORVIX_SITE || join(here, '../../build-web/site');
const RUNS = Number(process.env.RUNS || 5);
const SLOW_LINK = { download: 1.6e6 / 8, upload: 1.6e6 / 8, latency: 150 };
const TARGET = 1.3;
const FLOOR = `<!doctype html><script>
  WebAssembly.compileStreaming(fetch('gorvix.wasm')).then(() => { window.compiled = performance.now(); });
</script>`;
// The page tests' hook, for the launcher's first picture.
const HOOK = await readFile(join(here, '../../tests/web/page_hook.js'), 'utf8');
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

const wasm = await readFile(join(SITE, 'gorvix.wasm'));
const size = async (name) => (await readFile(join(SITE, name))).length;
console.log(`gorvix.wasm: ${(wasm.length / 1024).toFixed(0)} KiB raw, ` +
            `${(await size('gorvix.wasm.gz') / 1024).toFixed(0)} KiB gzip, ` +
            `${(await size('gorvix.wasm.br') / 1024).toFixed(0)} KiB brotli (as served)`);

// The site and the floor beside it in one folder, served by tools/web/serve.py.
async function serve(folder) {
  const server = spawn('python3', [join(here, '../../tools/web/serve.py'), folder, '0'],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (data) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(data));
      if (found) resolve(found[0]);
    });
    server.on('exit', (code) => reject(new Error(`serve.py ended with ${code}`)));
  });
  const close = () => new Promise((resolve) => {
    if (server.exitCode !== null || server.signalCode !== null) return resolve();
    server.on('exit', resolve);
    server.kill();
  });
  return { url, close };
}

const folder = await mkdtemp(join(tmpdir(), 'gorvix-load-'));
for (const name of await readdir(SITE)) await symlink(join(SITE, name), join(folder, name));
await writeFile(join(folder, 'floor.html'), FLOOR);

const browser = await launchBrowser();
// Milliseconds from navigation to what done() names, in a browser context of its own
// (nothing kept from before), every request of it on the link given.
async function load(url, done, link) {
  const context = await browser.createBrowserContext();
  const held = [];
  if (link) {
    context.on('targetcreated', (target) => {
      if (target.type() !== 'service_worker') return;
      held.push(target.createCDPSession().then((session) => session.send('Network.emulateNetworkConditions', {
        offline: false, latency: link.latency, downloadThroughput: link.download, uploadThroughput: link.upload,
      })).catch(() => {}));
    });
  }
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.evaluateOnNewDocument(HOOK);
  if (link) await page.emulateNetworkConditions(link);
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(done, { timeout: 60000, polling: 10 });
  const time = await page.evaluate(done);
  await Promise.all(held);
  return { context, page, time };
}
const launcher = () => window.gorvix.firstPicture;
const compiled = () => window.compiled;

const site = await serve(folder);
let ok = true;
try {
  const times = { slowFloor: [], slow: [], floor: [], online: [], offline: [] };
  const visited = [];  // the browser contexts that played online, for offline
  for (let run = 0; run < RUNS; ++run) {
    for (const [name, page, done, link] of [['slowFloor', 'floor.html', compiled, SLOW_LINK],
                                            ['slow', '', launcher, SLOW_LINK], ['floor', 'floor.html', compiled, null]]) {
      const loaded = await load(site.url + page, done, link);
      times[name].push(loaded.time);
      await loaded.context.close();
    }
    const online = await load(site.url, launcher, null);
    times.online.push(online.time);
    await online.page.evaluate(() => navigator.serviceWorker.ready);
    await online.page.close();
    visited.push(online.context);
  }
  // Offline: the same contexts again with the server gone.
  await site.close();
  for (const context of visited) {
    const page = await context.newPage();
    await page.evaluateOnNewDocument(HOOK);
    await page.goto(site.url, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(launcher, { timeout: 30000, polling: 10 });
    times.offline.push(await page.evaluate(launcher));
    await context.close();
  }
  const figure = (name) => `median ${median(times[name]).toFixed(0)} ms of ${RUNS} ` +
                           `(${times[name].map((t) => t.toFixed(0)).join(', ')})`;
  const slow = median(times.slow) / median(times.slowFloor);
  ok = slow <= TARGET;
  console.log(`slow link (1.6 Mbps, 150 ms): launcher ${figure('slow')}, ${slow.toFixed(2)} times the floor's ` +
              `${figure('slowFloor')}; target ≤ ${TARGET}: ${ok ? 'met' : '**not met**'}`);
  console.log(`this machine: launcher ${figure('online')}, ` +
              `${(median(times.online) / median(times.floor)).toFixed(2)} times the floor's ${figure('floor')}`);
  console.log(`offline: launcher ${figure('offline')}, ${(median(times.offline) / median(times.online)).toFixed(2)} ` +
              'times online');
} finally {
  await site.close();
  await browser.close();
  await rm(folder, { recursive: true, force: true });
}
process.exit(ok ? 0 : 1);
