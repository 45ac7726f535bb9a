// The page's offline copy. The first visit keeps every file of the build in a
// cache of this folder's own, named after the digest of the build; later
// visits are served from it, with or without the server. A new build brings a
// new digest, so a new worker, which fills a cache of its own and drops the
// old one once it is complete.
'use strict';

const SCOPE = self.registration.scope;
const CACHE = `quorvex ${SCOPE} @QUORVEX_BUILD_DIGEST@`;
const FILES = [
  './',
@QUORVEX_OFFLINE_FILES@];

self.addEventListener('install', event => {
  // Past the browser's HTTP cache: the files of this build, not older ones.
  const requests = FILES.map(name => new Request(name, {cache: 'reload'}));
  event.waitUntil(caches.open(CACHE)
      .then(cache => cache.addAll(requests))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
      .then(names => Promise.all(names
          .filter(name => name.startsWith(`quorvex ${SCOPE} `) && name !== CACHE)
          .map(name => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE)) return;
  // A file the build does not have (another page of the folder) goes to the
  // server as usual.
  event.respondWith(caches.open(CACHE)
      .then(cache => cache.match(request, {ignoreSearch: true}))
      .then(kept => kept || fetch(request)));
});
