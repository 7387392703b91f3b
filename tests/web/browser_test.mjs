// The game in a real browser: Debian's headless Chromium, driven by playwright-core,
// emulating a phone (390×844 CSS pixels at pixel ratio 3, touch). The page writes the
// game's trace to its console (?trace=1), which is how the checks see the game.
//
//   node tests/web/browser_test.mjs SITE_DIR NATIVE_ZARVELLA [SHOTS_DIR]
// Needs PLAYWRIGHT (the node_modules holding playwright-core); CHROMIUM overrides
// /usr/bin/chromium. Ends with the line "N passed, N failed".

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {browserOptions, buttons, check, chromium, compareImages, cssOf, expect, finish, gameTimePasses, LIMIT, MORE_GAMES,
        menuShown, OPEN_SKY, phone, PLAY, savedToDisk, SETTINGS, Site, sleep, tap, waitFor, watch} from './harness.mjs';

const [siteDir, nativeZarvella, shotsArg] = process.argv.slice(2);
if (!siteDir || !nativeZarvella) {
  console.error('usage: PLAYWRIGHT=DIR node browser_test.mjs SITE_DIR NATIVE_ZARVELLA [SHOTS_DIR]');
  process.exit(2);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvella-browser-'));
const shots = shotsArg || path.join(work, 'shots');
fs.mkdirSync(shots, {recursive: true});
const profile = path.join(work, 'profile');
const site = new Site(siteDir);

// --- the checks ---------------------------------------------------------------------
const nativeMenu = path.join(work, 'native-menu.png');
const native = spawnSync(nativeZarvella, ['--headless', '--seconds', '2', '--store', path.join(work, 'native.db'),
                                          '--screenshot', '2=' + nativeMenu], {encoding: 'utf8'});
if (native.status !== 0) console.log('the native screenshot failed: ' + native.stderr);

await site.start();
const origin = site.origin;
let context = await chromium.launchPersistentContext(profile, {...browserOptions, ...phone});
let page = context.pages()[0] || await context.newPage();
let trace = watch(page);

await check('the menu matches the native screenshot of the same frame', async () => {
  // On a 16:9 page, as the runner's picture is. Every frame lasts 1/60 s, as on the runner's
  // clock, and the run stops at 2 s.
  await page.setViewportSize({width: 800, height: 450});
  await page.goto(origin + '/?trace=1&fps=60&seconds=2');
  await waitFor(trace, 'end of the run', (e) => e.ev === 'page' && e.text.includes('the run has ended'));
  const [left, top] = cssOf(page, 0, 0);
  const [right, bottom] = cssOf(page, 1920, 1080);
  const shot = await page.screenshot({clip: {x: left, y: top, width: right - left, height: bottom - top}});
  fs.writeFileSync(path.join(shots, 'menu-browser-game-area.png'), shot);
  expect(fs.existsSync(nativeMenu), 'no native screenshot');
  const diff = await compareImages(page, shot, fs.readFileSync(nativeMenu), 960, 540);
  console.log(`   difference: mean ${diff.mean.toFixed(2)}/255 per channel, ${(100 * diff.far).toFixed(2)}% of pixels far off`);
  expect(diff.mean < 6 && diff.far < 0.02, 'the browser drew another picture');
  await page.setViewportSize(phone.viewport);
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
  const shot = await page.screenshot({path: path.join(shots, 'landscape-menu.png')});
  // No black bars: the screen's outer columns and rows show the sky and hills.
  const edges = await page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const mean = (x, y, w, h) => {
      const d = g.getImageData(x, y, w, h).data;
      let sum = 0;
      for (let i = 0; i < d.length; i += 4) sum += d[i] + d[i + 1] + d[i + 2];
      return sum / (d.length / 4) / 3;
    };
    return {left: mean(0, 0, 4, img.height), right: mean(img.width - 4, 0, 4, img.height),
            top: mean(0, 0, img.width, 4), bottom: mean(0, img.height - 4, img.width, 4)};
  }, shot.toString('base64'));
  console.log('   brightness at the edges: ' + JSON.stringify(edges, (k, v) => typeof v === 'number' ? +v.toFixed(1) : v));
  for (const [side, value] of Object.entries(edges)) expect(value > 8, 'a black bar at the ' + side);
});

await check('on a phone with a notch, every button keeps to the safe area', async () => {
  // A phone held sideways: the notch and the rounded corners take 47 CSS px either side,
  // the home bar 21 px below (as env(safe-area-inset-*) gives them there).
  const [left, right, bottom] = [47, 47, 21];
  const notch = await page.addStyleTag({content: `#safe { padding: 0 ${right}px ${bottom}px ${left}px !important; }`});
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  await gameTimePasses(trace, 0.3);
  const css = (b) => [...cssOf(page, b.x, b.y), ...cssOf(page, b.x + b.w, b.y + b.h)];
  const all = await buttons(page);
  expect(all.length >= 8, 'the menu shows ' + all.length + ' buttons');
  const {width, height} = page.viewportSize();
  for (const b of all) {
    const [x0, y0, x1, y1] = css(b);
    expect(x0 >= left - 0.5 && x1 <= width - right + 0.5 && y0 >= -0.5 && y1 <= height - bottom + 0.5,
           `${b.name} stands at ${x0.toFixed(1)},${y0.toFixed(1)}..${x1.toFixed(1)},${y1.toFixed(1)}, past the safe area`);
    expect(x1 - x0 >= 44 && y1 - y0 >= 44, `${b.name} is ${(x1 - x0).toFixed(1)}x${(y1 - y0).toFixed(1)} CSS px`);
  }
  // The columns of round buttons reach the safe area's sides, not the 16:9 view's.
  const leftmost = Math.min(...all.map((b) => css(b)[0]));
  const rightmost = Math.max(...all.map((b) => css(b)[2]));
  expect(leftmost < left + 30 && rightmost > width - right - 30,
         `the buttons span ${leftmost.toFixed(1)}..${rightmost.toFixed(1)} of a safe area ${left}..${width - right}`);
  await page.screenshot({path: path.join(shots, 'landscape-notch-menu.png')});
  await notch.evaluate((e) => e.remove());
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
  await waitFor(trace, 'the end screen', (e) => e.ev === 'active' && e.obj === 'levelPassFailMenuParent' && e.on);
  await page.screenshot({path: path.join(shots, 'level-won.png')});
});

await check('a reload keeps the unlocked level', async () => {
  trace.length = 0;
  await page.reload();
  await waitFor(trace, 'the menu at level 2', menuShown(2));
});

await check('a link opens in a new tab while the probe finds the server', async () => {
  await gameTimePasses(trace, 0.3).catch(() => sleep(500));
  const popup = context.waitForEvent('page', {timeout: LIMIT});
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
  // The browser goes at the moment IndexedDB holds the win.
  await savedToDisk(trace, 'level 3 saved', 'HighestUnlockedLevel', 3);
  await context.close();
  context = await chromium.launchPersistentContext(profile, {...browserOptions, ...phone});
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
  site.setMode('down');
  trace.length = 0;
  await page.reload();
  await waitFor(trace, 'the menu at level 3', menuShown(3));
});

await check('offline, the probe says there is no connection', async () => {
  await waitFor(trace, 'a state record', (e) => e.ev === 'state');
  await gameTimePasses(trace, 0.3);
  await tap(page, MORE_GAMES);
  await waitFor(trace, 'the no-connection pop-up', (e) => e.ev === 'popup' && e.text === 'Please Check The Internet Connection');
  expect(!trace.some((e) => e.ev === 'url'), 'the link opened offline');
});

await context.close();
site.stop();
if (!shotsArg) fs.rmSync(work, {recursive: true, force: true});
finish();
