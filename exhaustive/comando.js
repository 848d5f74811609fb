// Runs a WASI command module under node's own WASI, with the arguments after
// its path, on the process's standard input and output; its exit status is
// the module's. The whole-domain checker, which takes arguments, runs so:
//
//   node exhaustive/comando.js build-wasm/exhaustive/esaustivo decimale 0 2
"use strict";

const fs = require("node:fs");
const { WASI } = require("node:wasi");

const [percorso, ...argomenti] = process.argv.slice(2);
const wasi = new WASI({ version: "preview1", args: [percorso, ...argomenti], env: {}, returnOnExit: true });
const modulo = new WebAssembly.Module(fs.readFileSync(percorso));
process.exitCode = wasi.start(new WebAssembly.Instance(modulo, wasi.getImportObject()));
