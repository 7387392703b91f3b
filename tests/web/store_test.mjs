// The page's saved progress in Debian's headless Chromium emulating a phone: a write counts
// as saved only once IndexedDB holds it, a storage that refuses or breaks is said on the screen
// and never claimed, one tab owns the progress, and a save survives the browser closing at
// once. The browser's storage is made to fail by stand-ins in the page (the page cannot tell).
//
//   node tests/web/store_test.mjs SITE_DIR
// Needs PLAYWRIGHT (the node_modules holding playwright-core); CHROMIUM overrides
// /usr/bin/chromium. Ends with the line "N passed, N failed".

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {browserOptions, check, chromium, compareImages, expect, finish, gameTimePasses, LIMIT, menuShown, phone, PLAY,
        shotOf, Site, sleep, started, tap, waitFor, watch} from './harness.mjs';

const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: PLAYWRIGHT=DIR node store_test.mjs SITE_DIR');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvella-store-'));
const site = new Site(siteDir);
await site.start();
const browser = await chromium.launch(browserOptions);
const GAME = '/?trace=1&dump=0.2';
// Where the notice of the game's own is drawn (near the bottom, centred).
const NOTICE = [560, 890, 800, 50];

// Runs in the page before its own scripts.
//   window.zvFull = true: every IndexedDB write fails as a full quota does.
//   config.idb: 'none' (no IndexedDB at all) | 'refused' (opening it throws, as in a
//   private window that forbids storage).
// navigator.storage.persist() is recorded in window.zvPersistAsked.
function standIns(config) {
  window.zvFull = false;
  window.zvPersistAsked = 0;
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function(...args) {
    if (window.zvFull) throw new DOMException('the quota is used up', 'QuotaExceededError');
    return put.apply(this, args);
  };
  if (navigator.storage) {
    navigator.storage.persisted = () => Promise.resolve(false);
    navigator.storage.persist = () => { window.zvPersistAsked++; return Promise.resolve(true); };
  }
  if (config.idb === 'none') Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});
  if (config.idb === 'refused') {
    IDBFactory.prototype.open = () => { throw new DOMException('storage is not allowed here', 'SecurityError'); };
  }
}

async function newTab(context, config = {}) {
  const page = await context.newPage();
  await page.addInitScript(standIns, config);
  const trace = watch(page);
  await page.goto(site.origin + GAME);
  await waitFor(trace, 'the menu', (e) => e.ev === 'text' && e.obj === 'currentLevelTxt');
  await waitFor(trace, 'a state record', (e) => e.ev === 'state');
  await gameTimePasses(trace, 0.3);
  return {page, trace};
}
// The level the menu shows (its text is set twice in its first frame: the last holds).
const menuLevel = (trace) => Number(trace.filter((e) => e.ev === 'text' && e.obj === 'currentLevelTxt').at(-1).text.slice(6));
const stores = (trace) => trace.filter((e) => e.ev === 'store').length;
const savedWrites = (trace) => Math.max(0, ...trace.filter((e) => e.ev === 'saved').map((e) => e.writes));
const allSaved = (trace) => () => stores(trace) > 0 && savedWrites(trace) >= stores(trace);

// PLAY after `playFor` s of the menu, a won level (key W) after `winAfter` s of play.
async function winALevel(page, trace, {playFor = 0.3, winAfter = 0.3} = {}) {
  // Played in the tab in front, which the keys go to.
  await page.bringToFront();
  const level = menuLevel(trace);
  await gameTimePasses(trace, playFor);
  const before = trace.filter(started).length;
  await tap(page, PLAY);
  await waitFor(trace, 'the Start event', () => trace.filter(started).length > before);
  await gameTimePasses(trace, winAfter);
  // W wins the play; pressed again until the win is stored, in case a busy page let it by.
  const stored = (e) => e.ev === 'store' && e.key === 'HighestUnlockedLevel' && e.value === level + 1;
  for (const end = Date.now() + LIMIT; !trace.some(stored) && Date.now() < end; await sleep(500)) {
    await page.keyboard.press('KeyW');
  }
  await waitFor(trace, `level ${level + 1} stored`, stored);
}
async function levelOnReload(page, trace) {
  trace.length = 0;
  await page.reload();
  // The old page's last lines may still come in (its end screen names the level played): the
  // new page's menu is the one after its own play scene has loaded.
  const loaded = await waitFor(trace, 'the play scene', (e) => e.ev === 'scene' && e.name === 'Level1');
  const after = (e) => trace.indexOf(e) > trace.indexOf(loaded);
  await waitFor(trace, 'a state record', (e) => e.ev === 'state' && after(e));
  await gameTimePasses(trace, 0.3);
  return menuLevel(trace);
}
// The notice is on the screen at first and gone 7 s later.
async function noticeShown(page, trace) {
  const withNotice = await shotOf(page, NOTICE);
  await gameTimePasses(trace, 7);
  const diff = await compareImages(page, withNotice, await shotOf(page, NOTICE), 400, 25);
  return diff.far > 0.15;
}
// The progress file's bytes and the entries' time stamps as IndexedDB holds them.
const heldInIndexedDb = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('/data');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const out = {};
    if (!open.result.objectStoreNames.contains('FILE_DATA')) {
      open.result.close();
      return resolve('no file store');
    }
    const cursor = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').openCursor();
    cursor.onsuccess = (e) => {
      const c = e.target.result;
      if (!c) {
        open.result.close();
        return resolve(JSON.stringify(out));
      }
      const v = c.value;
      out[c.key] = v && v.contents ? [v.timestamp.getTime(), Array.from(v.contents).join(',')] : v;
      c.continue();
    };
  };
}));

// --- a copy that fails ---------------------------------------------------------------------
for (const moment of ['before any save', 'after a saved win']) {
  await check(`a full quota ${moment}: the win is said not saved, never claimed, and saved once there is room`, async () => {
    const context = await browser.newContext({...phone, serviceWorkers: 'block'});
    const {page, trace} = await newTab(context);
    if (moment !== 'before any save') {
      await winALevel(page, trace);
      await waitFor(trace, 'the first win saved', allSaved(trace));
      expect(await levelOnReload(page, trace) === 2, 'the first win was not kept');
      await gameTimePasses(trace, 0.3);
    }
    const level = menuLevel(trace);
    await page.evaluate(() => { window.zvFull = true; });
    await winALevel(page, trace, {winAfter: level === 1 ? 0.3 : 1.4});
    const failed = await waitFor(trace, 'the failure in the trace', (e) => e.ev === 'save_failed');
    expect(/QuotaExceededError/.test(failed.why), 'the failure says: ' + failed.why);
    expect(await noticeShown(page, trace), 'no notice for the player on the screen');
    expect(savedWrites(trace) < stores(trace), 'the trace claims the win saved');
    // Closed while still full: the win is not in IndexedDB.
    const held = await heldInIndexedDb(page);
    await page.evaluate(() => { window.zvFull = false; });
    await waitFor(trace, 'the win saved once there is room', allSaved(trace));
    expect(await heldInIndexedDb(page) !== held, 'IndexedDB did not change');
    expect(await levelOnReload(page, trace) === level + 1, 'the win was not kept');
    await context.close();
  });
}

// --- storage that cannot be used ------------------------------------------------------------
// Each is made on a page of the site without the game, or by the stand-ins.
const broken = {
  'no IndexedDB': {config: {idb: 'none'}},
  'IndexedDB refused': {config: {idb: 'refused'}},
  'a database without its object store': {
    make: () => new Promise((resolve, reject) => {
      const open = indexedDB.open('/data', 21);
      open.onupgradeneeded = () => open.result.createObjectStore('something else');
      open.onsuccess = () => { open.result.close(); resolve(); };
      open.onerror = () => reject(open.error);
    }),
  },
  'a null entry': {
    saveFirst: true,
    make: () => new Promise((resolve, reject) => {
      const open = indexedDB.open('/data');
      open.onsuccess = () => {
        const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
        tx.objectStore('FILE_DATA').put(null, '/data/progress.db');
        tx.oncomplete = () => { open.result.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
    }),
  },
};
for (const [what, {config = {}, make, saveFirst}] of Object.entries(broken)) {
  await check(`${what}: the game plays, says progress will not be kept, claims no save and overwrites nothing`,
              async () => {
    const context = await browser.newContext({...phone, serviceWorkers: 'block'});
    if (saveFirst) {
      const first = await newTab(context);
      await winALevel(first.page, first.trace);
      await waitFor(first.trace, 'the first win saved', allSaved(first.trace));
      await first.page.close();
    }
    const plain = await context.newPage();
    await plain.goto(site.origin + '/manifest.webmanifest');
    if (make) await plain.evaluate(make);
    const before = config.idb ? null : await heldInIndexedDb(plain);
    const {page, trace} = await newTab(context, config);
    expect(menuLevel(trace) === 1, 'the menu shows level ' + menuLevel(trace));
    const failed = await waitFor(trace, 'the failure in the trace', (e) => e.ev === 'save_failed');
    console.log('   the trace says: ' + failed.why);
    expect(!trace.some((e) => e.ev === 'pageerror'), 'the page failed');
    expect(await noticeShown(page, trace), 'no notice for the player on the screen');
    await winALevel(page, trace);
    await gameTimePasses(trace, 1.5);
    expect(!trace.some((e) => e.ev === 'saved'), 'the trace claims a save');
    expect(await page.evaluate(() => window.zvPersistAsked) === 0, 'asked the browser to keep what is not kept');
    if (before !== null) expect(await heldInIndexedDb(plain) === before, 'IndexedDB was written');
    await context.close();
  });
}

// --- two tabs ----------------------------------------------------------------------------------
// The second tab read the progress as it was when it opened; the owner then wins twice (a reload
// between), or had won before. Whatever the second tab does is not kept.
for (const order of ['before the second tab opens', 'while the second tab is open']) {
  await check(`two tabs, the owner winning ${order}: the second says so, and never overwrites the owner`, async () => {
    const context = await browser.newContext({...phone, serviceWorkers: 'block'});
    const owner = await newTab(context);
    const ownerWins = async (times) => {
      for (let i = 0; i < times; i++) {
        if (i > 0) await levelOnReload(owner.page, owner.trace);
        await winALevel(owner.page, owner.trace, {playFor: 0.3 + i, winAfter: 0.9});
        await waitFor(owner.trace, "the owner's win saved", allSaved(owner.trace));
      }
    };
    if (order.startsWith('before')) await ownerWins(1);
    const second = await newTab(context);
    const failed = await waitFor(second.trace, 'the second tab says it keeps nothing', (e) => e.ev === 'save_failed');
    expect(/another tab/.test(failed.why), 'the second tab says: ' + failed.why);
    expect(await noticeShown(second.page, second.trace), 'no notice in the second tab');
    if (order.startsWith('while')) await ownerWins(2);
    await winALevel(second.page, second.trace);
    await gameTimePasses(second.trace, 1);
    expect(!second.trace.some((e) => e.ev === 'saved'), 'the second tab claims a save');
    await owner.page.close();
    await second.page.close();
    const after = await newTab(context);
    const kept = order.startsWith('before') ? 2 : 3;
    expect(menuLevel(after.trace) === kept, `after both tabs the menu shows level ${menuLevel(after.trace)}, not ${kept}`);
    await context.close();
  });
}

// --- closing the browser right after a win ---------------------------------------------------
await check('a win saved survives the browser closing at once, at several moments of the play', async () => {
  const profile = path.join(work, 'closing');
  const moments = [{playFor: 0.3, winAfter: 0.2}, {playFor: 1.3, winAfter: 1.7}, {playFor: 0.6, winAfter: 3.1}];
  for (const [round, moment] of moments.entries()) {
    const context = await chromium.launchPersistentContext(profile, {...browserOptions, ...phone, serviceWorkers: 'block'});
    const page = context.pages()[0] || await context.newPage();
    const trace = watch(page);
    await page.goto(site.origin + GAME);
    await waitFor(trace, `the menu at level ${round + 1}`, menuShown(round + 1));
    await waitFor(trace, 'a state record', (e) => e.ev === 'state');
    await winALevel(page, trace, moment);
    await waitFor(trace, 'the win saved', allSaved(trace));
    await context.close();
  }
  const context = await chromium.launchPersistentContext(profile, {...browserOptions, ...phone, serviceWorkers: 'block'});
  const page = context.pages()[0] || await context.newPage();
  const trace = watch(page);
  await page.goto(site.origin + GAME);
  await waitFor(trace, `the menu at level ${moments.length + 1}`, menuShown(moments.length + 1));
  await context.close();
});

// --- what a save costs ------------------------------------------------------------------------
await check('a save copies a small file between frames, and the browser is asked to keep the progress', async () => {
  const context = await browser.newContext({...phone, serviceWorkers: 'block'});
  const {page, trace} = await newTab(context);
  expect(await page.evaluate(() => window.zvPersistAsked) === 0, 'asked before there was progress');
  for (let i = 0; i < 4; i++) {
    await winALevel(page, trace, {winAfter: 0.3 + 0.4 * i});
    await waitFor(trace, 'the win saved', allSaved(trace));
    if (i === 0) {
      expect(await page.evaluate(() => window.zvPersistAsked) === 1,
             'the browser was not asked once to keep the progress after the first win');
    }
    await levelOnReload(page, trace);
  }
  const sizes = await page.evaluate(() => Module.FS.readdir('/data').filter((n) => n.startsWith('progress.db'))
                                               .map((n) => [n, Module.FS.stat('/data/' + n).size]));
  const copyMs = await page.evaluate(() => Module.zvCopies.lastMs);
  console.log(`   after 4 wins: ${sizes.map(([n, s]) => n + ' ' + s + ' B').join(', ')}; last copy ${copyMs.toFixed(1)} ms, off the frames`);
  expect(sizes.every(([n, s]) => s <= 64 * 1024), 'a store file outgrew 64 KB');
  expect(!sizes.some(([n]) => n.endsWith('-wal')), 'the page keeps a WAL');
  await context.close();
});

await browser.close();
site.stop();
fs.rmSync(work, {recursive: true, force: true});
finish();
