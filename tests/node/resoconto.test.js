// The practice's record (web/resoconto.js): what a student does, in turn,
// and the score, the run of right answers and the report it gives; kept as
// the browser keeps it (JSON) and read back, an exercise left in the middle
// counted as skipped.
import { test } from "node:test";
import assert from "node:assert/strict";
import * as R from "../../web/resoconto.js";

const D = (domanda) => ({ verso: "decimale-binario", domanda, livello: "fino a 255" });
const B = (domanda) => ({ verso: "binario-decimale", domanda, livello: "fino a 15" });

// Each row: the moves, then the score and the run expected. A move:
// an exercise begun, ["giusta"|"sbagliata", typed], "aiuto", "soluzione",
// "ricarica" (stored and read back).
const CASI = [
  [[D("5"), D("6"), D("7"), D("8"), D("9"), D("10"), ["giusta", "1010"]], "Giuste: 1 su 6, saltati: 5", 1],
  [
    [D("5"), ["sbagliata", "110"], "aiuto", ["giusta", "101"], D("6"), ["giusta", "110"]],
    "Giuste: 1 su 2, saltati: 0",
    1,
  ],
  [[D("5"), "soluzione", ["giusta", "101"], D("6")], "Giuste: 0 su 1, saltati: 0", 0],
  [[D("5"), ["giusta", "101"], D("6"), "ricarica", D("7")], "Giuste: 1 su 2, saltati: 1", 0],
  [[D("5"), ["giusta", "101"], D("6"), ["sbagliata", "1"], "ricarica"], "Giuste: 1 su 2, saltati: 0", 0],
  [[...["2", "3", "4", "5", "6"].flatMap((n) => [B(n), ["giusta", n]])], "Giuste: 5 su 5, saltati: 0", 5],
  [[], "Giuste: 0 su 0, saltati: 0", 0],
];

function gioca(mosse) {
  let r = R.nuovo();
  for (const m of mosse) {
    if (m === "aiuto") {
      R.aiuto(r);
    } else if (m === "soluzione") {
      R.soluzione(r);
    } else if (m === "ricarica") {
      r = R.leggi(JSON.stringify(r));
    } else if (Array.isArray(m)) {
      R.rispondi(r, m[1], m[0] === "giusta");
    } else {
      R.inizia(r, m);
    }
  }
  return r;
}

test("the score counts the skipped, the first answer, and survives a reload", () => {
  for (const [mosse, testo, fila] of CASI) {
    const p = R.punteggio(gioca(mosse));
    assert.deepEqual([p.testo, p.fila], [testo, fila], JSON.stringify(mosse));
  }
  assert.deepEqual(R.leggi("non json"), R.nuovo());
  assert.deepEqual(R.leggi('{"esercizi": 3}'), R.nuovo());
});

test("the report: its date, each exercise as asked, the answers, the hints, the score", () => {
  const r = gioca([
    D("24931"),
    ["sbagliata", "110"],
    "aiuto",
    ["giusta", "110000101100011"],
    B("1011"),
    "soluzione",
    D("3"),
  ]);
  const ora = new Date(2027, 0, 4, 9, 5);
  assert.equal(R.nomeFile(ora), "travasio-esercizi-2027-01-04-0905.txt");
  assert.equal(
    R.resoconto(r, ora),
    [
      "Esercizi di travasio del 4 gennaio 2027, ore 09:05",
      "",
      "1. Converti 24.931₁₀ in base due (livello fino a 255): prima risposta sbagliata",
      "   Risposte date: 110 (sbagliata), 110000101100011 (giusta)",
      "   Aiuti: un suggerimento",
      "2. Converti 1011₂ in base dieci (livello fino a 15): soluzione vista senza risposta",
      "   Aiuti: la soluzione mostrata",
      "3. Converti 3₁₀ in base due (livello fino a 255): in corso",
      "",
      "Giuste: 0 su 2, saltati: 0",
      "",
    ].join("\n"),
  );
});
