// Progress moved into the page: a code exported from a desktop's store (the native game's
// --export-progress) comes in the page's address, is asked about, leaves the address bar and
// is taken into the page's own saved progress; a code typed in the page's field on a phone;
// the page's own QR code, read back by a decoder, opens this page with its code.
//
//   node tests/web/transfer_test.mjs SITE_DIR NATIVE_ZARVELLA [SHOTS_DIR]
// Needs PLAYWRIGHT (the node_modules holding playwright-core); CHROMIUM overrides
// /usr/bin/chromium. Ends with the line "N passed, N failed".

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {browserOptions, button, check, chromium, cssOf, expect, finish, gameTimePasses, menuShown, phone, savedToDisk,
        shotOf, Site, tap, waitFor, watch} from './harness.mjs';

const [siteDir, nativeZarvella, shotsArg] = process.argv.slice(2);
if (!siteDir || !nativeZarvella) {
  console.error('usage: PLAYWRIGHT=DIR node transfer_test.mjs SITE_DIR NATIVE_ZARVELLA [SHOTS_DIR]');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvella-transfer-'));
const shots = shotsArg || path.join(work, 'shots');
fs.mkdirSync(shots, {recursive: true});

// The desktop: a store the native game made, and its code.
const deskStore = path.join(work, 'desk.db');
const made = spawnSync(nativeZarvella, ['--headless', '--seconds', '0.1', '--store', deskStore,
                                        '--set', 'HighestUnlockedLevel=40', '--set', 'totalCoins=12345',
                                        '--set', 'isSkinsUnlocked3=1', '--set', 'isSkinsUnlocked7=1',
                                        '--set', 'currentSelectedSkin=7'], {encoding: 'utf8'});
const exported = spawnSync(nativeZarvella, ['--export-progress', '--store', deskStore], {encoding: 'utf8'});
const code = exported.stdout.trim();

const site = new Site(siteDir);
await site.start();
const browser = await chromium.launch(browserOptions);
const landscape = {...phone, viewport: {width: 844, height: 390}};

async function open(context, query) {
  const page = await context.newPage();
  const trace = watch(page);
  await page.goto(site.origin + '/?trace=1&dump=0.2' + query);
  await waitFor(trace, 'a state record', (e) => e.ev === 'state');
  return {page, trace};
}
const lastText = (trace, obj) => trace.filter((e) => e.ev === 'text' && e.obj === obj).at(-1)?.text;

await check('the desktop store gives a code', async () => {
  expect(made.status === 0, 'the desktop store was not made: ' + made.stderr);
  expect(exported.status === 0 && /^[0-9A-Z]{4}(-[0-9A-Z]{1,4})+$/.test(code), 'no code: ' + exported.stderr);
});

await check('a code in the address is asked about, leaves the address bar and is taken', async () => {
  const context = await browser.newContext(landscape);
  const {page, trace} = await open(context, '&progress=' + code);
  const brings = await waitFor(trace, 'the question', (e) => e.ev === 'text' && e.obj === 'bringsText');
  expect(brings.text === 'LEVEL 40\n12345 COINS\nSKINS No. 1, 4, 8', 'it brings ' + JSON.stringify(brings.text));
  const address = await page.evaluate(() => location.href);
  expect(!address.includes('progress=') && !address.includes(code), 'the address still holds the code: ' + address);
  expect(address.includes('trace=1'), 'the rest of the address went too: ' + address);
  // Replaced, not pushed: the history is as long as a visit's without a code.
  const plainVisit = await open(context, '');
  const [withCode, without] = await Promise.all([page, plainVisit.page].map((p) => p.evaluate(() => history.length)));
  expect(withCode === without, `the code left an entry in the history (${withCode} entries, not ${without})`);
  await plainVisit.page.close();
  await page.bringToFront();
  await gameTimePasses(trace, 0.3);
  await page.screenshot({path: path.join(shots, 'phone-code-from-address.png')});
  await tap(page, 'takeCodeBtn');
  await savedToDisk(trace, 'the level taken', 'HighestUnlockedLevel', 40);
  await savedToDisk(trace, 'the coins taken', 'totalCoins', 12345);
  // A reload starts from the progress taken, and asks nothing.
  trace.length = 0;
  await page.reload();
  await waitFor(trace, 'the menu at level 40', menuShown(40));
  await waitFor(trace, 'a state record', (e) => e.ev === 'state');
  await gameTimePasses(trace, 1);
  expect(!trace.some((e) => e.ev === 'text' && e.obj === 'bringsText'), 'the reload asked again');
  await context.close();
});

await check('NOT NOW leaves the page\'s progress and the address clean', async () => {
  const context = await browser.newContext(landscape);
  const {page, trace} = await open(context, '&progress=' + code);
  await waitFor(trace, 'the question', (e) => e.ev === 'text' && e.obj === 'bringsText');
  expect(!(await page.evaluate(() => location.search)).includes('progress'), 'the code stayed in the address');
  await tap(page, 'NotNowBtnFunc');
  await tap(page, 'CloseTransferBtnFunc');
  await gameTimePasses(trace, 0.5);
  expect(!trace.some((e) => e.ev === 'store' && e.key === 'HighestUnlockedLevel'), 'the level was stored');
  await context.close();
});

await check('a code typed in the page\'s field on a phone, its typo named', async () => {
  const context = await browser.newContext(landscape);
  const {page, trace} = await open(context, '');
  await waitFor(trace, 'the menu', menuShown(1));
  await tap(page, 'settingOnBtn');
  await tap(page, 'MoveProgressBtnFunc');
  await tap(page, 'EnterCodeBtnFunc');
  await page.waitForSelector('#code.shown');
  const plain = code.replaceAll('-', '');
  const typo = plain.slice(0, 5) + (plain[5] === 'X' ? 'Y' : 'X') + plain.slice(6);
  // The phone's keyboard types into the field, a letter at a time, in lower case.
  await page.type('#code', typo.toLowerCase());
  await waitFor(trace, 'the typo typed', (e) => e.ev === 'text' && e.obj === 'typedCodeText' &&
                                               e.text.replaceAll('-', '') === typo);
  await tap(page, 'CheckCodeBtnFunc');
  const refused = await waitFor(trace, 'the refusal', (e) => e.ev === 'text' && e.obj === 'codeProblemText' && e.text);
  expect(refused.text.includes('character 6 (group 2)'), 'it says ' + refused.text);
  await page.screenshot({path: path.join(shots, 'phone-typo-named.png')});
  // The field leaves the panel's close control to the thumb.
  const close = await button(page, 'CloseTransferBtnFunc');
  const [cx, cy] = cssOf(page, close.x + close.w / 2, close.y + close.h / 2);
  const under = await page.evaluate(([x, y]) => document.elementFromPoint(x, y).id, [cx, cy]);
  expect(under === 'canvas', 'the close control lies under #' + under);
  // Mended in the field: the whole code pasted over the typo.
  await page.fill('#code', code);
  await waitFor(trace, 'the code typed', (e) => e.ev === 'text' && e.obj === 'typedCodeText' && e.text === code);
  await tap(page, 'CheckCodeBtnFunc');
  await waitFor(trace, 'the question', (e) => e.ev === 'text' && e.obj === 'bringsText');
  expect(!(await page.isVisible('#code')), 'the field stays over the question');
  await context.close();
});

await check('the page\'s QR code opens this page with its code', async () => {
  const context = await browser.newContext(landscape);
  const {page, trace} = await open(context, '');
  await waitFor(trace, 'the menu', menuShown(1));
  await tap(page, 'settingOnBtn');
  await tap(page, 'MoveProgressBtnFunc');
  await button(page, 'EnterCodeBtnFunc');
  await gameTimePasses(trace, 0.3);
  const shown = lastText(trace, 'codeText');
  expect(/^[0-9A-Z-]+$/.test(shown || ''), 'no code shown: ' + shown);
  const screen = path.join(shots, 'phone-transfer-screen.png');
  await page.screenshot({path: screen});
  // The square alone, at the phone's own pixels, as a camera would see the screen.
  const square = path.join(work, 'phone-qr.png');
  await shotOf(page, [240, 250, 660, 660], square);
  const read = spawnSync('zbarimg', ['--quiet', '--raw', square], {encoding: 'utf8'});
  expect(read.status === 0, 'no QR code read: ' + read.stderr);
  const expected = site.origin + '/?progress=' + shown;
  expect(read.stdout.trim() === expected, 'the QR code holds ' + read.stdout.trim() + ', not ' + expected);
  // Escape in the field is still the back button: it closes the screen and the field.
  await tap(page, 'EnterCodeBtnFunc');
  await page.waitForSelector('#code.shown');
  await page.focus('#code');
  await page.keyboard.press('Escape');
  await waitFor(trace, 'the screen closed', (e) => e.ev === 'active' && e.obj === 'transferMenuParent' && !e.on);
  await page.waitForSelector('#code', {state: 'hidden'});
  await context.close();
});

await browser.close();
site.stop();
if (!shotsArg) fs.rmSync(work, {recursive: true, force: true});
finish();
