// Leaving the game on a phone's page, in Debian's headless Chromium: the pause menu's QUIT
// and the browser's back on the main menu both ask "Quit?" first; NO (or back again) stays,
// YES says goodbye in the game's own words with a way to play again, never an error page.
//
//   node tests/web/leave_test.mjs SITE_DIR [SHOTS_DIR]
// Needs PLAYWRIGHT (the node_modules holding playwright-core); CHROMIUM overrides
// /usr/bin/chromium. Ends with the line "N passed, N failed".

import path from 'node:path';

import {browserOptions, check, chromium, expect, finish, gameTimePasses, LIMIT, menuShown, phone, PLAY, Site, started,
        tap, waitFor, watch} from './harness.mjs';

const [siteDir, shots] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: PLAYWRIGHT=DIR node leave_test.mjs SITE_DIR');
  process.exit(2);
}
const site = new Site(siteDir);
await site.start();
const browser = await chromium.launch(browserOptions);

// The quit prompt's answers and the pause menu's QUIT, on the 1920×1080 canvas.
const YES = [760, 635];
const NO = [1160, 635];
const QUIT = [960, 830];

const asked = (n) => (trace) => trace.filter((e) => e.ev === 'quit_prompt').length >= n;
const prompts = (trace) => trace.filter((e) => e.ev === 'quit_prompt').map((e) => e.op);
async function until(trace, what, condition, ms = 30000) {
  await waitFor(trace, what, () => condition(trace), ms);
}

// A new phone page on the main menu (its own context: no storage shared between cases).
async function onTheMenu() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const trace = watch(page);
  await page.goto(site.origin + '/?trace=1&dump=0.2');
  await waitFor(trace, 'the menu', menuShown(1));
  await waitFor(trace, 'a state record', (e) => e.ev === 'state');
  await gameTimePasses(trace, 0.3);
  return {context, page, trace};
}

// After YES: the goodbye with PLAY AGAIN, and no error heading.
async function seenOff(page, shot) {
  await page.waitForSelector('#farewell', {state: 'visible', timeout: LIMIT});
  if (shots) await page.screenshot({path: path.join(shots, shot)});
  const text = await page.textContent('#farewell');
  expect(/see you soon/i.test(text), 'the goodbye says ' + JSON.stringify(text));
  expect(!(await page.isVisible('#problem')), 'an error heading shows');
  expect(await page.isVisible('#again'), 'no PLAY AGAIN button');
}

await check("the pause menu's QUIT asks first; NO keeps the paused play, YES says see you soon", async () => {
  const {context, page, trace} = await onTheMenu();
  await tap(page, PLAY);
  await waitFor(trace, 'the Start event', started);
  await gameTimePasses(trace, 0.5);
  await page.keyboard.press('Escape');
  await waitFor(trace, 'the pause menu', (e) => e.ev === 'active' && e.obj === 'pauseMenuButtons' && e.on);
  await tap(page, QUIT);
  await until(trace, 'the question', asked(1));
  if (shots) await page.screenshot({path: path.join(shots, 'quit-prompt.png')});
  expect(await page.isVisible('#canvas'), 'the game left without asking');
  await tap(page, NO);
  await until(trace, 'the answer NO', asked(2));
  await tap(page, QUIT);
  await until(trace, 'the question again', asked(3));
  await tap(page, YES);
  await until(trace, 'the answer YES', asked(4));
  expect(JSON.stringify(prompts(trace)) === '["ask","stay","ask","quit"]', 'the prompt went ' + prompts(trace));
  const opened = trace.findIndex((e) => e.ev === 'active' && e.obj === 'pauseMenuButtons' && e.on);
  expect(!trace.slice(opened).some((e) => e.ev === 'active' && e.obj === 'pauseMenuButtons' && !e.on),
         'NO closed the pause menu');
  await seenOff(page, 'farewell-after-quit.png');
  trace.length = 0;
  await page.click('#again');
  await waitFor(trace, 'the menu again after PLAY AGAIN', menuShown(1));
  await context.close();
});

await check("the browser's back on the main menu asks first; back again stays, YES says see you soon", async () => {
  const {context, page, trace} = await onTheMenu();
  const back = () => page.goBack({waitUntil: 'commit', timeout: 3000}).catch(() => null);
  await back();
  await until(trace, 'the question', asked(1));
  await back();
  await until(trace, 'back again answering NO', asked(2));
  expect(page.url().startsWith(site.origin), 'the page was left');
  expect(await page.isVisible('#canvas'), 'the game is gone');
  await back();
  await until(trace, 'the question again', asked(3));
  await tap(page, YES);
  await until(trace, 'the answer YES', asked(4));
  expect(JSON.stringify(prompts(trace)) === '["ask","stay","ask","quit"]', 'the prompt went ' + prompts(trace));
  await seenOff(page, 'farewell-after-back.png');
  await context.close();
});

await browser.close();
site.stop();
finish();
