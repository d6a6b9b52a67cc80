// The offline copy: every file of one build in a cache named by that build's hash (both
// written in by web-finish.py). A new build is a new worker: it fills its own cache, takes
// over, and deletes the caches of the builds before it.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'vantle-' + VERSION;

self.addEventListener('install', (event) => {
  // Revalidated, never taken from the HTTP cache unasked: a stale file under a new hash
  // would be kept for good.
  event.waitUntil(caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((name) => new Request(name, {cache: 'no-cache'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('vantle-') && name !== CACHE)
                                        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The build's files from the cache (the page's query is the game's command line, not another
// file); anything else from the network.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === '') name = 'vantle.html';
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
      .then((cache) => cache.match(name))
      .then((hit) => hit || fetch(event.request)));
});
