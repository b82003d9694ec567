// Offline after the first visit: the page's own files, kept as one release
// and answered from its cache first. Nothing else is fetched or stored.
//
// The build (web/release_worker.sh) writes in each file's SHA-256 and names
// the cache after them all, so a release with any changed file has a cache
// of its own and this script changes with it, which is what makes the
// browser install it. The files are fetched past the HTTP cache and checked
// against their sums: a host's caching headers or a deployment in progress
// cannot put an old or a foreign file into a release, and a release missing
// a file never replaces the one in use.
'use strict';

const kCache = 'luntram-@LUNTRAM_RELEASE@';
const kFiles = @LUNTRAM_FILES@;

async function sha256(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function fetchRelease() {
  const responses = await Promise.all(Object.entries(kFiles).map(async ([path, sum]) => {
    const response = await fetch(path, {cache: 'reload'});
    if (!response.ok) throw new Error(`${path}: HTTP ${response.status}`);
    if (await sha256(response) !== sum) throw new Error(`${path} is not the file of this release`);
    return [path, response];
  }));
  // Every file is this release's before the first goes into its cache.
  const cache = await caches.open(kCache);
  await Promise.all(responses.map(([path, response]) => cache.put(path, response)));
}

self.addEventListener('install', (event) => {
  event.waitUntil(fetchRelease()
    .catch((failure) => caches.delete(kCache).then(() => { throw failure; }))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== kCache).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// Answers from this release's cache alone, never from another's.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(event.request, {ignoreSearch: true}))
    .then((cached) => cached || fetch(event.request)));
});
