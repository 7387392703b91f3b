// The game in a real browser: Debian's headless Chromium, driven by playwright-core,
// emulating a phone (390×844 CSS pixels at pixel ratio 3, touch). The page writes the
// game's trace to its console (?trace=1), which is how the checks see the game.
//
//   node tests/web/browser_test.mjs SITE_DIR NATIVE_ZARVELLA [SHOTS_DIR]
// Needs PLAYWRIGHT (the node_modules holding playwright-core); CHROMIUM overrides
// /usr/bin/chromium. Ends with the line "N passed, N failed".

import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const [siteDir, nativeZarvella, shotsArg] = process.argv.slice(2);
if (!siteDir || !nativeZarvella || !process.env.PLAYWRIGHT) {
  console.error('usage: PLAYWRIGHT=DIR node browser_test.mjs SITE_DIR NATIVE_ZARVELLA [SHOTS_DIR]');
  process.exit(2);
}
const require = createRequire(import.meta.url);
const {chromium} = require(path.join(process.env.PLAYWRIGHT, 'playwright-core'));

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvella-browser-'));
const shots = shotsArg || path.join(work, 'shots');
fs.mkdirSync(shots, {recursive: true});
const profile = path.join(work, 'profile');
const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const launchArgs = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'];
// Chromium refuses its sandbox to root; anyone else keeps it.
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');

let passed = 0, failed = 0;
async function check(name, body) {
  try {
    await body();
    console.log('ok: ' + name);
    passed++;
  } catch (e) {
    console.log('FAILED: ' + name + ': ' + (e && e.message ? e.message : e));
    failed++;
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- the server ---------------------------------------------------------------------
async function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const {port} = s.address();
      s.close(() => resolve(port));
    });
  });
}
const port = await freePort();
const origin = `http://127.0.0.1:${port}`;
let server = null;
async function startServer() {
  server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', siteDir],
                 {stdio: 'ignore'});
  for (let i = 0; i < 100; i++) {
    const up = await new Promise((resolve) => {
      const c = net.connect(port, '127.0.0.1', () => { c.end(); resolve(true); });
      c.on('error', () => resolve(false));
    });
    if (up) return;
    await sleep(100);
  }
  throw new Error('the web server did not start');
}
function stopServer() {
  if (server) server.kill();
  server = null;
}

// --- the trace, read from the console ---------------------------------------------
function watch(page) {
  const trace = [];
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{')) {
      try { trace.push(JSON.parse(text)); } catch (e) { /* a line cut short */ }
    } else if (text.startsWith('zarvella')) {
      trace.push({ev: 'page', text});
    }
  });
  page.on('pageerror', (e) => { if (String(e.message) !== 'unwind') trace.push({ev: 'pageerror', text: e.message}); });
  return trace;
}
async function waitFor(trace, what, predicate, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    const hit = trace.find(predicate);
    if (hit) return hit;
    const error = trace.find((e) => e.ev === 'pageerror');
    if (error) throw new Error('the page failed: ' + error.text);
    if (Date.now() > end) throw new Error('no ' + what + ' within ' + ms / 1000 + ' s');
    await sleep(50);
  }
}
const lastState = (trace) => [...trace].reverse().find((e) => e.ev === 'state');
async function gameTimePasses(trace, seconds) {
  const from = lastState(trace).t;
  await waitFor(trace, `${seconds} s of play`, (e) => e.ev === 'state' && e.t >= from + seconds);
  return lastState(trace);
}
const menuShown = (level) => (e) => e.ev === 'text' && e.obj === 'currentLevelTxt' && e.text === 'Level ' + level;

// Canvas (1920×1080) coordinates to the page's CSS pixels: the game is letterboxed 16:9.
function cssOf(page, x, y) {
  const {width, height} = page.viewportSize();
  const scale = Math.min(width / 1920, height / 1080);
  return [(width - 1920 * scale) / 2 + x * scale, (height - 1080 * scale) / 2 + y * scale];
}
const PLAY = [960, 580];
const MORE_GAMES = [1805, 645];
const OPEN_SKY = [1500, 760];
const SETTINGS = [115, 105];

async function tap(page, [x, y]) {
  const [cx, cy] = cssOf(page, x, y);
  await page.touchscreen.tap(cx, cy);
}

// Mean difference per channel (0..255) of two images drawn at the same size, and the
// share of pixels whose largest channel difference passes 64.
async function compareImages(page, aPng, bPng, width, height) {
  return page.evaluate(async ([a, b, w, h]) => {
    async function pixels(data) {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.imageSmoothingQuality = 'high';
      g.drawImage(img, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    }
    const pa = await pixels(a), pb = await pixels(b);
    let sum = 0, far = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let most = 0;
      for (let k = 0; k < 3; k++) {
        const d = Math.abs(pa[i + k] - pb[i + k]);
        sum += d;
        most = Math.max(most, d);
      }
      if (most > 64) far++;
    }
    return {mean: sum / (w * h * 3), far: far / (w * h)};
  }, [aPng.toString('base64'), bPng.toString('base64'), width, height]);
}

// --- the checks ---------------------------------------------------------------------
const nativeMenu = path.join(work, 'native-menu.png');
const native = spawnSync(nativeZarvella, ['--headless', '--seconds', '2', '--store', path.join(work, 'native.db'),
                                          '--screenshot', '2=' + nativeMenu], {encoding: 'utf8'});
if (native.status !== 0) console.log('the native screenshot failed: ' + native.stderr);

await startServer();
let context = await chromium.launchPersistentContext(profile, {executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                                                  headless: true, args: launchArgs, ...phone});
let page = context.pages()[0] || await context.newPage();
let trace = watch(page);

await check('the menu matches the native screenshot of the same frame', async () => {
  // Every frame lasts 1/60 s, as on the runner's clock, and the run stops at 2 s.
  await page.goto(origin + '/?trace=1&fps=60&seconds=2');
  await waitFor(trace, 'end of the run', (e) => e.ev === 'page' && e.text.includes('the run has ended'), 60000);
  const [left, top] = cssOf(page, 0, 0);
  const [right, bottom] = cssOf(page, 1920, 1080);
  const shot = await page.screenshot({clip: {x: left, y: top, width: right - left, height: bottom - top}});
  fs.writeFileSync(path.join(shots, 'menu-browser-game-area.png'), shot);
  expect(fs.existsSync(nativeMenu), 'no native screenshot');
  const diff = await compareImages(page, shot, fs.readFileSync(nativeMenu), 960, 540);
  console.log(`   difference: mean ${diff.mean.toFixed(2)}/255 per channel, ${(100 * diff.far).toFixed(2)}% of pixels far off`);
  expect(diff.mean < 6 && diff.far < 0.02, 'the browser drew another picture');
});

await check('portrait shows the turn hint', async () => {
  expect(await page.isVisible('#turn'), 'the hint is hidden');
  await page.screenshot({path: path.join(shots, 'portrait-menu.png')});
});

await check('turned to landscape, the game fills the screen without the hint', async () => {
  trace.length = 0;
  // The probe asks the page's own server: up while it runs.
  await page.goto(origin + '/?trace=1&dump=0.2&option.probeUrl=./');
  await waitFor(trace, 'the menu', menuShown(1));
  await waitFor(trace, 'a state record', (e) => e.ev === 'state');
  await page.setViewportSize({width: 844, height: 390});
  await gameTimePasses(trace, 0.4);
  expect(!(await page.isVisible('#turn')), 'the hint stays in landscape');
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  expect(size[0] === 844 * 3 && size[1] === 390 * 3, 'the canvas is ' + size.join('x') + ', not the screen at pixel ratio 3');
  await page.screenshot({path: path.join(shots, 'landscape-menu.png')});
  await page.setViewportSize(phone.viewport);
  await gameTimePasses(trace, 0.4);
});

await check('a tap on PLAY starts the play', async () => {
  await tap(page, PLAY);
  await waitFor(trace, 'the Start event', (e) => e.ev === 'analytics' && e.status === 'Start');
});

await check('a held touch raises the dragon, and letting go lets it sink', async () => {
  const sunk = await gameTimePasses(trace, 1.2);
  const cdp = await context.newCDPSession(page);
  const [x, y] = cssOf(page, ...OPEN_SKY);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
  const held = await gameTimePasses(trace, 0.8);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await page.screenshot({path: path.join(shots, 'mid-play.png')});
  const released = await gameTimePasses(trace, 0.8);
  console.log(`   dragon y: ${sunk.dragon.y} sinking, ${held.dragon.y} held, ${released.dragon.y} let go`);
  expect(held.dragon.y > sunk.dragon.y + 0.5, 'the dragon did not rise');
  expect(released.dragon.y < held.dragon.y - 0.5, 'the dragon did not sink');
});

await check('a level is won (key W) and the next one is unlocked', async () => {
  await page.keyboard.press('KeyW');
  await waitFor(trace, 'the Complete event', (e) => e.ev === 'analytics' && e.status === 'Complete');
  await waitFor(trace, 'level 2 saved', (e) => e.ev === 'store' && e.key === 'HighestUnlockedLevel' && e.value === 2);
  await waitFor(trace, 'the end screen', (e) => e.ev === 'active' && e.obj === 'levelCompletePanel' && e.on, 15000)
      .catch(() => sleep(3500));
  await page.screenshot({path: path.join(shots, 'level-won.png')});
});

await check('a reload keeps the unlocked level', async () => {
  trace.length = 0;
  await page.reload();
  await waitFor(trace, 'the menu at level 2', menuShown(2));
});

await check('a link opens in a new tab while the probe finds the server', async () => {
  await gameTimePasses(trace, 0.3).catch(() => sleep(500));
  const popup = context.waitForEvent('page', {timeout: 15000});
  await tap(page, MORE_GAMES);
  await waitFor(trace, 'the link', (e) => e.ev === 'url');
  const tab = await popup;
  await tab.close();
});

await check('a save survives closing the browser at once, and a new browser process reads it', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => 0));
  await tap(page, PLAY);
  await waitFor(trace, 'the Start event', (e) => e.ev === 'analytics' && e.status === 'Start');
  await gameTimePasses(trace, 0.3);
  await page.keyboard.press('KeyW');
  await waitFor(trace, 'level 3 saved', (e) => e.ev === 'store' && e.key === 'HighestUnlockedLevel' && e.value === 3);
  await context.close();
  context = await chromium.launchPersistentContext(profile, {executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                                             headless: true, args: launchArgs, ...phone});
  page = context.pages()[0] || await context.newPage();
  trace = watch(page);
  await page.goto(origin + '/?trace=1&dump=0.2&option.probeUrl=./');
  await waitFor(trace, 'the menu at level 3', menuShown(3));
});

await check("the browser's back gesture closes the open panel, as the phone's back button", async () => {
  await waitFor(trace, 'a state record', (e) => e.ev === 'state');
  await gameTimePasses(trace, 0.3);
  await tap(page, SETTINGS);
  await waitFor(trace, 'the settings', (e) => e.ev === 'active' && e.obj === 'settingOffBtn' && e.on);
  await page.goBack({waitUntil: 'commit', timeout: 5000}).catch(() => null);
  await waitFor(trace, 'the settings closed', (e) => e.ev === 'active' && e.obj === 'settingOffBtn' && !e.on);
  expect(page.url().startsWith(origin), 'the page was left');
});

await check('the service worker serves the page with the server stopped', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => 0));
  expect(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the page is not under its service worker');
  stopServer();
  await sleep(300);
  trace.length = 0;
  await page.reload();
  await waitFor(trace, 'the menu at level 3', menuShown(3), 60000);
});

await check('offline, the probe says there is no connection', async () => {
  await waitFor(trace, 'a state record', (e) => e.ev === 'state');
  await gameTimePasses(trace, 0.3);
  await tap(page, MORE_GAMES);
  await waitFor(trace, 'the no-connection pop-up', (e) => e.ev === 'popup' && e.text === 'Please Check The Internet Connection');
  expect(!trace.some((e) => e.ev === 'url'), 'the link opened offline');
});

await context.close();
stopServer();
if (!shotsArg) fs.rmSync(work, {recursive: true, force: true});
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
