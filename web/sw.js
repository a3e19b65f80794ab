// The service worker: keeps this build's files, so that after one visit the game starts with no
// network. The build stamps the version and the file list below; a new build is a new worker,
// which fills a cache of its own and then drops the old one.
'use strict';

var VERSION = '@YM_VERSION@';
var FILES = @YM_FILES@;
var CACHE = 'yardmaster-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(
    caches
      .open(CACHE)
      .then(function (cache) {
        // Fresh from the server, not from the browser's HTTP cache, which may hold an older build.
        return cache.addAll(
          FILES.map(function (file) {
            return new Request(file, { cache: 'reload' });
          })
        );
      })
      .then(function () {
        return self.skipWaiting();
      })
  );
});

self.addEventListener('activate', function (event) {
  event.waitUntil(
    caches
      .keys()
      .then(function (names) {
        return Promise.all(
          names
            .filter(function (name) {
              return name.indexOf('yardmaster-') === 0 && name !== CACHE;
            })
            .map(function (name) {
              return caches.delete(name);
            })
        );
      })
      .then(function () {
        return self.clients.claim();
      })
  );
});

// The page's own files come from the cache first; anything else goes to the network as usual.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then(function (cache) {
      // The page itself is asked for by its folder's address ("./") as often as by its name.
      return cache.match(request, { ignoreSearch: true }).then(function (hit) {
        return hit || fetch(request);
      });
    })
  );
});
