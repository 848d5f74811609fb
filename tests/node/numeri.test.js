// What a teacher types for a worksheet (web/numeri.js): «I tuoi numeri»
// read as the program takes them, checked against the native program; the
// number of exercises and the points, told in Italian when they do not go.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import test from "node:test";
import { leggiNumeri, leggiQuanti, leggiPunti, totale, MASSIMO_ESERCIZI } from "../../web/numeri.js";
import { risposte, SCELTA } from "../../web/programma.js";

const nativo = process.env.TRAVASIO_NATIVO ?? "build/travasio";
// The program's reply to one request: the first answer or refusal it gives.
const risponde = (verso, scritto) =>
  risposte(spawnSync(nativo, [], { input: `${SCELTA[verso]}\n${scritto}\n0\n`, encoding: "latin1" }).stdout)[0];

const D = "decimale-binario";
const B = "binario-decimale";

// What is typed, and the exercise it makes (null: refused, with a word of why).
const VOCI = [
  ["37", D, "37"],
  ["0", D, "0"],
  ["1073741823", D, "1073741823"],
  ["007", D, "7"],
  ["+5", D, "5"],
  ["-0", D, "0"],
  ["101b", B, "101"],
  ["101B", B, "101"],
  ["0001b", B, "0001"],
  ["0b", B, "0"],
  ["1".repeat(30) + "b", B, "1".repeat(30)],
  ["1073741824", null, "più grande di 1.073.741.823"],
  ["99999999999", null, "più grande"],
  ["-1", null, "negativo"],
  ["1".repeat(31) + "b", null, "ha 31 cifre"],
  ["102b", null, "solo le cifre 0 e 1"],
  ["+101b", null, "solo le cifre 0 e 1"],
  ["b", null, "manca il numero"],
  ["1.000", null, "senza punti"],
  ["12abc", null, "non è un numero"],
  ["0x1F", null, "non è un numero"],
  ["tre", null, "non è un numero"],
];

test("each number typed is taken as the program takes it, or refused as it refuses it", () => {
  for (const [scritto, verso, atteso] of VOCI) {
    const { esercizi, rifiuti } = leggiNumeri(scritto);
    if (verso !== null) {
      assert.deepEqual([esercizi, rifiuti], [[{ verso, domanda: atteso }], []], scritto);
      // The program gives the same answer to what was typed and to the exercise.
      const digitato = verso === B ? scritto.slice(0, -1) : scritto;
      const [a, b] = [risponde(verso, digitato), risponde(verso, atteso)];
      assert.ok(a.risposta !== undefined && a.risposta === b.risposta, `${scritto}: ${JSON.stringify([a, b])}`);
    } else {
      assert.equal(esercizi.length, 0, scritto);
      assert.equal(rifiuti.length, 1, scritto);
      assert.equal(rifiuti[0].voce, scritto);
      assert.ok(rifiuti[0].perche.includes(atteso), `${scritto}: ${rifiuti[0].perche}`);
      // What the program would refuse, it refuses: a number out of range
      // brings its prompt back, a binary word of other digits or too long
      // is told.
      if (/^[+-]?[0-9]+$/.test(scritto)) {
        assert.equal(risponde(D, scritto).tipo, "domanda", scritto);
      } else if (/^[0-9]+b$/.test(scritto)) {
        assert.ok(["lungo", "cifre"].includes(risponde(B, scritto.slice(0, -1)).tipo), scritto);
      }
    }
  }
});

test("numbers are separated by commas, semicolons, blanks and lines, in their order", () => {
  const casi = [
    ["37, 101b", ["d37", "b101"], []],
    ["37,101b;5\n\n 6\t7 ", ["d37", "b101", "d5", "d6", "d7"], []],
    [" , ;\n", [], []],
    ["5, 2b, 1024", ["d5", "d1024"], ["2b"]],
    ["3 3 3", ["d3", "d3", "d3"], []],
  ];
  for (const [testo, attesi, rifiutati] of casi) {
    const { esercizi, rifiuti } = leggiNumeri(testo);
    const scritti = esercizi.map((e) => (e.verso === D ? "d" : "b") + e.domanda);
    assert.deepEqual([scritti, rifiuti.map((r) => r.voce)], [attesi, rifiutati], JSON.stringify(testo));
  }
});

test("the number of exercises is checked, and told in Italian", () => {
  const casi = [
    ["10", 10, null],
    [" 1 ", 1, null],
    [String(MASSIMO_ESERCIZI), MASSIMO_ESERCIZI, null],
    ["", null, "Scrivi quanti esercizi"],
    ["   ", null, "Scrivi quanti esercizi"],
    ["0", null, "troppo piccolo"],
    [String(MASSIMO_ESERCIZI + 1), null, "troppo grande"],
    ["dieci", null, "si scrive in cifre"],
    ["2.5", null, "si scrive in cifre"],
    ["-3", null, "si scrive in cifre"],
  ];
  for (const [testo, quanti, parole] of casi) {
    const letto = leggiQuanti(testo);
    if (quanti !== null) {
      assert.deepEqual(letto, { quanti }, testo);
    } else {
      assert.ok(
        letto.errore?.includes(parole) && letto.errore.includes(`da 1 a ${MASSIMO_ESERCIZI}`),
        `${testo}: ${letto.errore}`,
      );
    }
  }
});

test("the points of each exercise, and of the sheet, as a school writes them", () => {
  const casi = [
    ["", null],
    ["2", "2"],
    ["0,5", "0,5"],
    ["0.5", "0,5"],
    ["1,50", "1,5"],
    ["0,25", "0,25"],
    ["100", "100"],
    ["0", false],
    ["101", false],
    ["1,255", false],
    ["-1", false],
    ["due", false],
  ];
  for (const [testo, punti] of casi) {
    const letto = leggiPunti(testo);
    if (punti === false) {
      assert.ok(letto.errore?.includes(`«${testo}» non va`), `${testo}: ${JSON.stringify(letto)}`);
    } else {
      assert.deepEqual(letto, { punti }, testo);
    }
  }
  const totali = [
    ["2", 10, "20"],
    ["0,5", 9, "4,5"],
    ["0,25", 3, "0,75"],
    ["1,5", 40, "60"],
    ["0,1", 3, "0,3"],
  ];
  for (const [punti, quanti, atteso] of totali) {
    assert.equal(totale(punti, quanti), atteso, `${punti} × ${quanti}`);
  }
});
