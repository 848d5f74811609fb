// A page of the tests' own, for what must be tried in a browser part by
// part: the page's style, and the page's modules named in `moduli`
// (name → file under web/) joined by esbuild and set on globalThis under
// those names. It holds nothing of the page's markup; it is written into
// `cartella` as moduli.html, and its file:// address returned.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const esbuild = require("esbuild");

const radice = path.join(__dirname, "..", "..");

function paginaDiModuli(cartella, moduli) {
  const voci = Object.entries(moduli);
  const ingresso =
    voci.map(([, file], i) => `import * as m${i} from "./web/${file}";`).join("\n") +
    "\n" +
    voci.map(([nome], i) => `globalThis[${JSON.stringify(nome)}] = m${i};`).join("\n");
  const giunto = esbuild.buildSync({
    stdin: { contents: ingresso, resolveDir: radice, sourcefile: "moduli.js" },
    bundle: true,
    format: "iife",
    charset: "utf8",
    write: false,
    logLevel: "error",
  });
  const stile = ["pagina.css", "scuola.css", "pratica.css"]
    .map((f) => fs.readFileSync(path.join(radice, "web", f), "utf8"))
    .join("\n");
  const html =
    '<!DOCTYPE html>\n<html lang="it"><head><meta charset="utf-8"><title>moduli</title>' +
    `<style>${stile}</style></head><body><main></main><script>${giunto.outputFiles[0].text}</script></body></html>\n`;
  const file = path.join(cartella, "moduli.html");
  fs.writeFileSync(file, html);
  return pathToFileURL(file).href;
}

module.exports = { paginaDiModuli };
