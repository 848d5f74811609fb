// The levels of the practice and the sizes of the worksheet, as ranges a
// first-year student climbs: each draws across its whole range, from 2 up
// (0 and 1 teach nothing), a decimal exercise as a number and a binary one
// digit by digit (every word of its bits equally likely), so that neither
// is converted here: the key is always the program's own answer.
//
//   LIVELLI            [{ nome, bit, massimo }], the easiest first
//   estrai(livello, verso, caso?)  { verso, domanda }; verso "entrambi"
//                      draws the direction too; caso() in [0, 1)

export const LIVELLI = [
  { nome: "fino a 15", bit: 4, massimo: 15 },
  { nome: "fino a 255", bit: 8, massimo: 255 },
  { nome: "fino a 1.023", bit: 10, massimo: 1023 },
  { nome: "fino a 65.535", bit: 16, massimo: 65535 },
  { nome: "sfida: 30 bit, fino a 1.073.741.823", bit: 30, massimo: 1073741823 },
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
