// Keeps the game playable offline: the first visit caches this version's files, later visits
// are served from that cache, and a new version's cache replaces the old one once no page of
// the old version is open. scripts/build-web stamps VERSION with a hash of the game files.
'use strict';

const VERSION = '%VERSION%';
const CACHE = `cornered-${VERSION}`;
const GAME_FILES = [
  'index.html',
  'page.js',
  'page.css',
  'cornered.js',
  'cornered.wasm',
  'cornered.data',
  'manifest.webmanifest',
  'icons/icon-192.png',
  'icons/icon-512.png',
];

self.addEventListener('install', (event) => {
  // 'no-cache' revalidates with the server, so a stale HTTP-cached file of an older version
  // never lands in this version's cache; unchanged files cost a 304.
  const requests = GAME_FILES.map((file) => new Request(file, { cache: 'no-cache' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((name) => name.startsWith('cornered-') && name !== CACHE).map((name) => caches.delete(name))),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const address = new URL(request.url);
  if (request.method !== 'GET' || address.origin !== self.location.origin) return;
  // Every address of the page (?seed=…, ?level=…) is the one index.html.
  const cached =
    request.mode === 'navigate'
      ? caches.match(new URL('index.html', self.registration.scope).href, { cacheName: CACHE })
      : caches.match(request, { cacheName: CACHE, ignoreSearch: true });
  event.respondWith(cached.then((response) => response || fetch(request)));
});
