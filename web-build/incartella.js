// Builds the web folder for a site out of the page that web-build/impagina.js
// made: the same page as index.html, with a link to its icon and a script
// that, when a site serves it, links its manifest, registers its service
// worker and tells what the folder can and cannot do there, under its
// content security policy widened to these files of its own and nothing
// else; beside it the manifest, the service worker (web/servizio.js, with
// the list of the files, each one's SHA-256, and a version named after their
// contents), the icon (web-build/icona.js) as SVG, as PNG of 192 and 512 px and
// as a maskable PNG of 480 px, and the teacher's recipe in Italian,
// LEGGIMI.txt (packaging/LEGGIMI.web, with CRLF line ends). Served over
// https, or by the machine itself, and visited once, the page starts again
// with no network, and a browser offers to install it. The same inputs give
// the same bytes.
//
//   node web-build/incartella.js PAGE.html FOLDER
//
// The worker alone is made by Servizio(files, version), which the folder's
// test uses to make a second version of a folder.
"use strict";
const crypto = require("node:crypto");
const fs = require("node:fs");
const path = require("node:path");
const icona = require("./icona.js");
const { metti, impronte } = require("./pagine.js");

function sbaglio(testo) {
  console.error(`incartella.js: ${testo}`);
  process.exit(1);
}

// No id: a browser then takes the start address, the folder's own, for the
// app's identity, and each folder on one site is an app of its own.
const manifesto = {
  name: "travasio",
  short_name: "travasio",
  description: "Converte numeri interi da 0 a 1073741823 tra base dieci e base due, anche senza rete.",
  lang: "it",
  dir: "ltr",
  start_url: "index.html",
  scope: "./",
  display: "standalone",
  background_color: "#fbfbf8",
  theme_color: icona.FONDO,
  icons: [
    { src: "icona.svg", sizes: "any", type: "image/svg+xml" },
    { src: "icona-192.png", sizes: "192x192", type: "image/png" },
    { src: "icona-512.png", sizes: "512x512", type: "image/png" },
    { src: "icona-maskable-480.png", sizes: "480x480", type: "image/png", purpose: "maskable" },
  ],
};

// Served by a site, the page links its manifest and registers its worker,
// and says, in a notice above the transcript: that it opens with no network
// only from an https site, where it is served over plain http from another
// machine; that a new version has been installed, to be seen on a reload,
// which it leaves to the student, whose session would go; that the copy
// for the offline start, or a new version's, could not be made whole, and
// when it tries again. Opened
// from the disk it runs as the single page does, and asks for nothing
// beside it. (No angle bracket in it: the page's checks find it by that.)
const REGISTRA = `
(function () {
  "use strict";
  if (!/^https?:$/.test(location.protocol)) {
    return;
  }
  const trascrizione = document.getElementById("trascrizione");
  let avviso = null;
  function di(testo, alClic) {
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
  }
  if (!window.isSecureContext) {
    di("Questa pagina si apre senza rete solo da un sito https: da un indirizzo http come questo " +
      "le serve la rete ogni volta, e non puoi aggiungerla alla schermata Home come app.", null);
    return;
  }
  if (!("serviceWorker" in navigator)) {
    di("Questo browser non tiene una copia della pagina (forse per la navigazione privata): " +
      "senza rete non si apre.", null);
    return;
  }
  const manifesto = document.createElement("link");
  manifesto.rel = "manifest";
  manifesto.href = "manifest.webmanifest";
  document.head.appendChild(manifesto);

  // A new version, installed, waits for a page of the folder to call it in;
  // the page tells of it and calls it in at the student's «Ricarica». A
  // worker that takes over this page from another, not at its «Ricarica»
  // (another tab's), leaves it showing the version it started with: that
  // is told too.
  let controllata = navigator.serviceWorker.controller !== null;
  let nuova = false;
  let ricarica = false;
  let attesa = 60000;
  let ripresa = null;
  function annuncia(registrazione) {
    nuova = true;
    di("È disponibile una nuova versione: ricarica la pagina. Ricaricando, la sessione di adesso " +
      "si perde: se ti serve, salvala prima con «Salva la sessione».", function () {
      const attende = registrazione && registrazione.waiting;
      if (attende) {
        ricarica = true;
        attende.postMessage("subentra");
      } else {
        location.reload();
      }
    });
  }
  navigator.serviceWorker.addEventListener("controllerchange", function () {
    if (ricarica) {
      location.reload();
    } else if (controllata) {
      annuncia(null);
    }
    controllata = true;
  });
  function controlla(registrazione) {
    if (registrazione.waiting && registrazione.active) {
      annuncia(registrazione);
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
        if (avviso !== null && !nuova) {
          avviso.hidden = true;
        }
        controlla(registrazione);
      } else if (lavoratore.state === "redundant" && !installato) {
        fallita();
      }
    });
  }
  // An install that failed before the page could follow it left its mark.
  function segnata(registrazione) {
    if (registrazione.installing || registrazione.waiting) {
      return;
    }
    caches.has("travasio-" + new URL(registrazione.scope).pathname + "-fallita").then(function (segno) {
      if (segno && !registrazione.installing && !registrazione.waiting) {
        fallita();
      }
    });
  }
  function fallita() {
    di((controllata
      ? "Non è stato possibile scaricare per intero la nuova versione di questa pagina: il sito ne dà " +
        "solo una parte, o file di un'altra versione (forse la sta ancora ricevendo). Resta la versione di prima. "
      : "Non è stato possibile tenere una copia di questa pagina per aprirla senza rete: il sito non ne dà " +
        "tutti i file, o ne dà di un'altra versione. ") +
      "La pagina riprova tra " + (attesa === 60000 ? "un minuto" : attesa / 60000 + " minuti") +
      ", e a ogni nuova visita.", null);
    if (ripresa === null) {
      ripresa = setTimeout(function () {
        ripresa = null;
        attesa = Math.min(2 * attesa, 16 * 60000);
        prova();
      }, attesa);
    }
  }
  let ascolta = true;
  function prova() {
    navigator.serviceWorker.register("sw.js").then(
      function (registrazione) {
        if (ascolta) {
          ascolta = false;
          registrazione.addEventListener("updatefound", function () {
            segui(registrazione);
          });
        }
        segui(registrazione);
        controlla(registrazione);
        // The update fails with no network, the version kept still whole, and
        // in some browsers when the install fails: the mark tells the two apart.
        return registrazione.update().then(
          function () {
            segui(registrazione);
            controlla(registrazione);
            segnata(registrazione);
          },
          function () {
            segnata(registrazione);
          },
        );
      },
      function () {
        // The page came from the site, and there is no worker to keep it.
        if (!controllata) {
          fallita();
        }
      },
    );
  }
  prova();
})();
`;

// The worker for these files: each one's SHA-256, and a version named
// after them all, so that a folder with any file changed brings a worker
// that differs, which the browser installs.
function Servizio(file, versione) {
  const somma = crypto.createHash("sha256");
  const ciascuna = {};
  for (const [nome, byte] of file) {
    somma.update(`${nome}\n${byte.length}\n`).update(byte);
    ciascuna[nome] = crypto.createHash("sha256").update(byte).digest("hex");
  }
  let servizio = fs.readFileSync(path.join(__dirname, "..", "web", "servizio.js"), "utf8");
  servizio = metti(servizio, "@VERSIONE@", `${versione}-${somma.digest("hex").slice(0, 16)}`, "incartella.js: web/servizio.js");
  servizio = metti(servizio, "/*@FILE@*/ []", JSON.stringify([...file.keys()]), "incartella.js: web/servizio.js");
  servizio = metti(servizio, "/*@IMPRONTE@*/ {}", JSON.stringify(ciascuna), "incartella.js: web/servizio.js");
  return Buffer.from(servizio, "utf8");
}

function Cartella(sorgente, cartella) {
  const versione = (path.basename(sorgente).match(/^travasio-(.+)\.html$/) || [])[1];
  if (!versione) {
    sbaglio(`${sorgente} is not named travasio-VERSION.html`);
  }
  let pagina = fs.readFileSync(sorgente, "utf8");
  pagina = metti(
    pagina,
    '<link rel="icon" href="data:,">',
    '<link rel="icon" href="icona.svg" type="image/svg+xml">\n' +
      '<link rel="apple-touch-icon" href="icona-192.png">\n' +
      `<meta name="theme-color" content="${icona.FONDO}">`,
    `incartella.js: ${sorgente}`,
  );
  const fine = pagina.lastIndexOf("</body>");
  if (fine < 0) {
    sbaglio(`${sorgente} has no </body>`);
  }
  pagina = pagina.slice(0, fine) + `<script>${REGISTRA}</script>\n` + pagina.slice(fine);

  // The policy as web-build/impagina.js wrote it, each directive kept: the scripts'
  // hashes are those of the folder's page, and its manifest, its icons and its
  // worker are allowed from its own site.
  const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/;
  const trovata = pagina.match(meta);
  if (trovata === null) {
    sbaglio(`${sorgente} has no content security policy`);
  }
  const script = impronte(pagina, /<script>([\s\S]*?)<\/script>/g);
  const direttive = new Map(
    trovata[1].split(";").map((d) => {
      const [nome, ...valori] = d.trim().split(/\s+/);
      return [nome, valori];
    }),
  );
  if (!direttive.has("script-src")) {
    sbaglio(`${sorgente}'s policy has no script-src`);
  }
  direttive.set("script-src", [...script, ...direttive.get("script-src").filter((v) => !v.startsWith("'sha256-"))]);
  direttive.set("img-src", ["'self'", ...(direttive.get("img-src") || [])]);
  direttive.set("manifest-src", ["'self'"]);
  direttive.set("worker-src", ["'self'"]);
  const politica = [...direttive].map(([nome, valori]) => [nome, ...valori].join(" ")).join("; ");
  pagina = pagina.replace(meta, () => `<meta http-equiv="Content-Security-Policy" content="${politica}">`);

  const file = new Map([
    ["index.html", Buffer.from(pagina, "utf8")],
    ["manifest.webmanifest", Buffer.from(JSON.stringify(manifesto, null, 2) + "\n", "utf8")],
    ["icona.svg", Buffer.from(icona.svg(), "utf8")],
    ["icona-192.png", icona.png(192)],
    ["icona-512.png", icona.png(512)],
    ["icona-maskable-480.png", icona.png(480, { ritaglio: true })],
  ]);
  const servizio = Servizio(file, versione);
  file.set("sw.js", servizio);
  // The teacher's recipe is for the one who unpacks the folder, not for the
  // page: the worker does not keep it.
  let leggimi = fs.readFileSync(path.join(__dirname, "..", "packaging", "LEGGIMI.web"), "utf8");
  leggimi = metti(leggimi, "@VERSIONE@", versione, "incartella.js: packaging/LEGGIMI.web");
  // With a BOM, as the Windows zip's texts, so that every Notepad reads it as UTF-8.
  file.set("LEGGIMI.txt", Buffer.from("\ufeff" + leggimi.replace(/\r?\n/g, "\r\n"), "utf8"));

  fs.rmSync(cartella, { recursive: true, force: true });
  fs.mkdirSync(cartella, { recursive: true });
  for (const [nome, byte] of file) {
    fs.writeFileSync(path.join(cartella, nome), byte);
  }
}

if (require.main === module) {
  const [sorgente, cartella] = process.argv.slice(2);
  if (!cartella) {
    console.error("usage: incartella.js PAGE.html FOLDER");
    process.exit(2);
  }
  Cartella(sorgente, cartella);
}

module.exports = { Servizio };
