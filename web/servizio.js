// The web folder's service worker (sw.js, made by web-build/incartella.js
// from its first "(function" on, so that it is one expression that parses
// only whole: no part of it cut short by an upload runs as a worker). At
// its install it fetches each file of the folder that the page needs, checks
// its bytes against the SHA-256 it was built with, and keeps them all in a
// cache of its own, each as a fresh response of its bytes alone (not the
// redirect by which a host may have served it); from then on it answers
// each request for a file of the folder from there, so that the page starts
// again with no network; the folder's own address gets index.html. A file
// served from the cache is checked against its SHA-256 each time (a page of
// another folder on the site can write in this cache): one that does not
// match is fetched from the site, and put back when the site's matches; with
// no network, a navigation gets a page that says the copy is damaged.
//
// A worker installed beside an older one waits for the page to call it in.
// A file that does not come, or does not match (a new version half uploaded:
// a new worker beside an old page), fails the install, and the worker
// before it, if any, goes on serving its own version whole; the page tries
// again later. The page's own digest leaves out the slot of its head where
// it carries this worker's; a page that is the built one up to its
// </body> and longer is a site that adds to the page (a banner), and
// the failure says so. Several folders may share a site, and caches belong
// to the whole site: each cache is named after the folder's scope and its
// version, and a worker that takes over drops only its own folder's older
// caches. A failed install leaves a mark, a cache named after the folder and
// "fallita" holding why ("motivo": "parte" or "aggiunta"), which the page
// looks for: the failure may come before the page can follow the install,
// as when a reload starts the browser's own check. An install that succeeds,
// or a worker that takes over, drops the mark; so does the page, when the
// site serves again the worker that is kept.
(function () {
  "use strict";

  const VERSIONE = "@VERSIONE@";
  const FILE = /*@FILE@*/ [];
  const IMPRONTE = /*@IMPRONTE@*/ {};
  // The page's slot for the worker's digest (its offset, 64 bytes), its
  // length, where its </body> stands, and the digest of what comes before.
  const PAGINA = /*@PAGINA@*/ {};
  /* global nomeCache -- web-build/incartella.js puts it here: */
  /*@NOMECACHE@*/

  const AMBITO = self.registration.scope;
  const PREFISSO = nomeCache(AMBITO, "");
  const CACHE = nomeCache(AMBITO, VERSIONE);
  const FALLITA = nomeCache(AMBITO, "fallita");

  function esadecimale(byte) {
    return Array.from(new Uint8Array(byte), function (b) {
      return b.toString(16).padStart(2, "0");
    }).join("");
  }

  // A file's SHA-256; the page's with its slot for the worker's as zeros.
  function impronta(nome, byte) {
    let dati = new Uint8Array(byte);
    if (nome === "index.html" && dati.length >= PAGINA.posto + 64) {
      dati = dati.slice();
      dati.fill(48, PAGINA.posto, PAGINA.posto + 64);
    }
    return crypto.subtle.digest("SHA-256", dati).then(esadecimale);
  }

  // A page that is the built one up to its </body>, with more after it.
  function aggiunta(byte) {
    if (byte.byteLength <= PAGINA.lunghezza) {
      return Promise.resolve(false);
    }
    return impronta("index.html", byte.slice(0, PAGINA.corpo)).then(function (somma) {
      return somma === PAGINA.testa;
    });
  }

  // The bytes of a response as a response of their own, its type kept.
  function fresca(byte, risposta) {
    const tipo = risposta.headers.get("Content-Type");
    return new Response(byte, { status: 200, headers: tipo ? { "Content-Type": tipo } : {} });
  }

  function guasto(testo, motivo) {
    const errore = new Error(testo);
    errore.motivo = motivo;
    return errore;
  }

  // A file of the folder, fetched past the browser's own cache, with its
  // bytes checked.
  function prendi(nome) {
    return fetch(new Request(nome, { cache: "reload" })).then(function (risposta) {
      if (!risposta.ok) {
        throw guasto(nome + ": il sito risponde " + risposta.status, "parte");
      }
      return risposta.arrayBuffer().then(function (byte) {
        return impronta(nome, byte).then(function (somma) {
          if (somma === IMPRONTE[nome]) {
            return [nome, fresca(byte, risposta)];
          }
          return (nome === "index.html" ? aggiunta(byte) : Promise.resolve(false)).then(function (aggiunge) {
            throw aggiunge
              ? guasto(nome + ": il sito aggiunge qualcosa alla pagina", "aggiunta")
              : guasto(nome + ": non è il file di questa versione", "parte");
          });
        });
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
            .then(function (segno) {
              return segno.put("motivo", new Response(errore.motivo || "parte"));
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

  // This folder's caches of other versions, and its mark; another folder's
  // are not ours.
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

  // With no network and no whole copy: a page that says so.
  function danneggiata(richiesta) {
    if (richiesta.mode !== "navigate") {
      return Response.error();
    }
    return new Response(
      '<!DOCTYPE html>\n<html lang="it">\n<meta charset="utf-8">\n<title>travasio</title>\n' +
        "<p>La copia di questa pagina che il browser tiene per aprirla senza rete è danneggiata o " +
        "incompleta, e adesso non c'è rete per scaricarla di nuovo. Riapri la pagina quando c'è la rete.</p>\n",
      { status: 503, headers: { "Content-Type": "text/html; charset=utf-8" } },
    );
  }

  // The file from the site, put back in the cache where its bytes match.
  function dallaRete(evento, nome) {
    return fetch(evento.request).then(
      function (risposta) {
        if (risposta.ok && risposta.type === "basic" && !risposta.redirected) {
          const copia = risposta.clone();
          evento.waitUntil(
            copia
              .arrayBuffer()
              .then(function (byte) {
                return impronta(nome, byte).then(function (somma) {
                  if (somma === IMPRONTE[nome]) {
                    return caches.open(CACHE).then(function (cache) {
                      return cache.put(nome, fresca(byte, copia));
                    });
                  }
                });
              })
              .catch(function () {}),
          );
        }
        return risposta;
      },
      function () {
        return danneggiata(evento.request);
      },
    );
  }

  // A file of the folder from the cache, when it is there and whole.
  function servi(evento, nome) {
    return caches
      .open(CACHE)
      .then(function (cache) {
        return cache.match(nome);
      })
      .then(function (trovata) {
        if (!trovata) {
          return null;
        }
        return trovata.arrayBuffer().then(function (byte) {
          return impronta(nome, byte).then(function (somma) {
            return somma === IMPRONTE[nome] ? fresca(byte, trovata) : null;
          });
        });
      })
      .then(function (buona) {
        return buona || dallaRete(evento, nome);
      });
  }

  self.addEventListener("fetch", function (evento) {
    const richiesta = evento.request;
    if (richiesta.method !== "GET") {
      return;
    }
    const indirizzo = richiesta.url.split(/[?#]/)[0];
    if (!indirizzo.startsWith(AMBITO)) {
      return;
    }
    const resto = indirizzo.slice(AMBITO.length);
    // The page reads the site's sw.js; with no network, it is told so by
    // "204 No Content", not by a load that fails on its console.
    if (resto === "sw.js") {
      evento.respondWith(
        fetch(richiesta).catch(function () {
          return new Response(null, { status: 204 });
        }),
      );
      return;
    }
    const nome = resto === "" && richiesta.mode === "navigate" ? "index.html" : resto;
    if (FILE.indexOf(nome) < 0) {
      return;
    }
    evento.respondWith(servi(evento, nome));
  });
}())
