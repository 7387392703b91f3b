// Keeps the game playable with no network after its first load: the build's files are
// cached at install and served from the network when it answers, else from the cache.
// Nothing else is touched (the reachability probe must see the real network).
const CACHE = 'zarvella-v1';
const FILES = ['./', 'index.html', 'zarvella-web.js', 'zarvella-web.wasm', 'DejaVuSans-Bold.ttf',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

function isBuildFile(url) {
  if (url.origin !== self.location.origin) return false;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return false;
  const name = url.pathname.slice(scope.pathname.length);
  return name === '' || FILES.includes(name);
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  // A request that asks for no cache (the reachability probe) always goes to the network.
  if (event.request.method !== 'GET' || event.request.cache === 'no-store' || !isBuildFile(url)) return;
  const key = url.pathname.endsWith('/') ? './' : url.pathname;
  event.respondWith(
      fetch(event.request)
          .then((answer) => {
            if (answer.ok) {
              const copy = answer.clone();
              caches.open(CACHE).then((c) => c.put(key, copy));
            }
            return answer;
          })
          .catch(() => caches.open(CACHE).then((c) => c.match(key)).then((hit) => hit || Response.error())));
});
