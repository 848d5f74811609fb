// A worksheet as data (web/traccia.js): drawn half and half and grouped,
// its second row of the same shape, the length of its answer's line, its
// code, and its address there and back, old addresses included.
import assert from "node:assert/strict";
import test from "node:test";
import { LIVELLI } from "../../web/livelli.js";
import {
  componi,
  altraFila,
  gruppi,
  livelloDi,
  cifreRisposta,
  codice,
  indirizzo,
  daIndirizzo,
} from "../../web/traccia.js";

const D = "decimale-binario";
const B = "binario-decimale";

function semina(seme) {
  return () => {
    seme = (seme * 1103515245 + 12345) % 2147483648;
    return seme / 2147483648;
  };
}

const chiavi = (esercizi) => esercizi.map((e) => e.verso + e.domanda);

test("a drawn sheet: half of each direction, the decimals first, no exercise twice where the range has room", () => {
  const caso = semina(56);
  for (const livello of LIVELLI) {
    for (const [verso, quanti, decimali] of [
      ["entrambi", 10, 5],
      ["entrambi", 9, 5],
      ["entrambi", 1, 1],
      ["entrambi", 40, 20],
      [D, 12, 12],
      [B, 7, 0],
    ]) {
      const riga = `${livello.nome}, ${verso}, ${quanti}`;
      const esercizi = componi({ livello, verso, quanti, caso });
      assert.equal(esercizi.length, quanti, riga);
      const versi = esercizi.map((e) => e.verso);
      assert.deepEqual(versi, [...Array(decimali).fill(D), ...Array(quanti - decimali).fill(B)], riga);
      assert.ok(
        esercizi.every((e) => livelloDi([e]).massimo <= livello.massimo),
        riga,
      );
      // The smallest level has 14 numbers each way: 20 of one way repeat.
      if (livello.massimo > 15 || quanti - decimali <= 14) {
        assert.equal(new Set(chiavi(esercizi)).size, quanti, riga);
      }
    }
  }
});

test("the second row has the first's shape and other numbers", () => {
  const caso = semina(7);
  for (const livello of LIVELLI) {
    const a = componi({ livello, verso: "entrambi", quanti: 10, caso });
    const b = altraFila(a, livello, caso);
    assert.deepEqual(
      b.map((e) => e.verso),
      a.map((e) => e.verso),
      livello.nome,
    );
    assert.equal(livelloDi([...a, ...b]), livello, livello.nome);
    assert.equal(new Set(chiavi([...a, ...b])).size, 20, livello.nome);
    assert.notEqual(codice(a), codice(b));
  }
  // Typed numbers of a small size: the second row drawn at that size.
  const tipi = [
    { verso: B, domanda: "101" },
    { verso: D, domanda: "9" },
  ];
  const b = altraFila(tipi, livelloDi(tipi), caso);
  assert.deepEqual(
    b.map((e) => e.verso),
    [B, D],
  );
  assert.ok(b.every((e) => livelloDi([e]) === LIVELLI[0]));
});

test("groups by direction, in the order each first comes, numbered on", () => {
  const esercizi = [
    { verso: B, domanda: "1" },
    { verso: D, domanda: "2" },
    { verso: B, domanda: "11" },
    { verso: D, domanda: "3" },
  ];
  assert.deepEqual(gruppi(esercizi), [
    { verso: B, esercizi: [esercizi[0], esercizi[2]], primo: 1 },
    { verso: D, esercizi: [esercizi[1], esercizi[3]], primo: 3 },
  ]);
  assert.deepEqual(gruppi([]), []);
});

test("the answer's line: the longest answer of the sheet's size, and no longer", () => {
  const casi = [
    [[{ verso: D, domanda: "15" }], 4, 2],
    [[{ verso: D, domanda: "16" }], 8, 3],
    [[{ verso: B, domanda: "11111111" }], 8, 3],
    [[{ verso: B, domanda: "000000001" }], 10, 4],
    [
      [
        { verso: D, domanda: "1023" },
        { verso: B, domanda: "1" },
      ],
      10,
      4,
    ],
    [[{ verso: D, domanda: "65536" }], 30, 10],
    [[{ verso: B, domanda: "1".repeat(30) }], 30, 10],
  ];
  for (const [esercizi, binarie, decimali] of casi) {
    const livello = livelloDi(esercizi);
    assert.deepEqual(
      [cifreRisposta(livello, D), cifreRisposta(livello, B)],
      [binarie, decimali],
      JSON.stringify(esercizi),
    );
  }
});

test("the code: four signs, the same for the same row, another for another", () => {
  const a = [
    { verso: D, domanda: "37" },
    { verso: B, domanda: "101" },
  ];
  assert.match(codice(a), /^[A-Z0-9]{4}$/);
  assert.equal(codice(a), codice(structuredClone(a)));
  const visti = new Set();
  for (let n = 0; n < 2000; n++) {
    visti.add(codice([{ verso: D, domanda: String(n) }]));
  }
  assert.ok(visti.size > 1900, `${visti.size} codes for 2000 rows`);
  assert.notEqual(codice([{ verso: D, domanda: "101" }]), codice([{ verso: B, domanda: "101" }]));
});

test("a sheet's address, there and back, the class's without the key", () => {
  const a = [
    { verso: D, domanda: "37" },
    { verso: B, domanda: "0101" },
  ];
  const b = [
    { verso: D, domanda: "12" },
    { verso: B, domanda: "111" },
  ];
  const schede = [
    { file: [a], titolo: "", punti: null, calcoli: true, data: null },
    {
      file: [a, b],
      titolo: "Verifica di Tecnologie informatiche & co. = 100% #1",
      punti: "0,5",
      calcoli: false,
      data: "2027-01-04",
    },
    { file: [a], titolo: "Compito: «è» d'oggi", punti: "2", calcoli: true, data: "2027-12-31" },
  ];
  for (const s of schede) {
    for (const chiave of [false, true]) {
      const scritto = indirizzo(s, { chiave });
      assert.ok(scritto.startsWith("#scheda=d37-b0101"), scritto);
      assert.equal(scritto.includes("chiave"), chiave, scritto);
      assert.match(scritto, /^#[^#\s«»]*$/, scritto);
      assert.deepEqual(daIndirizzo(scritto), { ...s, chiave }, scritto);
    }
  }
});

test("an address of the sheets of this release opens, one that holds no sheet is told", () => {
  const vecchi = [
    [
      "#scheda=d37-b101",
      [
        [D, "37"],
        [B, "101"],
      ],
    ],
    [
      "#scheda=b0001-d0-d1073741823-b" + "1".repeat(30),
      [
        [B, "0001"],
        [D, "0"],
        [D, "1073741823"],
        [B, "1".repeat(30)],
      ],
    ],
  ];
  for (const [frammento, attesi] of vecchi) {
    const s = daIndirizzo(frammento);
    assert.deepEqual(s.file, [attesi.map(([verso, domanda]) => ({ verso, domanda }))], frammento);
    assert.deepEqual([s.titolo, s.punti, s.calcoli, s.data, s.chiave], ["", null, true, null, false], frammento);
  }
  for (const frammento of ["", "#", "#altro=1", "#schedario"]) {
    assert.equal(daIndirizzo(frammento), null, frammento);
  }
  const storti = [
    "#scheda=",
    "#scheda=d1073741824-b101",
    "#scheda=d01073741823",
    "#scheda=b" + "1".repeat(31),
    "#scheda=b102",
    "#scheda=x5",
    "#scheda=d5&fila-b=d6-d7",
    "#scheda=d5&fila-b=",
    "#scheda=d5&titolo=%E0",
    "#scheda=d5&punti=abc",
    "#scheda=d5&data=ieri",
    "#scheda=" + Array(101).fill("d1").join("-"),
  ];
  for (const frammento of storti) {
    assert.match(daIndirizzo(frammento).errore, /non contiene una scheda valida/, frammento);
  }
});
