// Phone-size screenshots of the page in Debian's headless Chromium (844×390 CSS pixels
// at pixel ratio 3, landscape, and the menu in portrait): the menu (also as on a phone with
// a notch), the settings, the level map, a play with the bot flying, and the level-won
// screen.
//   PLAYWRIGHT=DIR node tests/web/shots.mjs SITE_DIR OUT_DIR
import fs from 'node:fs';
import path from 'node:path';

import {browserOptions, chromium, completed, gameTimePasses, menuShown, phone, PLAY, SETTINGS, Site, started, tap,
        waitFor, watch} from './harness.mjs';

const [siteDir, out] = process.argv.slice(2);
if (!siteDir || !out) {
  console.error('usage: PLAYWRIGHT=DIR node shots.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, {recursive: true});
const site = new Site(siteDir);
await site.start();
const browser = await chromium.launch(browserOptions);
const landscape = {...phone, viewport: {width: 844, height: 390}};

async function open(device, query) {
  const context = await browser.newContext({...device, serviceWorkers: 'block'});
  const page = await context.newPage();
  const trace = watch(page);
  await page.goto(site.origin + '/?trace=1&dump=0.2&seed=3' + query);
  await waitFor(trace, 'the menu', menuShown(1));
  await waitFor(trace, 'a state record', (e) => e.ev === 'state');
  return {context, page, trace};
}
const shot = async (page, name) => {
  await page.screenshot({path: path.join(out, name)});
  console.log(path.join(out, name));
};

{
  const {context, page, trace} = await open(landscape, '');
  await gameTimePasses(trace, 1);
  await shot(page, 'menu.png');
  await context.close();
}
{
  const {context, page, trace} = await open(landscape, '');
  // A notch and rounded corners either side, a home bar below.
  await page.addStyleTag({content: '#safe { padding: 0 47px 21px 47px !important; }'});
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  await gameTimePasses(trace, 1);
  await shot(page, 'menu-notch.png');
  await tap(page, SETTINGS);
  await waitFor(trace, 'the settings', (e) => e.ev === 'active' && e.obj === 'settingMenuParent' && e.on);
  await gameTimePasses(trace, 0.5);
  await shot(page, 'settings.png');
  await tap(page, 'settingOffBtn');
  await tap(page, 'LevelsShowBtnFunc');
  await waitFor(trace, 'the level map', (e) => e.ev === 'active' && e.obj === 'levelsMenuParent' && e.on);
  await gameTimePasses(trace, 0.5);
  await shot(page, 'level-map.png');
  await context.close();
}
{
  const {context, page, trace} = await open(phone, '');
  await gameTimePasses(trace, 1);
  await shot(page, 'menu-portrait.png');
  await context.close();
}
{
  const {context, page, trace} = await open(landscape, '&autoplay=1');
  await waitFor(trace, 'the play', started);
  await gameTimePasses(trace, 12);
  await shot(page, 'mid-play.png');
  await context.close();
}
{
  const {context, page, trace} = await open(landscape, '');
  await tap(page, PLAY);
  await waitFor(trace, 'the play', started);
  await gameTimePasses(trace, 3);
  const from = trace.length;
  await page.keyboard.press('KeyW');
  await waitFor(trace, 'the level won', completed);
  await waitFor(trace, 'the end screen', (e) => e.ev === 'active' && e.obj === 'levelPassFailMenuParent' && e.on &&
                                               trace.indexOf(e) >= from, 15000);
  await gameTimePasses(trace, 1.5);
  await shot(page, 'level-won.png');
  await context.close();
}
await browser.close();
site.stop();
