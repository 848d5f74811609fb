// Holds the module to the imports that ARCHITECTURE.md lists: anything more
// (the arguments, the environment, a clock, a file) fails, by its name.
//
//   TRAVASIO_MODULO=build-wasm/travasio.wasm node --test tests/web/host-importazioni.js
"use strict";

const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const test = require("node:test");

const radice = path.join(__dirname, "..", "..");

// The sentence of ARCHITECTURE.md that ends "and no other:", then the names.
function Elenco() {
  const testo = fs.readFileSync(path.join(radice, "ARCHITECTURE.md"), "utf8").replace(/\s+/g, " ");
  const frase = /calls of `([a-z_0-9]+)`, and no other: ([^.]*)\./.exec(testo);
  assert.ok(frase, "ARCHITECTURE.md: no sentence that lists the imports");
  const nomi = [...frase[2].matchAll(/`([a-z_0-9]+)`/g)].map((m) => `${frase[1]}.${m[1]}`);
  assert.ok(nomi.length > 0, "ARCHITECTURE.md: the list of imports is empty");
  return nomi;
}

function Oltre(modulo, elenco) {
  return WebAssembly.Module.imports(modulo)
    .map((i) => (i.kind === "function" ? `${i.module}.${i.name}` : `${i.kind} ${i.module}.${i.name}`))
    .filter((nome) => !elenco.includes(nome));
}

test("the module imports nothing beyond the list of ARCHITECTURE.md", (t) => {
  const percorso = process.env.TRAVASIO_MODULO;
  if (!percorso) {
    t.skip("TRAVASIO_MODULO names no module (make wasm-test sets it)");
    return;
  }
  const modulo = new WebAssembly.Module(fs.readFileSync(percorso));
  assert.deepEqual(Oltre(modulo, Elenco()), [], `${percorso} imports more than ARCHITECTURE.md lists`);
});

test("an import beyond the list is named", () => {
  const cartella = fs.mkdtempSync(path.join(os.tmpdir(), "importazioni-"));
  try {
    fs.writeFileSync(
      path.join(cartella, "m.wat"),
      `(module
  (import "wasi_snapshot_preview1" "fd_read" (func (param i32 i32 i32 i32) (result i32)))
  (import "wasi_snapshot_preview1" "args_get" (func (param i32 i32) (result i32)))
  (import "env" "memory" (memory 1)))`,
    );
    execFileSync("wat2wasm", [path.join(cartella, "m.wat"), "-o", path.join(cartella, "m.wasm")]);
    const modulo = new WebAssembly.Module(fs.readFileSync(path.join(cartella, "m.wasm")));
    assert.deepEqual(Oltre(modulo, Elenco()), ["wasi_snapshot_preview1.args_get", "memory env.memory"]);
  } finally {
    fs.rmSync(cartella, { recursive: true, force: true });
  }
});
