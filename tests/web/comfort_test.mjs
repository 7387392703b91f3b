// The comfort settings on a phone's page in Debian's headless Chromium: a phone set to reduce
// motion starts the game with reduced motion, the address turns each setting on or off by its
// name, and the player's own choice in the comfort panel counts over both, after a reload too.
//
//   node tests/web/comfort_test.mjs SITE_DIR
// Needs PLAYWRIGHT (the node_modules holding playwright-core); CHROMIUM overrides
// /usr/bin/chromium. Ends with the line "N passed, N failed".

import {browserOptions, button, buttons, check, chromium, expect, finish, gameTimePasses, menuShown, phone,
        savedToDisk, SETTINGS, Site, tap, waitFor, watch} from './harness.mjs';

const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: PLAYWRIGHT=DIR node comfort_test.mjs SITE_DIR');
  process.exit(2);
}
const site = new Site(siteDir);
await site.start();
const browser = await chromium.launch(browserOptions);

// The comfort settings that boot says are on, by name.
const onAtBoot = (trace) => trace.filter((e) => e.ev === 'log' && e.line.startsWith('comfort: '))
                                .map((e) => e.line.split(' ')[1]);

// A page on the main menu, in `context` (each check has its own: no storage shared).
async function onTheMenu(context, query = '') {
  const page = await context.newPage();
  const trace = watch(page);
  await page.goto(site.origin + '/?trace=1&dump=0.2' + query);
  await waitFor(trace, 'the menu', menuShown(1));
  await waitFor(trace, 'a state record', (e) => e.ev === 'state');
  await gameTimePasses(trace, 0.3);
  return {page, trace};
}
// The comfort panel opened from the settings; the face of `key`'s switch a tap would press.
async function comfortSwitch(page, key) {
  await tap(page, SETTINGS);
  await tap(page, 'ComfortMenuOnBtnFunc');
  await button(page, key + 'OffBtn', 30000).catch(() => button(page, key + 'OnBtn', 1000));
  const shown = (await buttons(page)).map((b) => b.name).filter((n) => n.startsWith(key));
  expect(shown.length === 1, 'the panel shows ' + JSON.stringify(shown) + ' for ' + key);
  return shown[0].endsWith('OnBtn') ? 'on' : 'off';
}

await check('a phone set to reduce motion starts with reduced motion, and the panel says so', async () => {
  const context = await browser.newContext({...phone, reducedMotion: 'reduce'});
  const {page, trace} = await onTheMenu(context);
  expect(JSON.stringify(onAtBoot(trace)) === '["reducedMotion"]', 'on at boot: ' + onAtBoot(trace));
  expect(await comfortSwitch(page, 'reducedMotion') === 'on', 'the switch shows OFF');
  await context.close();
});

await check('a phone with no such wish starts with every comfort setting off', async () => {
  const context = await browser.newContext({...phone, reducedMotion: 'no-preference'});
  const {page, trace} = await onTheMenu(context);
  expect(onAtBoot(trace).length === 0, 'on at boot: ' + onAtBoot(trace));
  expect(await comfortSwitch(page, 'reducedMotion') === 'off', 'the switch shows ON');
  await context.close();
});

await check("the address's reducedMotion=0 counts over the phone's wish; the others go on by name", async () => {
  const context = await browser.newContext({...phone, reducedMotion: 'reduce'});
  const {page, trace} = await onTheMenu(context, '&reducedMotion=0&noFlashing=1&toggleFlying=1&shapedShots=1');
  const on = onAtBoot(trace).sort().join(' ');
  expect(on === 'noFlashing shapedShots toggleFlying', 'on at boot: ' + on);
  expect(await comfortSwitch(page, 'shapedShots') === 'on', 'the shaped shots switch shows OFF');
  await context.close();
});

await check("the player's OFF in the panel counts over the phone's wish, after a reload too", async () => {
  const context = await browser.newContext({...phone, reducedMotion: 'reduce'});
  const first = await onTheMenu(context);
  expect(await comfortSwitch(first.page, 'reducedMotion') === 'on', 'the switch shows OFF at first');
  await tap(first.page, 'reducedMotionOnBtn');
  await savedToDisk(first.trace, 'the choice', 'reducedMotion', 0);
  await first.page.close();
  const again = await onTheMenu(context);
  expect(onAtBoot(again.trace).length === 0, 'on after the reload: ' + onAtBoot(again.trace));
  expect(await comfortSwitch(again.page, 'reducedMotion') === 'off', 'the switch shows ON after the reload');
  await context.close();
});

await browser.close();
site.stop();
finish();
