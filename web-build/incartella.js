// Builds the web folder for a site out of the page that web-build/impagina.js
// made: the same page as index.html, with a link to its icon and a script
// (web/registra.js) that, when a site serves it, links its manifest,
// registers its service worker and tells what the folder can and cannot do
// there, under its content security policy widened to these files of its
// own and nothing else, and the SHA-256 of its worker in its head; beside
// it the manifest, the service worker (web/servizio.js, with the list of
// the files, each one's SHA-256, and a version named after their
// contents), the icon (web-build/icona.js) as SVG, as PNG of 192 and 512 px and
// as a maskable PNG of 480 px, and the teacher's recipe in Italian,
// LEGGIMI.txt (packaging/LEGGIMI.web, with CRLF line ends). Served over
// https, or by the machine itself, and visited once, the page starts again
// with no network, and a browser offers to install it. The same inputs give
// the same bytes.
//
//   node web-build/incartella.js PAGE.html FOLDER
//
// The worker alone is made by Servizio(files, version), which fills the
// page's slot for its digest too, and which the folder's test uses to make
// a second version of a folder.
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
  description: "Converte numeri interi da 0 a 1.073.741.823 tra base dieci e base due, anche senza rete.",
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

// The name of a cache of the folder whose scope is `ambito`: `quale` is a
// version, "fallita" for the mark of a failed install, "" for what all of
// them begin with. Both the worker and the page's script are given it, so
// that they look for the same mark.
const NOME_CACHE = 'function nomeCache(ambito, quale) { return "travasio-" + new URL(ambito).pathname + "-" + quale; }';

// A file of web/ from its line "(function () {" on (its head comment is for
// who reads the source), with the name of the folder's caches filled in.
function daWeb(nome) {
  const testo = fs.readFileSync(path.join(__dirname, "..", "web", nome), "utf8");
  const inizio = testo.search(/^\(function \(\) \{$/m);
  if (inizio < 0) {
    sbaglio(`web/${nome} has no line "(function () {"`);
  }
  return metti(testo.slice(inizio).trimEnd(), "/*@NOMECACHE@*/", NOME_CACHE, `incartella.js: web/${nome}`);
}

// The page's script of the folder (web/registra.js), before its </body>.
const REGISTRA = daWeb("registra.js");

// Where the page carries its worker's SHA-256, in its head; the page's own
// digest is taken with the 64 digits as zeros.
const SEGNO = '<meta name="travasio-lavoratore" content="';
const VUOTO = "0".repeat(64);

const sha256 = (byte) => crypto.createHash("sha256").update(byte).digest("hex");

// The worker for these files: each one's SHA-256, and a version named
// after them all, so that a folder with any file changed brings a worker
// that differs, which the browser installs. The page (index.html, among
// the files) is given the worker's SHA-256 in its slot.
function Servizio(file, versione) {
  const data = file.get("index.html");
  const posto = data.indexOf(SEGNO);
  if (posto < 0) {
    sbaglio(`index.html has no ${SEGNO}`);
  }
  const vuota = Buffer.from(data);
  vuota.write(VUOTO, posto + SEGNO.length, "latin1");
  const corpo = vuota.lastIndexOf("</body>");
  const somma = crypto.createHash("sha256");
  const ciascuna = {};
  for (const [nome, dato] of file) {
    const byte = nome === "index.html" ? vuota : dato;
    somma.update(`${nome}\n${byte.length}\n`).update(byte);
    ciascuna[nome] = sha256(byte);
  }
  const pagina = {
    posto: posto + SEGNO.length,
    lunghezza: vuota.length,
    corpo,
    testa: sha256(vuota.subarray(0, corpo)),
  };
  let servizio = daWeb("servizio.js");
  servizio = metti(
    servizio,
    "@VERSIONE@",
    `${versione}-${somma.digest("hex").slice(0, 16)}`,
    "incartella.js: web/servizio.js",
  );
  servizio = metti(servizio, "/*@FILE@*/ []", JSON.stringify([...file.keys()]), "incartella.js: web/servizio.js");
  servizio = metti(servizio, "/*@IMPRONTE@*/ {}", JSON.stringify(ciascuna), "incartella.js: web/servizio.js");
  servizio = metti(servizio, "/*@PAGINA@*/ {}", JSON.stringify(pagina), "incartella.js: web/servizio.js");
  const byte = Buffer.from(servizio, "utf8");
  const riempita = Buffer.from(vuota);
  riempita.write(sha256(byte), posto + SEGNO.length, "latin1");
  file.set("index.html", riempita);
  return byte;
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
      `<meta name="theme-color" content="${icona.FONDO}">\n` +
      `${SEGNO}${VUOTO}">`,
    `incartella.js: ${sorgente}`,
  );
  const fine = pagina.lastIndexOf("</body>");
  if (fine < 0) {
    sbaglio(`${sorgente} has no </body>`);
  }
  pagina = pagina.slice(0, fine) + `<script>${REGISTRA}</script>\n` + pagina.slice(fine);

  // The policy as web-build/impagina.js wrote it, each directive kept: the scripts'
  // hashes are those of the folder's page, and its manifest, its icons, its
  // worker and a read of the worker are allowed from its own site.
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
  // The page reads the site's sw.js, to register only the worker it carries.
  direttive.set("connect-src", ["'self'"]);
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
