// Times the module under node through the project's host against the native
// program, on the same workload: first one run of each, whose outputs must be
// the same bytes, then alternated pairs into /dev/null.
//
//   node bench/banco.js WORKLOAD NATIVE-PROGRAM MODULE.wasm [PAIRS]
"use strict";

const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { Mediana } = require("./mediana.js");

const [carico, nativo, modulo, coppieTesto] = process.argv.slice(2);
if (modulo === undefined) {
  process.stderr.write("usage: node bench/banco.js WORKLOAD NATIVE-PROGRAM MODULE.wasm [PAIRS]\n");
  process.exit(2);
}
const coppie = Math.max(3, Number(coppieTesto || 5));
const web = [process.execPath, "--no-warnings", path.join(__dirname, "..", "web", "esegui.js"), modulo];

// Runs the command with the workload as its standard input and `verso` as
// its output; returns the seconds it took, failing on any status but 0.
function Corsa(comando, verso) {
  const ingresso = fs.openSync(carico, "r");
  const uscita = fs.openSync(verso, "w");
  const inizio = process.hrtime.bigint();
  const esito = spawnSync(comando[0], comando.slice(1), { stdio: [ingresso, uscita, "inherit"] });
  const secondi = Number(process.hrtime.bigint() - inizio) / 1e9;
  fs.closeSync(ingresso);
  fs.closeSync(uscita);
  if (esito.status !== 0) {
    process.stderr.write(`banco: ${comando.join(" ")} ended with ${esito.status ?? esito.signal}\n`);
    process.exit(1);
  }
  return secondi;
}

const cartella = fs.mkdtempSync(path.join(os.tmpdir(), "banco-"));
try {
  Corsa([nativo], path.join(cartella, "nativo"));
  Corsa(web, path.join(cartella, "web"));
  const atteso = fs.readFileSync(path.join(cartella, "nativo"));
  if (!atteso.equals(fs.readFileSync(path.join(cartella, "web")))) {
    process.stderr.write("banco: the module under node wrote other bytes than the native program\n");
    process.exit(1);
  }
  const tempiNativo = [];
  const tempiWeb = [];
  const rapporti = [];
  for (let k = 0; k < coppie; k++) {
    const n = Corsa([nativo], "/dev/null");
    const w = Corsa(web, "/dev/null");
    tempiNativo.push(n);
    tempiWeb.push(w);
    rapporti.push(w / n);
  }
  const ms = (s) => (s * 1000).toFixed(1);
  process.stdout.write(
    `output: ${atteso.length} bytes, the same from both; pairs: ${coppie}\n` +
      `into /dev/null: module under node median ${ms(Mediana(tempiWeb))} ms, ` +
      `native median ${ms(Mediana(tempiNativo))} ms, ratio (median of pairs) ${Mediana(rapporti).toFixed(2)}\n`,
  );
} finally {
  fs.rmSync(cartella, { recursive: true, force: true });
}
