// Figures of the browser build in Debian's headless Chromium (software WebGL, so frame
// times say nothing of a phone's GPU): the wasm's gzipped size, the time from navigation
// to the first drawn frame and to the menu, frame times at pixel ratios 1 and 3, and the
// page's memory after minutes of play by the bot.
//   PLAYWRIGHT=DIR [ZV_WEB_BENCH_RUNS=5] node benchmarks/web_bench.mjs SITE_DIR [MINUTES=5]
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import net from 'node:net';
import path from 'node:path';
import zlib from 'node:zlib';

const [siteDir, minutesArg] = process.argv.slice(2);
const minutes = Number(minutesArg || 5);
// Visits of each kind at each pixel ratio (ZV_WEB_BENCH_RUNS, 5 by default).
const runs = Math.max(1, Number(process.env.ZV_WEB_BENCH_RUNS) || 5);
const require = createRequire(import.meta.url);
const {chromium} = require(path.join(process.env.PLAYWRIGHT, 'playwright-core'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const wasm = fs.readFileSync(path.join(siteDir, 'zarvella-web.wasm'));
const gz = zlib.gzipSync(wasm, {level: 9}).length;
console.log(`wasm: ${(wasm.length / 1e6).toFixed(2)} MB, gzipped ${(gz / 1e6).toFixed(3)} MB (target 1.0 MB)`);

const port = await new Promise((resolve) => {
  const s = net.createServer();
  s.listen(0, '127.0.0.1', () => { const {port} = s.address(); s.close(() => resolve(port)); });
});
const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', siteDir], {stdio: 'ignore'});
await sleep(700);
const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args});

// Times each animation frame's callback.
const instrument = () => {
  window.zvBench = {frames: 0, busy: 0};
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    cb(t);
    window.zvBench.busy += performance.now() - start;
    window.zvBench.frames++;
  });
};

async function phonePage(ratio) {
  const context = await browser.newContext({viewport: {width: 844, height: 390}, deviceScaleFactor: ratio,
                                            isMobile: true, hasTouch: true, serviceWorkers: 'block'});
  const page = await context.newPage();
  await page.addInitScript(instrument);
  return {context, page};
}

// The page's marks (ms after navigation): the wasm and the font fetched, the runtime
// ready, the first frame drawn, the menu's first frame. No trace is written meanwhile.
// A first visit starts with an empty profile; a returning player's finds the progress
// and the art kept from the visit before.
const median = (xs) => [...xs].sort((x, y) => x - y)[Math.floor(xs.length / 2)];
// The median with the spread of the runs: "median [least-most]".
const spread = (xs) => `${median(xs).toFixed(0)} [${Math.min(...xs).toFixed(0)}-${Math.max(...xs).toFixed(0)}]`;
const marks = (page) => page.evaluate(() => {
  const at = (name) => performance.getEntriesByName(name)[0]?.startTime || 0;
  const fetched = (file) => performance.getEntriesByType('resource').find((r) => r.name.endsWith(file))?.responseEnd || 0;
  return {wasm: fetched('.wasm'), font: fetched('.ttf'), running: at('zv-running'), first: at('zv-first-frame'),
          menu: at('zv-menu')};
});
const menuDrawn = (page) => page.waitForFunction(() => performance.getEntriesByName('zv-menu').length > 0, null,
                                                 {timeout: 60000});
for (const ratio of [1, 3]) {
  const visits = {first: [], returning: []};
  for (let i = 0; i < runs; i++) {
    const {context, page} = await phonePage(ratio);
    await page.goto(`http://127.0.0.1:${port}/`);
    await menuDrawn(page);
    visits.first.push(await marks(page));
    await sleep(500);
    await page.reload();
    await menuDrawn(page);
    visits.returning.push(await marks(page));
    await context.close();
  }
  for (const [visit, runs] of Object.entries(visits)) {
    const m = (key) => spread(runs.map((r) => r[key]));
    console.log(`pixel ratio ${ratio} (844x390 CSS), ${visit} visit, median [spread] of ${runs.length}: wasm fetched ` +
                `${m('wasm')} ms, font ${m('font')} ms, runtime ready ${m('running')} ms, first frame ${m('first')} ms, ` +
                `menu ${m('menu')} ms after navigation (target: the game's own 1 s boot + 0.5 s)`);
  }
}

// Frame times while the bot plays, 10 s after the play has started.
for (const ratio of [1, 3]) {
  const {context, page} = await phonePage(ratio);
  await page.goto(`http://127.0.0.1:${port}/?autoplay&seed=3`);
  await page.waitForFunction(() => performance.getEntriesByName('zv-menu').length > 0, null, {timeout: 60000});
  await sleep(3000);
  const a = await page.evaluate(() => ({...window.zvBench, now: performance.now()}));
  await sleep(10000);
  const b = await page.evaluate(() => ({...window.zvBench, now: performance.now()}));
  const frames = b.frames - a.frames;
  console.log(`pixel ratio ${ratio} (844x390 CSS, ${844 * ratio}x${390 * ratio} buffer): ` +
              `${((b.now - a.now) / frames).toFixed(1)} ms between frames, ` +
              `${((b.busy - a.busy) / frames).toFixed(1)} ms in the game's frame (bot playing, 10 s)`);
  await context.close();
}

{
  const {context, page} = await phonePage(3);
  await page.goto(`http://127.0.0.1:${port}/?autoplay&seed=3`);
  await page.waitForFunction(() => window.zvBench.frames > 10, null, {timeout: 60000});
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const sample = async () => {
    const {metrics} = await cdp.send('Performance.getMetrics');
    const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
    const wasmHeap = await page.evaluate(() => (window.Module && Module.HEAP8 ? Module.HEAP8.length : 0));
    return {js: m.JSHeapUsedSize, wasm: wasmHeap, nodes: m.Nodes};
  };
  const start = await sample();
  await sleep(minutes * 60000);
  const end = await sample();
  const mb = (x) => (x / 1048576).toFixed(1) + ' MB';
  console.log(`memory after ${minutes} min of play at pixel ratio 3: wasm heap ${mb(end.wasm)} ` +
              `(at start ${mb(start.wasm)}), JS heap ${mb(end.js)} (at start ${mb(start.js)})`);
  await context.close();
}
await browser.close();
server.kill();
