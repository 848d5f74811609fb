// What a run's input gives the program (web/ingresso.js): a typed piece at
// most a line a read, wherever the line ends fall against the reads' sizes;
// a file's piece as much as asked; the end of the input, a failed read, and
// the room a file's reading waits for.
import { test } from "node:test";
import assert from "node:assert/strict";
import { ingresso } from "../../web/ingresso.js";

const byte = (testo) => new TextEncoder().encode(testo);
const testo = (b) => new TextDecoder().decode(b);

// Every read of `quanti` bytes until the input is empty, as strings.
function letture(dati, quanti) {
  const lette = [];
  while (dati.presente()) {
    lette.push(testo(dati.prendi(quanti)));
  }
  return lette;
}

test("a typed piece is read a line at a time, a file's as asked", () => {
  const casi = [
    // pieces [text, typed], read size, reads, lines told
    [[["1\n255\n", true]], 100, ["1\n", "255\n"], ["1\n", "255\n"]],
    [[["1\n255\n", true]], 2, ["1\n", "25", "5\n"], ["1\n", "25", "5\n"]],
    [[["1\n255\n", true]], 1, ["1", "\n", "2", "5", "5", "\n"], ["1", "\n", "2", "5", "5", "\n"]],
    [
      [
        ["12", true],
        ["3\n4", true],
      ],
      10,
      ["12", "3\n", "4"],
      ["12", "3\n", "4"],
    ],
    [[["1\n255\n", false]], 100, ["1\n255\n"], []],
    [[["1\n255\n", false]], 3, ["1\n2", "55\n"], []],
    [
      [
        ["5", true],
        ["", true],
      ],
      10,
      ["5", ""],
      ["5", ""],
    ],
    // A long line, its end far past the read's size, then more lines.
    [[["7".repeat(9) + "\n5\n", true]], 4, ["7777", "7777", "7\n", "5\n"], ["7777", "7777", "7\n", "5\n"]],
  ];
  for (const [pezzi, quanti, attese, righe] of casi) {
    const dette = [];
    const dati = ingresso({ suRiga: (b) => dette.push(testo(b)) });
    for (const [t, digitato] of pezzi) {
      dati.consegna(byte(t), digitato);
    }
    const riga = `${JSON.stringify(pezzi)} by ${quanti}`;
    assert.deepEqual(letture(dati, quanti), attese, riga);
    assert.deepEqual(dette, righe, riga);
    const tutti = pezzi.reduce((n, [t]) => n + byte(t).length, 0);
    assert.equal(dati.presi(), tutti, riga);
    assert.equal(dati.dati(), tutti, riga);
  }
});

test("a read waits for the next piece, and a failed one fails", () => {
  const dati = ingresso({ suRiga: () => {} });
  let svegliato = 0;
  dati.aspetta(() => svegliato++);
  dati.consegna(byte("1\n"), true);
  assert.equal(svegliato, 1);
  dati.consegna(byte("2\n"), true);
  assert.equal(svegliato, 1);
  dati.guasta({ wasiErrno: 29 });
  assert.deepEqual([testo(dati.prendi(10)), testo(dati.prendi(10))], ["1\n", "2\n"]);
  assert.equal(dati.presente(), true);
  assert.throws(
    () => dati.prendi(10),
    (e) => e.wasiErrno === 29,
  );
});

test("a file's reading waits for room once more than 4 MB wait", () => {
  const dati = ingresso({ suRiga: () => {} });
  let ripreso = 0;
  const mega = new Uint8Array(1 << 20);
  for (let i = 0; i < 4; i++) {
    dati.consegna(mega, false);
    assert.equal(
      dati.piena(() => ripreso++),
      false,
    );
  }
  dati.consegna(new Uint8Array(1), false);
  assert.equal(
    dati.piena(() => ripreso++),
    true,
  );
  dati.prendi(1 << 20);
  dati.prendi(1 << 20);
  assert.equal(ripreso, 0, "resumed with more than half still waiting");
  dati.prendi(1);
  assert.equal(ripreso, 0, "resumed with half still waiting");
  dati.prendi(1);
  assert.equal(ripreso, 1);
  dati.prendi(1 << 20);
  assert.equal(ripreso, 1);
});
