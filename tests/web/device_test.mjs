// The page's device services and its life as a browser tab, in Debian's headless Chromium
// emulating a phone: sharing, vibration, the reminder's notification, the first tap's
// fullscreen and landscape lock, a hidden tab, and a damaged store. The browser's own
// services are replaced by recording stand-ins in the page (the page cannot tell), so
// that each case can give the answer a browser might give.
//
//   node tests/web/device_test.mjs SITE_DIR
// Needs PLAYWRIGHT (the node_modules holding playwright-core); CHROMIUM overrides
// /usr/bin/chromium. Ends with the line "N passed, N failed".

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {browserOptions, check, chromium, compareImages, completed, cssOf, expect, finish, GAME_SHARE, gameTimePasses,
        button, lastState, menuShown, OPEN_SKY, phone, PLAY, savedToDisk, SETTINGS, SETTINGS_CLOSE, shotOf, Site, sleep, started, tap, waitFor,
        watch} from './harness.mjs';

const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: PLAYWRIGHT=DIR node device_test.mjs SITE_DIR');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvella-devices-'));
const site = new Site(siteDir);
await site.start();
const browser = await chromium.launch(browserOptions);

// Runs in the page before its own scripts: what `config` names is replaced by a stand-in
// that records its calls in window.zvSeen.
//   share: 'ok' | 'NotAllowedError' | 'AbortError' (the sheet's answer) | 'none'
//   clipboard: 'ok' | 'refuses' | 'none'      vibrate: 'yes' | 'none'
//   notification: 'granted' | 'denied' (the player's answer)     fullscreen: 'none'
function standIns(config) {
  const seen = window.zvSeen = {share: [], clipboard: [], vibrate: [], fullscreen: [], lock: [], asked: 0, shown: []};
  const define = (proto, name, value) => Object.defineProperty(proto, name, {value, configurable: true, writable: true});
  if (config.share === 'none') define(Navigator.prototype, 'share', undefined);
  else if (config.share) {
    define(Navigator.prototype, 'share', function(data) {
      seen.share.push({title: data.title, text: data.text});
      return config.share === 'ok' ? Promise.resolve() : Promise.reject(new DOMException('answer', config.share));
    });
  }
  if (config.clipboard === 'none') define(Navigator.prototype, 'clipboard', undefined);
  else if (config.clipboard) {
    define(Navigator.prototype, 'clipboard', {
      writeText(text) {
        seen.clipboard.push(text);
        return config.clipboard === 'ok' ? Promise.resolve() : Promise.reject(new DOMException('no', 'NotAllowedError'));
      },
    });
  }
  if (config.vibrate === 'none') define(Navigator.prototype, 'vibrate', undefined);
  else define(Navigator.prototype, 'vibrate', function(ms) { seen.vibrate.push(ms); return true; });
  if (config.fullscreen === 'none') define(Element.prototype, 'requestFullscreen', undefined);
  else {
    define(Element.prototype, 'requestFullscreen', function(options) {
      seen.fullscreen.push(options ? options.navigationUI : null);
      return Promise.resolve();
    });
  }
  if (window.ScreenOrientation) {
    define(ScreenOrientation.prototype, 'lock', function(o) { seen.lock.push(o); return Promise.resolve(); });
  }
  let permission = 'default';
  class StandInNotification {
    constructor(title, options) { seen.shown.push({title, body: options && options.body}); }
    static get permission() { return permission; }
    static requestPermission() {
      seen.asked++;
      permission = config.notification || 'denied';
      return Promise.resolve(permission);
    }
  }
  window.Notification = StandInNotification;
  define(ServiceWorkerRegistration.prototype, 'showNotification', function(title, options) {
    seen.shown.push({title, body: options && options.body});
    return Promise.resolve();
  });
}

// A fresh phone (or another device) with the stand-ins of `config`, on the menu with state
// records coming.
async function openGame(config = {}, query = '', device = phone) {
  const context = await browser.newContext({...device, serviceWorkers: 'block'});
  await context.addInitScript(standIns, config);
  const page = await context.newPage();
  const trace = watch(page);
  await page.goto(site.origin + '/?trace=1&dump=0.2' + query);
  await waitFor(trace, 'the menu', menuShown(1));
  await waitFor(trace, 'a state record', (e) => e.ev === 'state');
  await gameTimePasses(trace, 0.3);
  return {context, page, trace};
}
const seen = (page) => page.evaluate(() => window.zvSeen);
const logged = (trace, text) => trace.some((e) => e.ev === 'log' && e.line.includes(text));
const pauseShown = (on) => (e) => e.ev === 'active' && e.obj === 'pauseMenuButtons' && e.on === on;
// Where the notice of the game's own is drawn (near the bottom, centred).
const NOTICE = [560, 890, 800, 50];
// The first of the three lines that tell of a damaged store.
const STORE_NOTICE = [560, 775, 800, 50];

// --- the first tap -------------------------------------------------------------------
for (const {first, config} of [{first: 'the open sky', config: {}}, {first: 'PLAY', config: {}},
                                 {first: 'PLAY', config: {fullscreen: 'none'}}]) {
  const what = config.fullscreen === 'none' ? 'with no fullscreen in the browser, asks for no lock' :
                                              'asks for fullscreen and a landscape lock, once';
  await check(`the first tap (on ${first}) ${what}`, async () => {
    const {context, page, trace} = await openGame(config);
    let s = await seen(page);
    expect(s.fullscreen.length === 0 && s.lock.length === 0, 'asked before any tap');
    await tap(page, first === 'PLAY' ? PLAY : OPEN_SKY);
    await sleep(300);
    s = await seen(page);
    if (config.fullscreen === 'none') {
      expect(s.lock.length === 0, 'a lock without fullscreen');
    } else {
      expect(s.fullscreen.length === 1 && s.fullscreen[0] === 'hide', 'fullscreen asked ' + JSON.stringify(s.fullscreen));
      expect(JSON.stringify(s.lock) === '["landscape"]', 'locks asked: ' + JSON.stringify(s.lock));
    }
    if (first === 'PLAY') await waitFor(trace, 'the Start event', started);
    await tap(page, OPEN_SKY);
    await sleep(300);
    const again = await seen(page);
    expect(again.fullscreen.length === s.fullscreen.length && again.lock.length === s.lock.length,
           'a later tap asked again');
    await context.close();
  });
}

// --- the portrait hint -------------------------------------------------------------------
const tablet = {viewport: {width: 820, height: 1180}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
for (const [name, device, text] of [['phone', phone, 'Turn your phone'], ['tablet', tablet, 'Turn your device']]) {
  await check(`held upright, a ${name} shows "${text}"`, async () => {
    const {context, page} = await openGame({}, '', device);
    expect(await page.isVisible('#turn'), 'the hint is hidden');
    const said = await page.textContent('#turn-text');
    expect(said === text, 'the hint says ' + JSON.stringify(said));
    await context.close();
  });
}

// --- sharing -------------------------------------------------------------------------
const shareCases = [
  {name: 'the share sheet takes the text', config: {share: 'ok', clipboard: 'ok'}, sheet: true, copied: null},
  {name: 'no share sheet: the clipboard', config: {share: 'none', clipboard: 'ok'}, sheet: false, copied: true},
  {name: 'a sheet the browser refuses: the clipboard', config: {share: 'NotAllowedError', clipboard: 'ok'}, sheet: true,
   copied: true},
  {name: 'a sheet the player closes: nothing more', config: {share: 'AbortError', clipboard: 'ok'}, sheet: true,
   copied: null},
  {name: 'no sheet, a clipboard that refuses', config: {share: 'none', clipboard: 'refuses'}, sheet: false, copied: false},
  {name: 'no sheet, no clipboard', config: {share: 'none', clipboard: 'none'}, sheet: false, copied: false},
];
for (const c of shareCases) {
  await check('share: ' + c.name, async () => {
    const {context, page, trace} = await openGame(c.config);
    await tap(page, OPEN_SKY);  // the first tap's fullscreen out of the way
    await sleep(200);
    const before = await shotOf(page, NOTICE);
    await tap(page, GAME_SHARE);
    const shared = await waitFor(trace, 'the share', (e) => e.ev === 'share');
    const outcome = c.copied === null ? null : c.copied ? 'the share went to the clipboard' : 'could not copy to the clipboard';
    if (outcome) await waitFor(trace, 'the log line "' + outcome + '"', (e) => e.ev === 'log' && e.line === outcome);
    else await sleep(1000);
    const after = await shotOf(page, NOTICE);
    const s = await seen(page);
    expect(s.share.length === (c.sheet ? 1 : 0), 'share sheet calls: ' + s.share.length);
    if (c.sheet) expect(s.share[0].title === shared.subject && s.share[0].text === shared.text, 'the sheet got another text');
    const clip = shared.subject + '\n' + shared.text;
    const wantClip = c.copied !== null && c.config.clipboard !== 'none';
    expect(JSON.stringify(s.clipboard) === JSON.stringify(wantClip ? [clip] : []),
           'the clipboard got ' + JSON.stringify(s.clipboard));
    expect(logged(trace, 'clipboard') === (c.copied !== null), 'a clipboard outcome logged without a copy');
    if (c.copied !== null) {
      const diff = await compareImages(page, before, after, 400, 25);
      expect(diff.far > 0.15, `no notice on the screen (${(100 * diff.far).toFixed(1)}% of its box changed)`);
    }
    await context.close();
  });
}

// --- vibration -----------------------------------------------------------------------
for (const vibrate of ['yes', 'none']) {
  await check(`vibration ${vibrate === 'yes' ? 'goes to navigator.vibrate' : 'is skipped where the browser has none'}`,
              async () => {
    const {context, page, trace} = await openGame({vibrate}, '&autoplay=1');
    await waitFor(trace, 'the Start event', started);
    await waitFor(trace, 'a vibration', (e) => e.ev === 'vibrate');
    await gameTimePasses(trace, 2);
    await page.keyboard.press('KeyW');
    await waitFor(trace, 'the Complete event', completed);
    await gameTimePasses(trace, 1.5);
    const asked = trace.filter((e) => e.ev === 'vibrate').map((e) => (e.standard ? 400 : e.ms));
    const s = await seen(page);
    expect(asked.includes(90), 'no vibration for the won level');
    if (vibrate === 'yes') {
      expect(JSON.stringify(s.vibrate) === JSON.stringify(asked),
             `the game asked ${JSON.stringify(asked)}, the browser got ${JSON.stringify(s.vibrate)}`);
    }
    await context.close();
  });
}

// --- the reminder --------------------------------------------------------------------
// The store's integers, read from the page's IndexedDB-backed files by Python's sqlite3.
async function storedValue(page, key) {
  const files = await page.evaluate(() => {
    const out = {};
    for (const name of Module.FS.readdir('/data')) {
      if (!name.startsWith('progress.db')) continue;
      const bytes = Module.FS.readFile('/data/' + name);
      let text = '';
      for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
      out[name] = btoa(text);
    }
    return out;
  });
  const dir = fs.mkdtempSync(path.join(work, 'store-'));
  for (const [name, data] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), Buffer.from(data, 'base64'));
  const read = spawnSync('python3', ['-c', `import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute('SELECT value FROM progress WHERE key = ?', (sys.argv[2],)).fetchone()
print(row[0] if row else '')`, path.join(dir, 'progress.db'), key], {encoding: 'utf8'});
  expect(read.status === 0, 'the store could not be read: ' + read.stderr);
  return read.stdout.trim() === '' ? null : Number(read.stdout);
}

for (const answer of ['granted', 'denied']) {
  await check(`the reminder: asked only on a button's tap, due time stored, shown when ${answer}`, async () => {
    const {context, page, trace} = await openGame({notification: answer});
    const notify = await waitFor(trace, 'the reminder', (e) => e.ev === 'notify');
    expect((await seen(page)).asked === 0, 'asked before any tap');
    await tap(page, OPEN_SKY);  // the first tap: fullscreen
    await tap(page, OPEN_SKY);  // no button there
    await sleep(300);
    expect((await seen(page)).asked === 0, 'asked on a tap that pressed nothing');
    await tap(page, SETTINGS);
    await sleep(300);
    expect((await seen(page)).asked === 1, 'not asked on a button press');
    await tap(page, SETTINGS_CLOSE);
    await sleep(300);
    expect((await seen(page)).asked === 1, 'asked again after an answer');

    const due = await page.evaluate(() => Module.zvReminder.due);
    const ahead = due - Date.now();
    expect(ahead <= notify.delay_s * 1000 && ahead > notify.delay_s * 1000 - 60000,
           `due in ${ahead / 1000} s, not ${notify.delay_s} s after it was scheduled`);
    const stored = await storedValue(page, 'webReminderDue');
    expect(stored !== null && Math.abs(stored - due / 1000) <= 1, `the store keeps ${stored}, not ${due / 1000}`);

    // Brought forward, the reminder falls due while the page is open.
    await page.evaluate(() => { Module.zvReminder.due = Date.now() + 300; Module.zvArmReminder(); });
    await sleep(1500);
    const shown = (await seen(page)).shown;
    const want = answer === 'granted' ? [{title: notify.title, body: notify.message}] : [];
    expect(JSON.stringify(shown) === JSON.stringify(want), 'shown: ' + JSON.stringify(shown));
    await context.close();
  });
}

// Fingers through CDP, as a phone's screen reports them, by id at canvas points: a start or
// a move lists every finger on the screen, an end the fingers that go (none: all of them).
async function fingers(page, cdp, type, points) {
  const touchPoints = Object.entries(points).map(([id, at]) => {
    const [x, y] = cssOf(page, ...at);
    return {id: Number(id), x, y};
  });
  await cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
}

await check('a touch that flies and is let go over pause presses nothing and asks nothing; ' +
            'a second finger presses pause while the first flies, and may ask', async () => {
  // The player shuts the permission prompt without an answer: it may be asked again.
  const {context, page, trace} = await openGame({notification: 'default'});
  const cdp = await context.newCDPSession(page);
  await waitFor(trace, 'the reminder', (e) => e.ev === 'notify');
  await tap(page, OPEN_SKY);  // the first tap: fullscreen
  await tap(page, PLAY);
  await waitFor(trace, 'the Start event', started);
  await gameTimePasses(trace, 0.5);
  const asked = (await seen(page)).asked;
  expect(asked === 1, 'a tap on PLAY asked ' + asked + ' times');
  const pause = await button(page, 'pauseButton');
  const PAUSE = [pause.x + pause.w / 2, pause.y + pause.h / 2];

  let from = trace.length;
  await fingers(page, cdp, 'touchStart', {1: OPEN_SKY});
  await gameTimePasses(trace, 0.4);
  await fingers(page, cdp, 'touchMove', {1: PAUSE});
  await gameTimePasses(trace, 0.2);
  await fingers(page, cdp, 'touchEnd', {});
  await gameTimePasses(trace, 0.5);
  expect((await seen(page)).asked === 1, 'asked when a flying touch was let go over pause');
  expect(!trace.slice(from).some(pauseShown(true)), 'a flying touch let go over pause paused the play');

  from = trace.length;
  await fingers(page, cdp, 'touchStart', {1: OPEN_SKY});
  const flying = await gameTimePasses(trace, 0.3);
  await fingers(page, cdp, 'touchStart', {1: OPEN_SKY, 2: PAUSE});
  const twoDown = await gameTimePasses(trace, 0.3);
  expect(twoDown.dragon.y > flying.dragon.y + 0.2, `the dragon stopped rising: ${flying.dragon.y} → ${twoDown.dragon.y}`);
  await fingers(page, cdp, 'touchEnd', {2: PAUSE});
  await waitFor(trace, 'the pause menu', (e) => pauseShown(true)(e) && trace.indexOf(e) >= from);
  await fingers(page, cdp, 'touchEnd', {});
  await gameTimePasses(trace, 0.3);
  expect((await seen(page)).asked === 2, 'not asked on the second finger\'s press of pause');
  await context.close();
});

// --- a hidden tab ------------------------------------------------------------------------
// Headless Chromium never hides a page, so the page is told so as a browser tells it;
// with `framesStop` the animation frames stop meanwhile, as in a real background tab.
async function hideFor(page, ms, framesStop) {
  const set = (hidden) => page.evaluate(([hidden, framesStop]) => {
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (hidden ? 'hidden' : 'visible')});
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
    if (hidden && framesStop) Module.pauseMainLoop();
    document.dispatchEvent(new Event('visibilitychange'));
    if (!hidden && framesStop) Module.resumeMainLoop();
  }, [hidden, framesStop]);
  await set(true);
  await sleep(ms);
  await set(false);
}

const backgroundCases = [
  {when: 'the menu', framesStop: true, pauses: false},
  {when: 'a play', framesStop: true, pauses: true},
  {when: 'a play', framesStop: false, pauses: true},
  {when: 'a play with a finger down', framesStop: true, pauses: true},
  {when: 'the pause menu', framesStop: true, pauses: true},
  {when: 'the level-won screen', framesStop: false, pauses: false},
];
for (const c of backgroundCases) {
  const how = c.framesStop ? 'no frames while hidden' : 'frames going on';
  const outcome = c.when === 'the pause menu' ? 'keeps the' : c.pauses ? 'opens the' : 'opens no';
  await check(`a tab hidden during ${c.when} (${how}) ${outcome} pause menu`, async () => {
    const {context, page, trace} = await openGame();
    const cdp = await context.newCDPSession(page);
    if (c.when !== 'the menu') {
      await tap(page, PLAY);
      await waitFor(trace, 'the Start event', started);
      await gameTimePasses(trace, 0.5);
    }
    if (c.when === 'the pause menu') {
      await page.keyboard.press('Escape');
      await waitFor(trace, 'the pause menu', pauseShown(true));
    } else if (c.when === 'the level-won screen') {
      const won = trace.length;
      await page.keyboard.press('KeyW');
      await waitFor(trace, 'the end screen', (e) => e.ev === 'active' && e.obj === 'levelPassFailMenuParent' && e.on &&
                                                   trace.indexOf(e) >= won);
    } else if (c.when.includes('finger')) {
      const [x, y] = cssOf(page, ...OPEN_SKY);
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
      await gameTimePasses(trace, 0.4);
    }
    const from = trace.length;
    const hiddenAt = lastState(trace).t;
    await hideFor(page, 700, c.framesStop);
    const back = await gameTimePasses(trace, 0.6);
    const since = trace.slice(from);
    if (c.when === 'the pause menu') {
      expect(!since.some(pauseShown(false)), 'the pause menu closed');
    } else {
      expect(since.some(pauseShown(true)) === c.pauses, c.pauses ? 'no pause menu' : 'a pause menu opened');
    }
    if (c.pauses) expect(back.timeScale === 0, 'the world goes on: time scale ' + back.timeScale);
    if (c.framesStop) {
      const leap = since.find((e) => e.ev === 'state').t - hiddenAt;
      expect(leap < 0.5, `the game's clock leapt ${leap.toFixed(2)} s over the hidden time`);
    }
    if (c.when.includes('finger')) {
      // The finger's release went elsewhere: back in the play, the dragon sinks.
      await page.keyboard.press('Escape');
      await waitFor(trace, 'the play resumed', (e) => pauseShown(false)(e) && trace.indexOf(e) >= from);
      const resumed = await gameTimePasses(trace, 0.2);
      const later = await gameTimePasses(trace, 0.8);
      expect(later.dragon.y < resumed.dragon.y - 0.5, `the dragon stays held: ${resumed.dragon.y} → ${later.dragon.y}`);
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    }
    await context.close();
  });
}

// --- a damaged store ---------------------------------------------------------------------
// PLAY, then a won level: level 2 is saved.
async function winTheFirstLevel(page, trace) {
  await tap(page, PLAY);
  await waitFor(trace, 'the Start event', started);
  await gameTimePasses(trace, 0.3);
  await page.keyboard.press('KeyW');
  await savedToDisk(trace, 'level 2 saved', 'HighestUnlockedLevel', 2);
  await gameTimePasses(trace, 0.5);
}

await check('a damaged store is moved aside with a message, and the game starts afresh and saves', async () => {
  const {context, page, trace} = await openGame();
  await winTheFirstLevel(page, trace);
  // The file breaks on disk while the game is stopped; its journal is lost with it.
  const garbage = 'these bytes are no database; '.repeat(200);
  await page.evaluate((garbage) => new Promise((resolve, reject) => {
    Module.pauseMainLoop();
    Module.FS.writeFile('/data/progress.db', garbage);
    for (const name of ['progress.db-wal', 'progress.db-shm']) {
      try { Module.FS.unlink('/data/' + name); } catch (e) { /* not there */ }
    }
    Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
  }), garbage);
  trace.length = 0;
  await page.reload();
  const said = await waitFor(trace, 'the message', (e) => e.ev === 'log' && e.line.includes('could not be read'));
  expect(/moved to \/data\/progress\.db\.damaged-\S+ and the game starts with fresh progress/.test(said.line),
         'the message says: ' + said.line);
  const told = await waitFor(trace, 'the notice', (e) => e.ev === 'notice' && e.id === 'store');
  expect(/^Saved progress was damaged: a fresh start\nThe damaged copy is kept as progress\.db\.damaged-\S+\nin \/data$/.test(told.text),
         'the notice says: ' + told.text);
  await waitFor(trace, 'the menu at level 1', menuShown(1));
  await waitFor(trace, 'a state record', (e) => e.ev === 'state');
  const withNotice = await shotOf(page, STORE_NOTICE);
  await gameTimePasses(trace, 7);
  const diff = await compareImages(page, withNotice, await shotOf(page, STORE_NOTICE), 400, 25);
  expect(diff.far > 0.15, 'no notice for the player on the screen');
  const aside = () => page.evaluate(() => Module.FS.readdir('/data').filter((n) => n.startsWith('progress.db.damaged-') && !n.endsWith('-journal'))
                                              .map((n) => new TextDecoder().decode(Module.FS.readFile('/data/' + n))));
  expect(JSON.stringify(await aside()) === JSON.stringify([garbage]), 'the damaged file is not kept aside as it was');

  await winTheFirstLevel(page, trace);
  trace.length = 0;
  await page.reload();
  await waitFor(trace, 'the menu at level 2 after a reload', menuShown(2));
  expect(!trace.some((e) => e.ev === 'log' && e.line.includes('could not be read')), 'the new store is damaged too');
  expect((await aside()).length === 1, 'the damaged file went');
  await context.close();
});

await browser.close();
site.stop();
fs.rmSync(work, {recursive: true, force: true});
finish();
