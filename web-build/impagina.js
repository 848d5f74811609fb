// Builds the page: the template web/pagina.html with the host, the module
// (base64), the version and the licence put in, the practice and the
// worksheet (web/procedimento.js and web/esercizi.js after the host in the
// page's one script, their markup web/esercizi.html, their style
// web/scuola.css at the end of the page's one style), and a content security
// policy that allows its own script and style, by their hashes, and nothing
// else. The same inputs give the same bytes.
//
//   node web-build/impagina.js VERSION MODULE.wasm HOST.js OUTPUT.html
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { metti, impronte } = require("./pagine.js");

const [versione, modulo, ospite, uscita] = process.argv.slice(2);
if (!uscita) {
  console.error("usage: impagina.js VERSION MODULE.wasm HOST.js OUTPUT.html");
  process.exit(2);
}

const radice = path.join(__dirname, "..");
const modello = fs.readFileSync(path.join(radice, "web", "pagina.html"), "utf8");
const licenza = fs.readFileSync(path.join(radice, "LICENSE"), "utf8");
const codice = fs.readFileSync(ospite, "utf8");
const binario = fs.readFileSync(modulo);
const web = (nome) => [path.join(radice, "web", nome), fs.readFileSync(path.join(radice, "web", nome), "utf8")];
const codici = [[ospite, codice], web("procedimento.js"), web("esercizi.js")];

for (const [nome, testo] of codici) {
  if (/<\/script|<!--/i.test(testo)) {
    console.error(`impagina.js: ${nome} holds text that would end the page's script`);
    process.exit(1);
  }
}
const [, stileScuola] = web("scuola.css");
if (/<\/style/i.test(stileScuola)) {
  console.error("impagina.js: web/scuola.css holds text that would end the page's style");
  process.exit(1);
}

const html = (testo) => testo.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

const segna = (testo, segno, valore) => metti(testo, segno, valore, "impagina.js: the template");

let pagina = modello;
pagina = segna(pagina, "/*@OSPITE@*/", codici.map(([, testo]) => testo.trimEnd()).join("\n"));
pagina = segna(pagina, "@ESERCIZI@", web("esercizi.html")[1].trimEnd());
pagina = segna(pagina, "</style>", stileScuola + "</style>");
pagina = segna(pagina, "@MODULO@", binario.toString("base64"));
// The licence in paragraphs, which wrap to any width, not in its lines.
const paragrafi = (testo) => testo.trim().split(/\n\s*\n/).map((p) => `<p>${html(p.replace(/\s*\n\s*/g, " "))}</p>`).join("\n");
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

fs.writeFileSync(uscita, pagina);
