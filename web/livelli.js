// The levels of the practice and the sizes of the worksheet, as ranges a
// first-year student climbs: each draws across its whole range, from 2 up
// (0 and 1 teach nothing), a decimal exercise as a number and a binary one
// digit by digit (every word of its bits equally likely), so that neither
// is converted here: the key is always the program's own answer.
//
//   LIVELLI            [{ nome, bit, massimo }], the easiest first
//   estrai(livello, verso, caso?)  { verso, domanda }; verso "entrambi"
//                      draws the direction too; caso() in [0, 1)

import { CIFRE, MASSIMO } from "./programma.js";
import { italiano } from "./notazione.js";

// A level of `bit` binary digits, up to the largest number they write; the
// last is the program's whole range.
function livello(bit, nome = null) {
  const massimo = 2 ** bit - 1;
  return { nome: nome ?? `fino a ${massimo}`, bit, massimo };
}

export const LIVELLI = [
  livello(4),
  livello(8),
  livello(10),
  livello(16),
  livello(CIFRE, `sfida: ${CIFRE} bit, fino a ${italiano(MASSIMO)}`),
];

const MINIMO = 2;

export function estrai(livello, verso, caso = Math.random) {
  const intero = (quanti) => Math.floor(caso() * quanti);
  if (verso === "entrambi") {
    verso = intero(2) === 0 ? "decimale-binario" : "binario-decimale";
  }
  if (verso === "decimale-binario") {
    return { verso, domanda: String(MINIMO + intero(livello.massimo - MINIMO + 1)) };
  }
  // bit digits at random, their leading zeros dropped; a word of 0 or 1
  // alone drawn again.
  for (;;) {
    let parola = "";
    for (let i = 0; i < livello.bit; i++) {
      parola += String(intero(2));
    }
    parola = parola.replace(/^0+/, "");
    if (parola.length >= 2) {
      return { verso, domanda: parola };
    }
  }
}
