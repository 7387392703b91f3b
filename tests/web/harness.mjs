// What the browser checks share: Debian's headless Chromium driven by playwright-core,
// the phone they emulate, a static web server for the site, the game's trace read from the
// page's console (?trace=1), and the plain closing line "N passed, N failed".

import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import path from 'node:path';
import zlib from 'node:zlib';

if (!process.env.PLAYWRIGHT) {
  console.error('PLAYWRIGHT must name the node_modules that hold playwright-core');
  process.exit(2);
}
const require = createRequire(import.meta.url);
export const {chromium} = require(path.join(process.env.PLAYWRIGHT, 'playwright-core'));

// In English whatever the machine speaks, unless a check asks for another language.
export const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                      locale: 'en-US'};
const launchArgs = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'];
// Chromium refuses its sandbox to root; anyone else keeps it.
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');
export const browserOptions = {executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                               args: launchArgs};

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ZV_WEB_ONLY=TEXT runs only the checks whose names hold TEXT (the others are skipped,
// and say so), for a quicker run while one of them is being mended.
let passed = 0, failed = 0;
export async function check(name, body) {
  if (process.env.ZV_WEB_ONLY && !name.includes(process.env.ZV_WEB_ONLY)) {
    console.log('skipped: ' + name);
    return;
  }
  try {
    await body();
    console.log('ok: ' + name);
    passed++;
  } catch (e) {
    console.log('FAILED: ' + name + ': ' + (e && e.message ? e.message : e));
    failed++;
  }
}
export function expect(condition, message) {
  if (!condition) throw new Error(message);
}
export function finish() {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

// --- the site's server -------------------------------------------------------------
// The site's files over HTTP as a plain static server gives them (type, length and date,
// no cache rules), on a port the system picks, so that no two checks share an origin.
// `mode` is what the server does to each request: 'serve'; 'gzip' (every answer
// compressed, as many hosts do); 'stall' (the connection accepted, never answered); 'down'
// (the connection dropped at once). `requests` counts the GETs of each path; `log` holds
// each GET's path and what the browser wanted it for (its Sec-Fetch-Dest).
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ttf': 'font/ttf'};
export class Site {
  constructor(dir) {
    this.dir = dir;
    this.server = null;
    this.mode = 'serve';
    this.requests = new Map();
    this.log = [];
    this.stalled = new Set();
  }
  async start() {
    if (this.server) return;
    this.server = http.createServer((request, response) => this.answer(request, response));
    this.server.on('connection', (socket) => {
      if (this.mode === 'down') socket.destroy();
    });
    await new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(0, '127.0.0.1', resolve);
    });
    this.port = this.server.address().port;
    this.origin = `http://127.0.0.1:${this.port}`;
  }
  answer(request, response) {
    const url = new URL(request.url, 'http://site');
    if (request.method === 'GET') {
      this.requests.set(url.pathname, (this.requests.get(url.pathname) || 0) + 1);
      this.log.push({path: url.pathname, dest: request.headers['sec-fetch-dest']});
    }
    if (this.mode === 'stall') {
      this.stalled.add(response);
      return;
    }
    const name = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
    const file = path.join(this.dir, name);
    if (name.includes('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found');
      return;
    }
    let body = fs.readFileSync(file);
    const headers = {'Content-Type': types[path.extname(name)] || 'application/octet-stream',
                     'Last-Modified': fs.statSync(file).mtime.toUTCString()};
    if (this.mode === 'gzip') {
      body = zlib.gzipSync(body);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  }
  // What the server does from now on. The requests left stalled are dropped on a change,
  // and a server going down drops the connections the browser keeps open.
  setMode(mode) {
    this.mode = mode;
    for (const r of this.stalled) r.destroy();
    this.stalled.clear();
    if (mode === 'down' && this.server) this.server.closeAllConnections();
  }
  stop() {
    if (!this.server) return;
    this.setMode('serve');
    this.server.closeAllConnections();
    this.server.close();
    this.server = null;
  }
}

// --- the trace, read from the console ---------------------------------------------
// How long a check waits for the game's next event. A browser under other tests on a
// 2-core machine can take a while to start or load a page; only a fault takes this long.
export const LIMIT = 120000;

export function watch(page) {
  page.setDefaultTimeout(LIMIT);
  page.setDefaultNavigationTimeout(LIMIT);
  const trace = [];
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{')) {
      try { trace.push(JSON.parse(text)); } catch (e) { /* a line cut short */ }
    } else if (text.startsWith('zarvella')) {
      trace.push({ev: 'page', text});
    }
  });
  page.on('pageerror', (e) => { if (String(e.message) !== 'unwind') trace.push({ev: 'pageerror', text: e.message}); });
  return trace;
}
export async function waitFor(trace, what, predicate, ms = LIMIT) {
  const end = Date.now() + ms;
  for (;;) {
    const hit = trace.find(predicate);
    if (hit) return hit;
    const error = trace.find((e) => e.ev === 'pageerror');
    if (error) throw new Error('the page failed: ' + error.text);
    if (Date.now() > end) throw new Error('no ' + what + ' within ' + ms / 1000 + ' s');
    await sleep(50);
  }
}
export const lastState = (trace) => [...trace].reverse().find((e) => e.ev === 'state');
// Waits for `seconds` of the game's unscaled time (the page's ?dump= state records).
export async function gameTimePasses(trace, seconds) {
  const from = lastState(trace).t;
  await waitFor(trace, `${seconds} s of play`, (e) => e.ev === 'state' && e.t >= from + seconds);
  return lastState(trace);
}
// The store's write of `key` = `value`, and then the game's word that it is on disk (the
// trace tells of a write before it is made).
export async function savedToDisk(trace, what, key, value) {
  const set = await waitFor(trace, what, (e) => e.ev === 'store' && e.key === key && e.value === value);
  // Saved is what the trace says once the disk (on a page, IndexedDB) holds every write so far.
  const stores = trace.slice(0, trace.indexOf(set) + 1).filter((e) => e.ev === 'store').length;
  return waitFor(trace, what + ' on disk', (e) => e.ev === 'saved' && e.writes >= stores);
}
export const menuShown = (level) => (e) => e.ev === 'text' && e.obj === 'currentLevelTxt' && e.text === 'Level ' + level;
export const started = (e) => e.ev === 'analytics' && e.status === 'Start';
export const completed = (e) => e.ev === 'analytics' && e.status === 'Complete';

// Canvas coordinates to the page's CSS pixels: the canvas's 16:9 view (0..1920 × 0..1080)
// stands in the middle of the page at the largest scale at which it fits; on a page of
// another shape the game shows more of the canvas around it.
export function cssOf(page, x, y) {
  const {width, height} = page.viewportSize();
  const scale = Math.min(width / 1920, height / 1080);
  return [(width - 1920 * scale) / 2 + x * scale, (height - 1080 * scale) / 2 + y * scale];
}
// Buttons by name: where a button stands depends on the screen's shape and its safe area.
export const PLAY = 'PlayBtnFunc';
export const MORE_GAMES = 'MoreGamesFucn';
export const GAME_SHARE = 'GameShare';
export const SETTINGS = 'settingOnBtn';
export const SETTINGS_CLOSE = 'settingOffBtn';
// A spot of the view with no button on it.
export const OPEN_SKY = [1500, 760];

// Every button a tap would press now: {name, x, y, w, h} in canvas coordinates (y down).
export async function buttons(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module._zv_web_buttons) return [];
    Module.zvButtons = [];
    Module._zv_web_buttons();
    return Module.zvButtons;
  });
}
// The button of that name, once a tap would press it.
export async function button(page, name, ms = LIMIT) {
  const end = Date.now() + ms;
  for (;;) {
    const found = (await buttons(page)).find((b) => b.name === name);
    if (found) return found;
    if (Date.now() > end) throw new Error('no button ' + name + ' to tap within ' + ms / 1000 + ' s');
    await sleep(50);
  }
}
// A tap on a button by name, or on a canvas point [x, y].
export async function tap(page, target) {
  let [x, y] = Array.isArray(target) ? target : [0, 0];
  if (!Array.isArray(target)) {
    const b = await button(page, target);
    [x, y] = [b.x + b.w / 2, b.y + b.h / 2];
  }
  const [cx, cy] = cssOf(page, x, y);
  await page.touchscreen.tap(cx, cy);
}
// A screenshot of part of the game's canvas, given in canvas coordinates.
export async function shotOf(page, [x, y, w, h], file) {
  const [left, top] = cssOf(page, x, y);
  const [right, bottom] = cssOf(page, x + w, y + h);
  return page.screenshot({clip: {x: left, y: top, width: right - left, height: bottom - top}, path: file});
}

// Mean difference per channel (0..255) of two images drawn at the same size, and the
// share of pixels whose largest channel difference passes 64.
export async function compareImages(page, aPng, bPng, width, height) {
  return page.evaluate(async ([a, b, w, h]) => {
    async function pixels(data) {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.imageSmoothingQuality = 'high';
      g.drawImage(img, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    }
    const pa = await pixels(a), pb = await pixels(b);
    let sum = 0, far = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let most = 0;
      for (let k = 0; k < 3; k++) {
        const d = Math.abs(pa[i + k] - pb[i + k]);
        sum += d;
        most = Math.max(most, d);
      }
      if (most > 64) far++;
    }
    return {mean: sum / (w * h * 3), far: far / (w * h)};
  }, [aPng.toString('base64'), bPng.toString('base64'), width, height]);
}
