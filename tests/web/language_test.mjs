// The page speaks the browser's language (navigator.languages), draws Japanese from the
// glyphs it downloads for it, and keeps a language chosen in the settings across a reload,
// whatever the browser says. The page's own words (around the game's canvas) speak the
// browser's language before the game runs and the game's once it does.
//
//   node tests/web/language_test.mjs SITE_DIR [SHOTS_DIR]
// Needs PLAYWRIGHT (the node_modules holding playwright-core). Ends with "N passed, N failed".

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {browserOptions, check, chromium, expect, finish, LIMIT, phone, savedToDisk, Site, sleep, tap, waitFor, watch} from './harness.mjs';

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

// The page's own words as the page shows them now: the farewell's button, the code field's
// placeholder, the portrait hint, and the language the document says it is in.
const pageWords = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  again: document.getElementById('again').textContent,
  placeholder: document.getElementById('code').placeholder,
  turn: document.getElementById('turn-text').textContent,
}));
// Until the page's words are WORDS (some of them), within the harness's limit.
async function pageSays(page, what, words) {
  const matches = (now) => Object.entries(words).every(([key, value]) => now[key] === value);
  const deadline = Date.now() + LIMIT;
  let now = await pageWords(page);
  while (!matches(now)) {
    if (Date.now() > deadline) throw new Error(`${what}: the page says ${JSON.stringify(now)}, not ${JSON.stringify(words)}`);
    await sleep(250);
    now = await pageWords(page);
  }
}

const table = [
  {locale: 'de-DE', play: 'SPIELEN', words: {lang: 'de', again: 'NOCHMAL SPIELEN', placeholder: 'Code eingeben', turn: 'Dreh dein Handy'}},
  {locale: 'ru-RU', play: 'ИГРАТЬ', words: {lang: 'ru', again: 'ИГРАТЬ СНОВА', placeholder: 'Введите код', turn: 'Поверните телефон'}},
  {locale: 'pt-BR', play: 'JOGAR', words: {lang: 'pt-BR', again: 'JOGAR DE NOVO', placeholder: 'Digite o código', turn: 'Gire o seu celular'}},
  {locale: 'ja-JP', play: 'プレイ', words: {lang: 'ja', again: 'もう一度プレイ', placeholder: 'コードを入力', turn: 'スマートフォンを横向きにしてください'}},
  {locale: 'nl-NL', play: 'PLAY', words: {lang: 'en', again: 'PLAY AGAIN', placeholder: 'Type the code', turn: 'Turn your phone'}},
];
for (const {locale, play, words} of table) {
  await check(`navigator.languages ${locale} plays the menu's PLAY as "${play}", and the page says "${words.again}"`, async () => {
    const {context, page, trace} = await open(locale, path.join(work, 'profile-' + locale));
    try {
      const said = await page.evaluate(() => navigator.languages.join(','));
      expect(said.startsWith(locale), 'the browser says ' + said);
      await page.goto(site.origin + '/?trace=1');
      await waitFor(trace, 'the menu in ' + locale, playIn(play));
      await pageSays(page, 'the page in ' + locale, words);
      await page.screenshot({path: path.join(shots, `menu-${locale}.png`)});
    } finally {
      await context.close();
    }
  });
}

await check('a German phone is told in German that the game cannot load, before the game runs', async () => {
  const {context, page} = await open('de-DE', path.join(work, 'profile-problem'));
  try {
    // The game's script never comes: only the page's own words can say so.
    await page.route('**/zarvella-web.js', (route) => route.abort());
    await page.goto(site.origin + '/');
    await page.waitForFunction(() => document.getElementById('problem').style.display === 'flex',
                               null, {timeout: LIMIT, polling: 250});
    const said = await page.evaluate(() => [document.getElementById('cannot').textContent,
                                            document.getElementById('why').textContent]);
    expect(said[0] === 'Zarvella kann nicht starten', 'the heading says ' + said[0]);
    expect(said[1] === 'Das Spiel konnte nicht geladen werden; prüfe die Verbindung und lade neu.',
           'the reason says ' + said[1]);
    await pageSays(page, 'the German page', table[0].words);
    await page.screenshot({path: path.join(shots, 'problem-de-DE.png')});
  } finally {
    await context.close();
  }
});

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
    await pageSays(page, 'the page after the choice', {lang: 'ru', again: 'ИГРАТЬ СНОВА'});
    trace.length = 0;
    await page.reload();
    await waitFor(trace, 'the Russian menu after a reload', playIn('ИГРАТЬ'));
    await pageSays(page, 'the page after a reload', {lang: 'ru', again: 'ИГРАТЬ СНОВА', placeholder: 'Введите код'});
  } finally {
    await context.close();
  }
});

site.stop();
finish();
