// The page's sound in Debian's headless Chromium emulating a phone: the in-play mute, the pause
// menu's sound toggle, a mute carried into the loading of the next level, of a lost level's
// replay and of the menu, and a hidden tab. What the page plays is heard through an
// AnalyserNode tapped, before the page's own scripts run, into whatever reaches its audio
// context's speakers.
//
//   node tests/web/sound_test.mjs SITE_DIR
// Needs PLAYWRIGHT (the node_modules holding playwright-core); CHROMIUM overrides
// /usr/bin/chromium. Ends with the line "N passed, N failed".

import {browserOptions, buttons, check, chromium, cssOf, expect, finish, gameTimePasses, lastState, LIMIT, menuShown,
        OPEN_SKY, phone, PLAY, Site, sleep, started, tap, waitFor, watch} from './harness.mjs';

const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: PLAYWRIGHT=DIR node sound_test.mjs SITE_DIR');
  process.exit(2);
}
const site = new Site(siteDir);
await site.start();
const browser = await chromium.launch(browserOptions);

// The HUD's mute and, in its place once pressed, unmute; the pause menu's sound toggle and
// MENU; NEXT LEVEL on the level-won screen: by name, since where they stand depends on the
// screen's shape.
const MUTE = 'Mute', UNMUTE = 'UnMute';
const TOGGLE = 'OnMuteAndUnMute';
const MENU = 'onMainMenu';
const NEXT_LEVEL = 'nextLevelBtn';

// Runs in the page before its scripts: every node connected to a context's speakers is heard by
// that context's analyser too.
function tapAudio() {
  const analysers = window.zvAnalysers = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function(target, ...rest) {
    const out = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode) {
      const ctx = target.context;
      if (!ctx.zvAnalyser) {
        ctx.zvAnalyser = ctx.createAnalyser();
        ctx.zvAnalyser.fftSize = 2048;
        // Pulled by the speakers, silently.
        const nothing = ctx.createGain();
        nothing.gain.value = 0;
        connect.call(ctx.zvAnalyser, nothing);
        connect.call(nothing, target);
        analysers.push(ctx.zvAnalyser);
      }
      connect.call(this, ctx.zvAnalyser);
    }
    return out;
  };
}

// The loudest sample the analysers see over `ms` of real time.
async function peakOver(page, ms) {
  let peak = 0;
  for (const end = Date.now() + ms; Date.now() < end;) {
    peak = Math.max(peak, await page.evaluate(() => {
      let p = 0;
      const data = new Float32Array(2048);
      for (const a of window.zvAnalysers) {
        a.getFloatTimeDomainData(data);
        for (const v of data) p = Math.max(p, Math.abs(v));
      }
      return p;
    }));
    await sleep(40);
  }
  return peak;
}

const HEARD = 0.003;    // the quietest music of a level is well over this (about -50 dBFS)
const SILENT = 0.0001;  // -80 dBFS

// Heard within a while: a loaded machine may take a second or more to start a resumed audio
// context again.
async function expectHeard(page, trace, what) {
  await gameTimePasses(trace, 0.4);
  let peak = 0;
  for (const end = Date.now() + 20000; peak <= HEARD && Date.now() < end;) peak = await peakOver(page, 800);
  expect(peak > HEARD, `${what}: nothing is heard (peak ${peak.toFixed(5)})`);
  return peak;
}
// Silent while the frames go on: the game's clock moves a second meanwhile.
async function expectSilent(page, trace, what) {
  await gameTimePasses(trace, 0.3);
  const from = trace.filter((e) => e.ev === 'state').at(-1).t;
  const peak = await peakOver(page, 800);
  const after = await gameTimePasses(trace, 0.5);
  expect(peak < SILENT, `${what}: still heard while muted (peak ${peak.toFixed(5)})`);
  expect(after.t >= from + 0.5, 'the frames stopped');
}
const listenerPaused = (on, since) => (e) => e.ev === 'listener' && e.paused === on && e.f >= since;
const frameOf = (trace) => trace.filter((e) => e.ev === 'state').at(-1).f;

async function openGame() {
  const context = await browser.newContext(phone);
  await context.addInitScript(tapAudio);
  const page = await context.newPage();
  const trace = watch(page);
  await page.goto(site.origin + '/?trace=1&dump=0.2');
  await waitFor(trace, 'the menu', menuShown(1));
  await waitFor(trace, 'a state record', (e) => e.ev === 'state');
  await gameTimePasses(trace, 0.3);
  // The first tap lets the page's sound start.
  await tap(page, PLAY);
  await waitFor(trace, 'the Start event', started);
  await expectHeard(page, trace, 'the play');
  return {context, page, trace};
}

await check('the in-play mute silences everything and its unmute brings the play back', async () => {
  const {context, page, trace} = await openGame();
  for (const hold of [0.4, 1.5]) {
    let since = frameOf(trace);
    await tap(page, MUTE);
    await waitFor(trace, 'the mute', listenerPaused(true, since));
    await expectSilent(page, trace, 'muted in a play');
    await gameTimePasses(trace, hold);
    since = frameOf(trace);
    await tap(page, UNMUTE);
    await waitFor(trace, 'the unmute', listenerPaused(false, since));
    await expectHeard(page, trace, 'unmuted');
  }
  await context.close();
});

await check("the pause menu's sound toggle mutes and unmutes, and the pause keeps the sound", async () => {
  const {context, page, trace} = await openGame();
  await page.keyboard.press('Escape');
  await waitFor(trace, 'the pause menu', (e) => e.ev === 'active' && e.obj === 'pauseMenuButtons' && e.on);
  await expectHeard(page, trace, 'the pause menu');
  for (let i = 0; i < 2; i++) {
    let since = frameOf(trace);
    await tap(page, TOGGLE);
    await waitFor(trace, 'the toggle muting', listenerPaused(true, since));
    await expectSilent(page, trace, 'muted on the pause menu');
    since = frameOf(trace);
    await tap(page, TOGGLE);
    await waitFor(trace, 'the toggle unmuting', listenerPaused(false, since));
    await expectHeard(page, trace, 'unmuted on the pause menu');
  }
  await context.close();
});

// Taps the named button of the end screen (a pop-up may lie over it for a while) until the
// next scene loads.
async function tapUntilLoaded(page, trace, name) {
  const since = frameOf(trace);
  const loaded = () => trace.some((e) => e.ev === 'scene' && e.name === 'Level1' && e.f >= since);
  for (const end = Date.now() + LIMIT; !loaded() && Date.now() < end; await sleep(300)) {
    const b = (await buttons(page)).find((b) => b.name === name);
    if (b && !loaded()) await tap(page, [b.x + b.w / 2, b.y + b.h / 2]);
  }
  await waitFor(trace, 'the level loaded after ' + name, (e) => e.ev === 'scene' && e.name === 'Level1' && e.f >= since);
  return since;
}

await check('a mute in a play ends with NEXT LEVEL, and one on the pause menu with MENU', async () => {
  const {context, page, trace} = await openGame();
  let since = frameOf(trace);
  await tap(page, MUTE);
  await waitFor(trace, 'the mute', listenerPaused(true, since));
  await page.keyboard.press('KeyW');
  await waitFor(trace, 'the end screen', (e) => e.ev === 'active' && e.obj === 'levelPassFailMenuParent' && e.on);
  await expectSilent(page, trace, 'muted on the level-won screen');
  since = await tapUntilLoaded(page, trace, NEXT_LEVEL);
  await waitFor(trace, 'the next level unmuting', listenerPaused(false, since));
  await waitFor(trace, 'the menu at level 2', menuShown(2));
  await expectHeard(page, trace, 'the next level');

  await tap(page, PLAY);
  await waitFor(trace, 'the second play', (e) => started(e) && e.p2 === '2');
  await gameTimePasses(trace, 0.5);
  await page.keyboard.press('Escape');
  since = frameOf(trace);
  await tap(page, TOGGLE);
  await waitFor(trace, 'the toggle muting', listenerPaused(true, since));
  await expectSilent(page, trace, 'muted on the pause menu');
  since = frameOf(trace);
  await tap(page, MENU);
  await waitFor(trace, 'the menu scene', (e) => e.ev === 'scene' && e.name === 'MainMenu' && e.f >= since);
  await waitFor(trace, 'the menu unmuting', listenerPaused(false, since));
  await expectHeard(page, trace, 'the menu');
  await context.close();
});

// Keeps the dragon between two rows of aliens, where their shots still catch it and its own
// fire mostly misses (it rises while the finger is down; the page's state records say where
// it is), until the play ends and the end screen is up; then lets go, before the finger
// could press a button there. Says whether the play was lost.
async function hoverUntilTheEnd(page, trace) {
  const cdp = await page.context().newCDPSession(page);
  const [x, y] = cssOf(page, ...OPEN_SKY);
  const from = trace.length;
  const ended = (e) => e.ev === 'active' && ['reviveBtn', 'replayBtn', 'nextLevelBtn'].includes(e.obj) && e.on &&
                       trace.indexOf(e) >= from;
  let down = false;
  const finger = async (on) => {
    if (on === down) return;
    down = on;
    await cdp.send('Input.dispatchTouchEvent', on ? {type: 'touchStart', touchPoints: [{x, y}]} : {type: 'touchEnd', touchPoints: []});
  };
  try {
    for (const end = Date.now() + 2 * LIMIT; !trace.some(ended); await sleep(30)) {
      if (Date.now() > end) throw new Error('the play never ended');
      const {dragon} = lastState(trace);
      if (dragon.y < 40) await finger(true);
      else if (dragon.y > 60) await finger(false);
    }
  } finally {
    await finger(false);
  }
  return trace.find(ended).obj !== 'nextLevelBtn';
}
await check('a mute in a play lasts until the lost play ends, and REPLAY ends it', async () => {
  const {context, page, trace} = await openGame();
  // A play the dragon wins instead goes on to the next level, harder, and is tried again.
  for (let level = 1;; ++level) {
    const since = frameOf(trace);
    await tap(page, MUTE);
    await waitFor(trace, 'the mute', listenerPaused(true, since));
    if (await hoverUntilTheEnd(page, trace)) {
      console.log(`   the play of level ${level} was lost`);
      break;
    }
    expect(level < 4, 'the dragon won three levels and never lost a play');
    await tapUntilLoaded(page, trace, NEXT_LEVEL);
    await waitFor(trace, 'the menu at level ' + (level + 1), menuShown(level + 1));
    await tap(page, PLAY);
    await waitFor(trace, 'the play of level ' + (level + 1), (e) => started(e) && e.p2 === String(level + 1));
  }
  await expectSilent(page, trace, 'muted on the end screen of a lost play');
  // REPLAY comes once the revive offer has gone.
  const since = await tapUntilLoaded(page, trace, 'replayBtn');
  await waitFor(trace, 'the replay unmuting', listenerPaused(false, since));
  await waitFor(trace, 'the menu again', (e) => e.ev === 'text' && e.obj === 'currentLevelTxt' && e.f >= since);
  await expectHeard(page, trace, 'the replayed level');
  await context.close();
});

// Headless Chromium never hides a page: it is told so as a browser tells it, and its animation
// frames stop meanwhile, as a background tab's do.
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (hidden ? 'hidden' : 'visible')});
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
    if (hidden) Module.pauseMainLoop();
    document.dispatchEvent(new Event('visibilitychange'));
    if (!hidden) Module.resumeMainLoop();
  }, hidden);
}
const contextStates = (page) => page.evaluate(() => window.zvAnalysers.map((a) => a.context.state));

await check("a hidden tab stops the sound, and shown again the play's pause menu plays on", async () => {
  const {context, page, trace} = await openGame();
  for (const ms of [300, 1500]) {
    await setHidden(page, true);
    await sleep(ms);
    const states = await contextStates(page);
    expect(states.length > 0 && states.every((s) => s === 'suspended'), 'the sound goes on while hidden: ' + states);
    const since = frameOf(trace);
    await setHidden(page, false);
    await waitFor(trace, 'frames again', (e) => e.ev === 'state' && e.f > since);
    expect((await contextStates(page)).every((s) => s === 'running'), 'the sound does not come back');
    await expectHeard(page, trace, 'shown again');
  }
  await context.close();
});

await browser.close();
site.stop();
finish();
