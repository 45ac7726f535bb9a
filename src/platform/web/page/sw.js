// The page's offline copy. The first visit keeps every file of the build in a
// cache of this folder's own, named after the digest of the build; later
// visits are served from it, with or without the server. A new build brings a
// new digest, so a new worker, which fills a cache of its own and drops the
// old one once it is complete.
'use strict';

const SCOPE = self.registration.scope;
const CACHE = `quorvex ${SCOPE} @QUORVEX_BUILD_DIGEST@`;
// Each file with the SHA-256 of this build's copy.
const FILES = [
@QUORVEX_OFFLINE_FILES@];

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), b => b.toString(16).padStart(2, '0')).join('');
}

// Only this build's own bytes are kept: a file the server has not finished
// replacing yet (a build being copied up), or one changed on the way, would
// be kept for good. The worker then fails to install and the next visit,
// which still plays from the server, tries again.
async function keep(cache, [name, digest]) {
  // Past the browser's HTTP cache: the files of this build, not older ones.
  const response = await fetch(new Request(name, {cache: 'reload'}));
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  const body = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== digest) {
    throw new Error(`${name} is not this build's`);
  }
  await cache.put(name, new Response(body, {status: response.status,
                                            statusText: response.statusText,
                                            headers: response.headers}));
}

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
      .then(cache => Promise.all(FILES.map(file => keep(cache, file))))
      .then(() => self.skipWaiting(), error => caches.delete(CACHE).then(() => {
        console.warn(`Quorvex: no offline copy: ${error.message}`);
        throw error;
      })));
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
