// Offline after the first visit: the page's own files, kept under the
// version of the site, answered from the cache first. Nothing else is
// fetched or stored.
'use strict';

const kCache = 'luntram-@LUNTRAM_VERSION@';
const kFiles = [
  './', 'index.html', 'page.js', 'risk.js', 'luntram.js', 'luntram.wasm', 'luntram.css',
  'fonts/LiberationSans-Regular.woff2', 'manifest.webmanifest', 'icons/luntram-192.png',
  'icons/luntram-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== kCache).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== self.location.origin) return;
  event.respondWith(caches.match(event.request, {ignoreSearch: true})
    .then((cached) => cached || fetch(event.request)));
});
