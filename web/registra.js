// The web folder's own script, which web-build/incartella.js puts in the
// folder's page before </body> (from its first "(function" on, with the
// name of the folder's caches filled in where @NOMECACHE@ stands) and names
// by its hash in the page's content security policy. Served by a site, the
// page links its manifest and registers its worker, and says, in a notice
// above the transcript: that it opens with no network only from an https
// site, where it is served over plain http from another machine; that a
// new version has been installed, to be seen on a reload, which it leaves
// to the student, whose session would go; that the copy for the offline
// start, or a new version's, could not be made whole, and when it tries
// again; that the site adds something of its own to the page, which then
// cannot be kept. Opened from the disk it runs as the single page does, and
// asks for nothing beside it. (No angle bracket in it after its first
// "(function": the page's checks find it by that.)
//
// The page carries the SHA-256 of the worker built with it (a meta element
// of its head, which the worker's digest of the page leaves out). It
// registers the site's sw.js only when that is the one it carries: another
// one, from a first visit, is a folder half uploaded. A folder already kept
// asks the browser to check the site's worker, and a worker that the
// browser cannot run (cut short by an upload) is told as a half upload too;
// the site serving the worker the page carries again is the version kept,
// and the failure's mark goes.
(function () {
  "use strict";
  /* global nomeCache -- web-build/incartella.js puts it here: */
  /*@NOMECACHE@*/
  if (!/^https?:$/.test(location.protocol)) {
    return;
  }
  const trascrizione = document.getElementById("trascrizione");
  let avviso = null;
  // What the notice tells: "nuova", "fallita", or another kind that stays.
  let detto = null;
  function di(testo, alClic, cosa) {
    if (avviso === null) {
      avviso = document.createElement("div");
      avviso.id = "cartella";
      avviso.className = "avviso";
      avviso.setAttribute("role", "status");
      trascrizione.parentNode.insertBefore(avviso, trascrizione);
    }
    const frase = document.createElement("p");
    frase.textContent = testo;
    avviso.textContent = "";
    avviso.appendChild(frase);
    if (alClic) {
      const bottone = document.createElement("button");
      bottone.type = "button";
      bottone.id = "ricarica";
      bottone.textContent = "Ricarica";
      bottone.addEventListener("click", alClic);
      avviso.appendChild(bottone);
    }
    avviso.hidden = false;
    detto = cosa;
  }
  function taci(cosa) {
    if (avviso !== null && detto === cosa) {
      avviso.hidden = true;
      detto = null;
    }
  }
  if (!window.isSecureContext) {
    di(
      "Questa pagina si apre senza rete solo da un sito https: da un indirizzo http come questo " +
        "le serve la rete ogni volta, e non puoi aggiungerla alla schermata Home come app.",
      null,
      "http",
    );
    return;
  }
  if (!("serviceWorker" in navigator)) {
    di(
      "Questo browser non tiene una copia della pagina (forse per la navigazione privata): " +
        "senza rete non si apre.",
      null,
      "nessuna",
    );
    return;
  }
  const manifesto = document.createElement("link");
  manifesto.rel = "manifest";
  manifesto.href = "manifest.webmanifest";
  document.head.appendChild(manifesto);

  const AMBITO = new URL("./", location.href).href;
  const SUO = new URL("sw.js", location.href).href;
  const segnoLavoratore = document.querySelector('meta[name="travasio-lavoratore"]');
  const IMPRONTA = segnoLavoratore === null ? "" : segnoLavoratore.content;
  const FALLITA = nomeCache(AMBITO, "fallita");

  // This folder's worker, not an outer folder's whose scope holds this one.
  function nostro(lavoratore) {
    return lavoratore !== null && lavoratore !== undefined && lavoratore.scriptURL === SUO;
  }

  // A new version, installed, waits for a page of the folder to call it in;
  // the page tells of it and calls it in at the student's «Ricarica». A
  // worker of this folder that takes over this page from another of this
  // folder, not at its «Ricarica» (another tab's), leaves it showing the
  // version it started with: that is told too. This folder's first worker
  // taking over from an outer folder's is no new version.
  let controllata = nostro(navigator.serviceWorker.controller);
  let ricarica = false;
  let attesa = 60000;
  let ripresa = null;
  function annuncia(registrazione) {
    di(
      "È disponibile una nuova versione: ricarica la pagina. Ricaricando, la sessione in corso " +
        "va persa: se ti serve, salvala prima con «Salva la sessione».",
      function () {
        const attende = registrazione && registrazione.waiting;
        if (attende) {
          ricarica = true;
          attende.postMessage("subentra");
        } else {
          location.reload();
        }
      },
      "nuova",
    );
  }
  navigator.serviceWorker.addEventListener("controllerchange", function () {
    const ora = nostro(navigator.serviceWorker.controller);
    if (ricarica) {
      location.reload();
    } else if (controllata && ora) {
      annuncia(null);
    }
    controllata = ora;
  });
  // An empty sw.js (an upload stopped at its first byte) is a script that
  // browsers install, though it is no worker: that is no new version.
  const VUOTO = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
  let vuoto = false;
  function controlla(registrazione) {
    if (registrazione.waiting && registrazione.active) {
      if (vuoto) {
        fallita("parte");
      } else {
        annuncia(registrazione);
      }
    }
  }
  const seguiti = new WeakSet();
  function segui(registrazione) {
    const lavoratore = registrazione.installing;
    if (!lavoratore || seguiti.has(lavoratore)) {
      return;
    }
    seguiti.add(lavoratore);
    let installato = false;
    lavoratore.addEventListener("statechange", function () {
      if (lavoratore.state === "installed" || lavoratore.state === "activating" || lavoratore.state === "activated") {
        installato = true;
        attesa = 60000;
        taci("fallita");
        controlla(registrazione);
      } else if (lavoratore.state === "redundant" && !installato) {
        segnata(registrazione, "parte");
      }
    });
  }
  // The mark that a failed install left, and why it failed, as the worker
  // wrote it: "aggiunta" where the site adds to the page, else "parte".
  // The install may fail before the page can follow it.
  function segnata(registrazione, altrimenti) {
    if (registrazione.installing || registrazione.waiting) {
      return;
    }
    caches.has(FALLITA).then(function (segno) {
      if (!segno) {
        if (altrimenti) {
          fallita(altrimenti);
        }
        return;
      }
      return caches
        .open(FALLITA)
        .then(function (cache) {
          return cache.match("motivo");
        })
        .then(function (motivo) {
          return motivo ? motivo.text() : "parte";
        })
        .then(function (motivo) {
          if (!registrazione.installing && !registrazione.waiting) {
            fallita(motivo === "aggiunta" ? "aggiunta" : "parte");
          }
        });
    });
  }
  function fallita(motivo) {
    if (detto === "nuova") {
      return;
    }
    if (motivo === "aggiunta") {
      di(
        (controllata
          ? "Non è stato possibile scaricare la nuova versione di questa pagina: il sito aggiunge qualcosa di suo " +
            "alla pagina (per esempio un banner), e una pagina cambiata non è quella della versione. Resta la versione di prima. "
          : "Non è stato possibile tenere una copia di questa pagina per aprirla senza rete: il sito aggiunge qualcosa di suo " +
            "alla pagina (per esempio un banner), e una pagina cambiata non si tiene. ") +
          "La pagina riprova a ogni nuova visita.",
        null,
        "fallita",
      );
      return;
    }
    di(
      (controllata
        ? "Non è stato possibile scaricare per intero la nuova versione di questa pagina: il sito fornisce " +
          "solo una parte, o file di un'altra versione (forse la sta ancora ricevendo). Resta la versione di prima. "
        : "Non è stato possibile tenere una copia di questa pagina per aprirla senza rete: il sito non fornisce " +
          "tutti i file, o ne fornisce di un'altra versione. ") +
        "La pagina riprova tra " +
        (attesa === 60000 ? "un minuto" : attesa / 60000 + " minuti") +
        ", e a ogni nuova visita.",
      null,
      "fallita",
    );
    if (ripresa === null) {
      ripresa = setTimeout(function () {
        ripresa = null;
        attesa = Math.min(2 * attesa, 16 * 60000);
        prova();
      }, attesa);
    }
  }

  function esadecimale(byte) {
    return Array.from(new Uint8Array(byte), function (b) {
      return b.toString(16).padStart(2, "0");
    }).join("");
  }
  // The SHA-256 of the sw.js that the site serves now; "" where it serves
  // none, null with no network (which the worker says with a 204).
  function sulSito() {
    return fetch("sw.js", { cache: "no-store" }).then(
      function (risposta) {
        if (risposta.status === 204) {
          return null;
        }
        if (!risposta.ok) {
          return "";
        }
        // A body cut short, as when an update ends the worker that was
        // answering, reads as no network: it is asked again later.
        return risposta
          .arrayBuffer()
          .then(function (byte) {
            return crypto.subtle.digest("SHA-256", byte);
          })
          .then(esadecimale, function () {
            return null;
          });
      },
      function () {
        return null;
      },
    );
  }
  // The site serves the worker this page was built with, and it is the one
  // kept: a failure before is over.
  function tornata() {
    caches.delete(FALLITA);
    attesa = 60000;
    taci("fallita");
  }

  let ascolta = true;
  function aggiorna(registrazione, somma) {
    vuoto = somma === VUOTO;
    if (ascolta) {
      ascolta = false;
      registrazione.addEventListener("updatefound", function () {
        segui(registrazione);
      });
    }
    segui(registrazione);
    controlla(registrazione);
    return registrazione.update().then(
      function () {
        segui(registrazione);
        controlla(registrazione);
        if (registrazione.installing || registrazione.waiting) {
          return;
        }
        if (somma === IMPRONTA && nostro(registrazione.active)) {
          tornata();
        } else {
          segnata(registrazione, null);
        }
      },
      function () {
        // With the network there and another worker on the site, the
        // browser could not run it: it is cut short.
        if (somma !== null && somma !== IMPRONTA) {
          fallita("parte");
        } else {
          segnata(registrazione, null);
        }
      },
    );
  }
  function prova() {
    Promise.all([navigator.serviceWorker.getRegistration(AMBITO), sulSito()]).then(function (viste) {
      const registrazione = viste[0] && viste[0].scope === AMBITO ? viste[0] : null;
      const somma = viste[1];
      if (registrazione !== null) {
        return aggiorna(registrazione, somma);
      }
      if (somma !== IMPRONTA) {
        // The page came from the site, and there is no worker of its own to keep it.
        fallita("parte");
        return;
      }
      return navigator.serviceWorker.register("sw.js").then(
        function (registrazione) {
          return aggiorna(registrazione, somma);
        },
        function () {
          fallita("parte");
        },
      );
    });
  }
  prova();
})();
