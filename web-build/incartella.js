// Builds the web folder for a site out of the page that cmake/impagina.js
// made: the same page as index.html, with a link to its icon and a script
// that, when a site serves it, links its manifest and registers its service
// worker, under its content security policy widened to these files of its
// own and nothing else; beside it the manifest, the service worker
// (web/servizio.js, with the list of the files and a cache named after their
// contents) and the icon (cmake/icona.js) as SVG and as PNG of 192 and 512 px.
// Served over http and visited once, the page starts again with no network,
// and a browser offers to install it. The same inputs give the same bytes.
//
//   node cmake/incartella.js PAGE.html FOLDER
"use strict";
const crypto = require("node:crypto");
const fs = require("node:fs");
const path = require("node:path");
const icona = require("./icona.js");
const { metti, impronte } = require("./pagine.js");

const [sorgente, cartella] = process.argv.slice(2);
if (!cartella) {
  console.error("usage: incartella.js PAGE.html FOLDER");
  process.exit(2);
}

function sbaglio(testo) {
  console.error(`incartella.js: ${testo}`);
  process.exit(1);
}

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
  ],
};

// Served by a site, the page links its manifest and registers its worker;
// opened from the disk it runs as the single page does, and asks for
// nothing beside it.
const REGISTRA = `
if (/^https?:$/.test(location.protocol) && "serviceWorker" in navigator) {
  const manifesto = document.createElement("link");
  manifesto.rel = "manifest";
  manifesto.href = "manifest.webmanifest";
  document.head.appendChild(manifesto);
  navigator.serviceWorker.register("sw.js").catch(function () {});
}
`;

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

// The policy as cmake/impagina.js wrote it, each directive kept: the scripts'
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
]);

// The cache is named after every file it keeps, so that a folder with any
// file changed brings a worker that differs, which the browser installs.
const somma = crypto.createHash("sha256");
for (const [nome, byte] of file) {
  somma.update(`${nome}\n${byte.length}\n`).update(byte);
}
let servizio = fs.readFileSync(path.join(__dirname, "..", "web", "servizio.js"), "utf8");
servizio = metti(servizio, "@CACHE@", "travasio-" + somma.digest("hex").slice(0, 16), "incartella.js: web/servizio.js");
servizio = metti(servizio, "/*@FILE@*/ []", JSON.stringify([...file.keys()]), "incartella.js: web/servizio.js");
file.set("sw.js", Buffer.from(servizio, "utf8"));

fs.rmSync(cartella, { recursive: true, force: true });
fs.mkdirSync(cartella, { recursive: true });
for (const [nome, byte] of file) {
  fs.writeFileSync(path.join(cartella, nome), byte);
}
