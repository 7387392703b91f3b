// The page on the networks a phone meets, in Debian's headless Chromium emulating a phone:
// a first visit downloads each file once; the installed game starts at once with the
// server stalled or gone; a new build installs in the background and takes over when the
// player says so; the loading bar has a total behind a compressing server; and a probe
// that gets no answer does not still the screen.
//
//   node tests/web/network_test.mjs SITE_DIR
// Needs PLAYWRIGHT (the node_modules holding playwright-core); CHROMIUM overrides
// /usr/bin/chromium. Ends with the line "N passed, N failed".

import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {browserOptions, check, chromium, expect, finish, gameTimePasses, LIMIT, menuShown, MORE_GAMES, phone, Site,
        tap, waitFor, watch} from './harness.mjs';

const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: PLAYWRIGHT=DIR node network_test.mjs SITE_DIR');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvella-network-'));
// The site is served from a copy of its own, which the update check rewrites as a new build.
const copy = path.join(work, 'site');
fs.cpSync(siteDir, copy, {recursive: true});
const site = new Site(copy);
await site.start();
const FILES = ['/', '/zarvella-web.js', '/zarvella-web.wasm', '/DejaVuSans-Bold.ttf', '/VL-PGothic-Regular.ttf',
               '/manifest.webmanifest',
               '/icon-192.png', '/icon-512.png'];

// --- the installed game ----------------------------------------------------------------
let context = await chromium.launchPersistentContext(path.join(work, 'profile'), {...browserOptions, ...phone});
let page = context.pages()[0] || await context.newPage();
let trace = watch(page);
const controlled = () => page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller));
// Opens the game again, as a player does from the home screen; the seconds to its menu.
async function visit() {
  trace.length = 0;
  const start = Date.now();
  await page.goto(site.origin + '/?trace=1&dump=0.2', {waitUntil: 'commit', timeout: LIMIT});
  await waitFor(trace, 'the menu', menuShown(1), LIMIT);
  return (Date.now() - start) / 1000;
}

let usual = 0;
await check('a first visit downloads each of the game\'s files once, and installs it', async () => {
  const first = await visit();
  // Installed and in charge of the page, with every file it keeps.
  await page.waitForFunction(() => navigator.serviceWorker.controller, null, {timeout: LIMIT});
  // The browser fetches the tab's and the home screen's icon for itself, outside the page
  // and its worker (as images, into a cache of its own): those are not the game's downloads.
  const downloads = site.log.filter((r) => r.dest !== 'image');
  const requests = FILES.map((f) => [f, downloads.filter((r) => r.path === f).length]);
  console.log(`   menu after ${first.toFixed(1)} s; downloads: ` + requests.map(([f, n]) => `${f} ${n}`).join(', '));
  const twice = requests.filter(([, n]) => n > 1);
  expect(twice.length === 0, 'downloaded more than once: ' + JSON.stringify(twice));
  const kept = await page.evaluate(async () => {
    const names = (await caches.keys()).filter((k) => k.startsWith('zarvella-'));
    return {names, files: names.length ? (await (await caches.open(names[0])).keys()).length : 0};
  });
  expect(kept.names.length === 1 && /^zarvella-[0-9a-f]{12}$/.test(kept.names[0]), 'caches: ' + kept.names);
  expect(kept.files === FILES.length, `the cache keeps ${kept.files} files, not ${FILES.length}`);
});

await check('a return visit is served by the worker without asking the server', async () => {
  const before = site.requests.get('/zarvella-web.wasm');
  usual = await visit();
  console.log(`   menu after ${usual.toFixed(1)} s`);
  expect(site.requests.get('/zarvella-web.wasm') === before, 'the wasm was downloaded again');
});

for (const mode of ['stall', 'down']) {
  const what = mode === 'stall' ? 'accepts connections and never answers' : 'is gone';
  await check(`with a server that ${what}, the installed game's menu comes in its usual time`, async () => {
    expect(await controlled(), 'the page is not under its service worker');
    site.setMode(mode);
    try {
      const seconds = await visit();
      console.log(`   menu after ${seconds.toFixed(1)} s (usually ${usual.toFixed(1)} s)`);
      expect(seconds <= 3 * usual + 10, `the menu took ${seconds.toFixed(1)} s, against ${usual.toFixed(1)} s`);
    } finally {
      site.setMode('serve');
    }
  });
}

// A new build on the server: another page, with the worker that names its hash.
function publishNewBuild() {
  const index = path.join(copy, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</body>', '<!-- the next build -->\n</body>'));
  const hash = crypto.createHash('sha256').update(fs.readFileSync(index)).digest('hex');
  const sw = path.join(copy, 'sw.js');
  let worker = fs.readFileSync(sw, 'utf8');
  const version = crypto.createHash('sha256').update(hash).digest('hex').slice(0, 12);
  worker = worker.replace(/const VERSION = '[0-9a-f]+'/, `const VERSION = '${version}'`)
                 .replace(/'\.\/': '[0-9a-f]+'/, `'./': '${hash}'`);
  fs.writeFileSync(sw, worker);
  return version;
}

await check('a new build installs in the background, is offered, and takes over when the player says so', async () => {
  const version = publishNewBuild();
  await visit();
  expect(!(await page.content()).includes('the next build'), 'the new build was served before it was installed');
  await page.waitForSelector('#update.shown', {timeout: LIMIT});
  await page.screenshot({path: path.join(work, 'update-offered.png')});
  trace.length = 0;
  await page.tap('#take-update');
  await waitFor(trace, 'the menu of the new build', menuShown(1), LIMIT);
  expect((await page.content()).includes('the next build'), 'the old build is still served');
  const names = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('zarvella-')));
  expect(JSON.stringify(names) === JSON.stringify(['zarvella-' + version]), 'caches: ' + names);
});
await context.close();

// --- a fresh browser each --------------------------------------------------------------
const browser = await chromium.launch(browserOptions);
async function openGame(origin, query = '', {statuses = false} = {}) {
  const fresh = await browser.newContext({...phone, serviceWorkers: 'block'});
  if (statuses) {
    // Every text the loading bar shows, as it shows it.
    await fresh.addInitScript(() => {
      window.zvStatuses = [];
      new MutationObserver(() => {
        const s = document.getElementById('status');
        if (s && window.zvStatuses[window.zvStatuses.length - 1] !== s.textContent) window.zvStatuses.push(s.textContent);
      }).observe(document, {subtree: true, childList: true, characterData: true});
    });
  }
  const p = await fresh.newPage();
  const t = watch(p);
  await p.goto(origin + '/?trace=1&dump=0.2' + query, {timeout: LIMIT});
  await waitFor(t, 'the menu', menuShown(1), LIMIT);
  await waitFor(t, 'a state record', (e) => e.ev === 'state');
  return {context: fresh, page: p, trace: t};
}

await check('behind a compressing server the loading bar counts to a total', async () => {
  const gzip = new Site(siteDir);
  gzip.mode = 'gzip';
  await gzip.start();
  try {
    const opened = await openGame(gzip.origin, '', {statuses: true});
    const seen = await opened.page.evaluate(() => window.zvStatuses);
    console.log('   the bar said: ' + seen.filter((s, i) => i < 3 || i === seen.length - 1).join(' | '));
    expect(seen.length > 0 && seen.every((s) => s === 'Loading…' || /^Loading… (\d|[1-9]\d|100)%$/.test(s)),
           'the bar said ' + JSON.stringify(seen));
    expect(seen.some((s) => s.endsWith('%')), 'the bar never gave a share');
    await opened.context.close();
  } finally {
    gzip.stop();
  }
});

await check('a probe that gets no answer keeps the frames coming while the game waits', async () => {
  const silent = new Site(siteDir);
  silent.mode = 'stall';
  await silent.start();
  try {
    const {context: c, page: p, trace: t} = await openGame(site.origin, `&option.probeUrl=${silent.origin}/`);
    await gameTimePasses(t, 0.3);
    await tap(p, MORE_GAMES);
    const probe = await waitFor(t, 'the probe\'s end', (e) => e.ev === 'probe', LIMIT);
    console.log(`   waited ${probe.waited_s} s, ${probe.frames} frames meanwhile`);
    expect(!probe.reachable && probe.waited_s >= 2.5, 'the probe did not wait for its timeout: ' + JSON.stringify(probe));
    expect(probe.frames >= 2 * probe.waited_s, `${probe.frames} frames in ${probe.waited_s} s`);
    await waitFor(t, 'the no-connection pop-up', (e) => e.ev === 'popup' && e.text === 'Please Check The Internet Connection');
    expect(!t.some((e) => e.ev === 'url'), 'the link opened');
    await c.close();
  } finally {
    silent.stop();
  }
});

await browser.close();
site.stop();
fs.rmSync(work, {recursive: true, force: true});
finish();
