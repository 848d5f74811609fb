// The web folder's service worker (sw.js, made by web-build/incartella.js). At
// its install it fetches each file of the folder that the page needs, checks
// its bytes against the SHA-256 it was built with, and keeps them all in a
// cache of its own; from then on it answers each request of the folder from
// there, so that the page starts again with no network; the folder's own
// address gets index.html. A worker installed beside an older one waits
// for the page to call it in. A file that does not come, or does not match (a
// new version half uploaded: a new worker beside an old page), fails the
// install, and the worker before it, if any, goes on serving its own
// version whole; the page tries again later. Several folders may share a
// site, and caches belong to the whole site: each cache is named after the
// folder's scope and its version, and a worker that takes over drops only
// its own folder's older caches. A failed install leaves a mark, an empty
// cache named after the folder and "fallita", which the page looks for: the
// failure may come before the page can follow the install, as when a reload
// starts the browser's own check. An install that succeeds, or a worker that
// takes over, drops the mark.
"use strict";

const VERSIONE = "@VERSIONE@";
const FILE = /*@FILE@*/ [];
const IMPRONTE = /*@IMPRONTE@*/ {};

// The scope is the folder's address, ending with "/"; a version has no "/".
const PREFISSO = "travasio-" + new URL(self.registration.scope).pathname + "-";
const CACHE = PREFISSO + VERSIONE;
const FALLITA = PREFISSO + "fallita";

function esadecimale(byte) {
  return Array.from(new Uint8Array(byte), function (b) {
    return b.toString(16).padStart(2, "0");
  }).join("");
}

// A file of the folder, fetched past the browser's own cache, with its
// bytes checked.
function prendi(nome) {
  return fetch(new Request(nome, { cache: "reload" })).then(function (risposta) {
    if (!risposta.ok) {
      throw new Error(nome + ": il sito risponde " + risposta.status);
    }
    return risposta
      .clone()
      .arrayBuffer()
      .then(function (byte) {
        return crypto.subtle.digest("SHA-256", byte);
      })
      .then(function (somma) {
        if (esadecimale(somma) !== IMPRONTE[nome]) {
          throw new Error(nome + ": non è il file di questa versione");
        }
        return [nome, risposta];
      });
  });
}

self.addEventListener("install", function (evento) {
  evento.waitUntil(
    Promise.all(FILE.map(prendi))
      .then(function (prese) {
        return caches.open(CACHE).then(function (cache) {
          return Promise.all(
            prese.map(function (presa) {
              return cache.put(presa[0], presa[1]);
            }),
          );
        });
      })
      .then(function () {
        return caches.delete(FALLITA);
      })
      .catch(function (errore) {
        return caches
          .delete(CACHE)
          .then(function () {
            return caches.open(FALLITA);
          })
          .then(function () {
            throw errore;
          });
      }),
  );
});

// Installed beside an older worker, the new one waits until the page says
// so (its «Ricarica»), or until no page of the folder is left open: a page
// that is open goes on with the version it started with.
self.addEventListener("message", function (evento) {
  if (evento.data === "subentra") {
    self.skipWaiting();
  }
});

// This folder's caches of other versions; another folder's are not ours.
function nostraVecchia(nome) {
  return nome !== CACHE && nome.startsWith(PREFISSO) && nome.slice(PREFISSO.length).indexOf("/") < 0;
}

self.addEventListener("activate", function (evento) {
  evento.waitUntil(
    caches
      .keys()
      .then(function (nomi) {
        return Promise.all(
          nomi.filter(nostraVecchia).map(function (nome) {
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
  const nellaCache = { cacheName: CACHE, ignoreSearch: true };
  evento.respondWith(
    caches.match(richiesta, nellaCache).then(function (trovata) {
      if (trovata) {
        return trovata;
      }
      if (richiesta.mode === "navigate" && richiesta.url.split(/[?#]/)[0] === self.registration.scope) {
        return caches.match("index.html", nellaCache).then(function (pagina) {
          return pagina || fetch(richiesta);
        });
      }
      return fetch(richiesta);
    }),
  );
});
