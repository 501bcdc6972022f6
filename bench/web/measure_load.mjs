// The page's load: the size of its program, raw and as served compressed, and the time
// from opening the page to the launcher's first picture, online (a browser that has
// never seen the site), beside a floor measured the same way in the same run (a page
// that only downloads and compiles gorvix.wasm), and offline (the server gone, the
// service worker serving the site it kept), beside the page online.
//
//   make web && cd tests/web && node ../../bench/web/measure_load.mjs   (RUNS=5)
import { readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { serveSite, launchBrowser, openPage, waitFor } from '../../tests/web/support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const SITE = process.env.GORVIX_SITE || join(here, '../../build-web/site');
const RUNS = Number(process.env.RUNS || 5);
const FLOOR = Buffer.from(`<!doctype html><script>
  WebAssembly.compileStreaming(fetch('gorvix.wasm')).then(() => { window.compiled = performance.now(); });
</script>`);
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

const wasm = await readFile(join(SITE, 'gorvix.wasm'));
const sizes = {
  raw: wasm.length,
  gzip: (await readFile(join(SITE, 'gorvix.wasm.gz')).catch(() => gzipSync(wasm, { level: 9 }))).length,
  brotli: (await readFile(join(SITE, 'gorvix.wasm.br'))
    .catch(() => brotliCompressSync(wasm, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }))).length,
};
console.log(`gorvix.wasm: ${(sizes.raw / 1024).toFixed(0)} KiB raw, ${(sizes.gzip / 1024).toFixed(0)} KiB gzip ` +
            `(${(100 * sizes.gzip / sizes.raw).toFixed(1)} %), ${(sizes.brotli / 1024).toFixed(0)} KiB brotli ` +
            `(${(100 * sizes.brotli / sizes.raw).toFixed(1)} %)`);

const browser = await launchBrowser();
// The milliseconds from navigation to the launcher's first picture.
async function launcher(opened) {
  await waitFor(opened, () => window.gorvix.firstPicture !== null, 'the launcher', 30000);
  return opened.page.evaluate(() => window.gorvix.firstPicture);
}
try {
  const times = { online: [], offline: [], floor: [] };
  for (let run = 0; run < RUNS; ++run) {
    // Fresh origins each run: nothing kept from the run before; the floor on its own.
    const floorSite = await serveSite(SITE, [], { 'floor.html': FLOOR });
    const floor = await browser.newPage();
    await floor.goto(floorSite.url + 'floor.html');
    await floor.waitForFunction(() => window.compiled !== undefined, { timeout: 30000 });
    times.floor.push(await floor.evaluate(() => window.compiled));
    await floor.close();
    await floorSite.close();

    const site = await serveSite(SITE);
    const opened = await openPage(browser, site.url);
    times.online.push(await launcher(opened));
    await opened.page.evaluate(() => navigator.serviceWorker.ready);
    await opened.page.close();
    await site.close();
    const again = await openPage(browser, site.url);
    times.offline.push(await launcher(again));
    await again.page.close();
  }
  const figure = (name) => `median ${median(times[name]).toFixed(0)} ms of ${RUNS} ` +
                           `(${times[name].map((t) => t.toFixed(0)).join(', ')})`;
  console.log(`load to launcher online: ${figure('online')}, ` +
              `${(median(times.online) / median(times.floor)).toFixed(2)} times the floor's ${figure('floor')}`);
  console.log(`load to launcher offline: ${figure('offline')}, ` +
              `${(median(times.offline) / median(times.online)).toFixed(2)} times the page's online`);
} finally {
  await browser.close();
}
