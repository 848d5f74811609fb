// Builds the page: the template web/pagina.html, which holds the markup,
// with the page's one script (the page's modules from web/app.js, which
// wires them, joined by esbuild into one script, as they stand, not
// minified), its one style (web/pagina.css, web/scuola.css, then
// web/pratica.css), the markup of the practice and the worksheet
// (web/pratica.html, web/scheda.html), the module (base64), the version and the licence put
// in, and a content security policy that allows its own script and style,
// by their hashes, and nothing else. No file put in may hold what would end
// its script or style early. The same inputs give the same bytes.
//
//   node web-build/impagina.js VERSION MODULE.wasm OUTPUT.html
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const esbuild = require("esbuild");
const { metti, impronte } = require("./pagine.js");

const [versione, modulo, destinazione] = process.argv.slice(2);
if (!destinazione) {
  console.error("usage: impagina.js VERSION MODULE.wasm OUTPUT.html");
  process.exit(2);
}

const radice = path.join(__dirname, "..");
const modello = fs.readFileSync(path.join(radice, "web", "pagina.html"), "utf8");
const licenza = fs.readFileSync(path.join(radice, "LICENSE"), "utf8");
const binario = fs.readFileSync(modulo);
const leggi = (nome) => [nome, fs.readFileSync(nome, "utf8")];
const web = (nome) => leggi(path.join(radice, "web", nome));

// Each file put in, with what it must not hold: a script's end or a
// comment's start would end the page's script (an HTML parser reads <!--
// in a script as the start of an escape), a style's end its style, and a
// script or a style in the markup would be a second one.
const CODICE = /<\/script|<!--/i;
// The modules joined as they stand: paths told from the top of the tree,
// so that where it lies leaves no trace, and the text in UTF-8, not escaped.
const giunto = esbuild.buildSync({
  absWorkingDir: radice,
  entryPoints: ["web/app.js"],
  bundle: true,
  format: "iife",
  banner: { js: '"use strict";' },
  charset: "utf8",
  legalComments: "inline",
  write: false,
  logLevel: "error",
});
const codice = ["web/app.js and its modules", giunto.outputFiles[0].text];
const stili = [web("pagina.css"), web("scuola.css"), web("pratica.css")];
const marcatura = [web("pratica.html"), web("scheda.html")];
const controlli = [
  [codice, CODICE, "script"],
  ...stili.map((f) => [f, /<\/style|<!--/i, "style"]),
  ...marcatura.map((f) => [f, /<script|<style/i, "markup"]),
];
for (const [[nome, testo], vietato, dove] of controlli) {
  if (vietato.test(testo)) {
    console.error(`impagina.js: ${nome} holds text that would end or double the page's ${dove}`);
    process.exit(1);
  }
}

const html = (testo) => testo.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

const segna = (testo, segno, valore) => metti(testo, segno, valore, "impagina.js: the template");
const unisci = (file) => file.map(([, testo]) => testo.trimEnd()).join("\n");

let pagina = modello;
pagina = segna(pagina, "/*@OSPITE@*/", codice[1].trimEnd());
pagina = segna(pagina, "/*@STILE@*/", unisci(stili));
pagina = segna(pagina, "@ESERCIZI@", unisci(marcatura));
pagina = segna(pagina, "@MODULO@", binario.toString("base64"));
// The licence in paragraphs, which wrap to any width, not in its lines.
const paragrafi = (testo) =>
  testo
    .trim()
    .split(/\n\s*\n/)
    .map((p) => `<p>${html(p.replace(/\s*\n\s*/g, " "))}</p>`)
    .join("\n");
pagina = segna(pagina, "@LICENZA@", paragrafi(licenza));
pagina = segna(pagina, "@VERSIONE@", html(versione));

const script = impronte(pagina, /<script>([\s\S]*?)<\/script>/g);
const stile = impronte(pagina, /<style>([\s\S]*?)<\/style>/g);
if (script.length !== 1 || stile.length !== 1) {
  console.error("impagina.js: the template must hold one script and one style");
  process.exit(1);
}
const politica = [
  "default-src 'none'",
  `script-src ${script[0]} 'wasm-unsafe-eval'`,
  `style-src ${stile[0]}`,
  "img-src data:",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");
pagina = segna(pagina, "@CSP@", politica);

fs.writeFileSync(destinazione, pagina);
