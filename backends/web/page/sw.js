// Keeps the game, once installed, starting at once on any network, a dead or a stalled
// one alike: every file of the build is served from this version's cache and never waits
// for the network. The build writes its version and its files' hashes below, so a new
// build is a new worker: the browser fetches it in the background on a visit, it caches
// the new build's files beside the old ones, and it takes over on the next visit or when
// the player says so on the page's prompt. Nothing else is touched (the reachability
// probe must see the real network).
const VERSION = '@BUILD_VERSION@';
const CACHE = 'zarvella-' + VERSION;
const HASHES = {/*@FILE_HASHES@*/};
const FILES = Object.keys(HASHES);

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// One file of this build. The browser's own cache is asked first: on a first visit it
// holds what the page has just downloaded, which is then not downloaded again (the page
// itself under the address it was opened at, its query included). A copy that is not
// this build's (an older one the browser kept) is fetched anew.
async function fetchOfThisBuild(name, pages) {
  const kept = name === './' ? [...pages, name] : [name];
  for (const address of kept) {
    const answer = await fetch(address, {cache: 'force-cache'}).catch(() => null);
    if (answer && answer.ok && await sha256(await answer.clone().arrayBuffer()) === HASHES[name]) return answer;
  }
  const answer = await fetch(name, {cache: 'no-cache'});
  if (!answer.ok) throw new Error(name + ': ' + answer.status);
  if (await sha256(await answer.clone().arrayBuffer()) === HASHES[name]) return answer;
  throw new Error(name + ' on the server is not of build ' + VERSION);
}

// The addresses of the game's pages open in this worker's scope.
async function openPages() {
  const scope = new URL(self.registration.scope);
  const windows = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
  return windows.map((w) => new URL(w.url))
      .filter((u) => u.origin === scope.origin && [scope.pathname, scope.pathname + 'index.html'].includes(u.pathname))
      .map((u) => u.href);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const pages = await openPages();
    const answers = await Promise.all(FILES.map((name) => fetchOfThisBuild(name, pages)));
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map((name, i) => cache.put(name, answers[i])));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('zarvella-') && k !== CACHE)
                                                      .map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

// The page's prompt: the player takes the new version now.
self.addEventListener('message', (event) => {
  if (event.data === 'zarvella-take-over') self.skipWaiting();
});

function keyOf(url) {
  if (url.origin !== self.location.origin) return null;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  if (name === '' || name === 'index.html') return './';
  return FILES.includes(name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  // A request that asks for no cache (the reachability probe) always goes to the network.
  if (event.request.method !== 'GET' || event.request.cache === 'no-store') return;
  const key = keyOf(url);
  if (!key) return;
  event.respondWith(caches.open(CACHE)
                        .then((cache) => cache.match(key))
                        .then((hit) => hit || fetch(event.request)));
});
