// An exercise of the practice and of the worksheet ({ verso, domanda }):
// drawn at random, and written as the school writes it, 177₁₀ = ………₂.
import { BASE } from "./programma.js";
import { numero, spazio } from "./procedimento.js";

const caso = (quanti) => Math.floor(Math.random() * quanti);

// A number of about the size chosen: up to `bit` binary digits, and for
// the larger sizes not far fewer. A binary exercise is drawn digit by
// digit, a decimal one as a number: neither is converted here.
export function estrai(verso, bit) {
  if (verso === "entrambi") {
    verso = caso(2) === 0 ? "decimale-binario" : "binario-decimale";
  }
  if (verso === "decimale-binario") {
    const basso = bit === 4 ? 2 : 2 ** (bit - 4);
    return { verso, domanda: String(basso + caso(2 ** bit - basso)) };
  }
  const lunghezza = bit === 4 ? 2 + caso(3) : bit - 3 + caso(4);
  let domanda = "1";
  while (domanda.length < lunghezza) {
    domanda += String(caso(2));
  }
  return { verso, domanda };
}

export const scelto = (nome) => document.querySelector(`input[name="${nome}"]:checked`).value;

// An exercise as the school writes it: 177₁₀ = ………₂.
export function testoEsercizio(e, risposta) {
  const [da, a] = BASE[e.verso];
  return [numero(e.domanda, da), " = ", risposta === undefined ? spazio(a) : numero(risposta, a)];
}
