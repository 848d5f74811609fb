// The web folder's service worker (sw.js, made by cmake/incartella.js). At
// its install it keeps every file of the folder in a cache named after their
// contents, and from then on answers each request of the folder from there,
// so that the page starts again with no network; the folder's own address
// gets index.html. A new folder brings a new worker,
// which drops the caches of the old ones once it takes over.
"use strict";

const CACHE = "@CACHE@";
const FILE = /*@FILE@*/ [];

self.addEventListener("install", function (evento) {
  evento.waitUntil(
    caches
      .open(CACHE)
      .then(function (cache) {
        return cache.addAll(
          FILE.map(function (file) {
            return new Request(file, { cache: "reload" });
          }),
        );
      })
      .then(function () {
        return self.skipWaiting();
      }),
  );
});

self.addEventListener("activate", function (evento) {
  evento.waitUntil(
    caches
      .keys()
      .then(function (nomi) {
        return Promise.all(
          nomi
            .filter(function (nome) {
              return nome.startsWith("travasio-") && nome !== CACHE;
            })
            .map(function (nome) {
              return caches.delete(nome);
            }),
        );
      })
      .then(function () {
        return self.clients.claim();
      }),
  );
});

self.addEventListener("fetch", function (evento) {
  const richiesta = evento.request;
  if (richiesta.method !== "GET") {
    return;
  }
  evento.respondWith(
    caches.open(CACHE).then(function (cache) {
      return cache.match(richiesta, { ignoreSearch: true }).then(function (trovata) {
        if (trovata) {
          return trovata;
        }
        if (richiesta.mode === "navigate" && richiesta.url.split(/[?#]/)[0] === self.registration.scope) {
          return cache.match("index.html").then(function (pagina) {
            return pagina || fetch(richiesta);
          });
        }
        return fetch(richiesta);
      });
    }),
  );
});
