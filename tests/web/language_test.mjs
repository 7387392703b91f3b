// The page speaks the browser's language (navigator.languages), draws Japanese from the
// glyphs it downloads for it, and keeps a language chosen in the settings across a reload,
// whatever the browser says.
//
//   node tests/web/language_test.mjs SITE_DIR [SHOTS_DIR]
// Needs PLAYWRIGHT (the node_modules holding playwright-core). Ends with "N passed, N failed".

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {browserOptions, check, chromium, expect, finish, phone, savedToDisk, Site, tap, waitFor, watch} from './harness.mjs';

const [siteDir, shotsArg] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: PLAYWRIGHT=DIR node language_test.mjs SITE_DIR [SHOTS_DIR]');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvella-language-'));
const shots = shotsArg || path.join(work, 'shots');
fs.mkdirSync(shots, {recursive: true});
const site = new Site(siteDir);
await site.start();

const playIn = (words) => (e) => e.ev === 'text' && e.obj === 'playLabel' && e.text === words;
const sideways = {...phone, viewport: {width: 844, height: 390}};

// A browser of its own for each language, on its own profile.
async function open(locale, profile) {
  const context = await chromium.launchPersistentContext(profile, {...browserOptions, ...sideways, locale});
  const page = context.pages()[0] || await context.newPage();
  return {context, page, trace: watch(page)};
}

const table = [
  {locale: 'de-DE', play: 'SPIELEN'},
  {locale: 'ru-RU', play: 'ИГРАТЬ'},
  {locale: 'pt-BR', play: 'JOGAR'},
  {locale: 'ja-JP', play: 'プレイ'},
  {locale: 'nl-NL', play: 'PLAY'},
];
for (const {locale, play} of table) {
  await check(`navigator.languages ${locale} plays the menu's PLAY as "${play}"`, async () => {
    const {context, page, trace} = await open(locale, path.join(work, 'profile-' + locale));
    try {
      const said = await page.evaluate(() => navigator.languages.join(','));
      expect(said.startsWith(locale), 'the browser says ' + said);
      await page.goto(site.origin + '/?trace=1');
      await waitFor(trace, 'the menu in ' + locale, playIn(play));
      await page.screenshot({path: path.join(shots, `menu-${locale}.png`)});
    } finally {
      await context.close();
    }
  });
}

await check('the Japanese signs come with the page and are drawn', async () => {
  expect((site.requests.get('/VL-PGothic-Regular.ttf') || 0) > 0, 'the page never fetched the Japanese font');
  const bytes = fs.statSync(path.join(siteDir, 'VL-PGothic-Regular.ttf')).size;
  console.log(`   Japanese subset: ${bytes} bytes`);
  expect(bytes < 200000, 'the Japanese subset is ' + bytes + ' bytes');
});

await check('a language chosen in the settings outlasts a reload and beats the browser', async () => {
  const {context, page, trace} = await open('de-DE', path.join(work, 'profile-choice'));
  try {
    await page.goto(site.origin + '/?trace=1');
    await waitFor(trace, 'the German menu', playIn('SPIELEN'));
    await tap(page, 'settingOnBtn');
    await tap(page, 'LanguageShowBtnFunc');
    // Row 7 of the list (after the device's own): Russian, stored as 7.
    await tap(page, 'languageBtnParents[7]');
    await savedToDisk(trace, 'the choice', 'language', 7);
    await waitFor(trace, 'the Russian menu', playIn('ИГРАТЬ'));
    trace.length = 0;
    await page.reload();
    await waitFor(trace, 'the Russian menu after a reload', playIn('ИГРАТЬ'));
  } finally {
    await context.close();
  }
});

site.stop();
finish();
