// A number as the page shows it, with its base beside it, and a power of
// two, for the working (web/procedimento.js), the practice and the
// worksheet alike. It builds nothing but DOM.
//
//   numero(cifre, base)   a number with its base beside it, read aloud as written
//   segnata(cifre, peso)  a student's binary answer, its digit of that
//                         weight marked, or the place where it is missing
//   spazioRisposta(base)  the space for an answer, with its base
//   potenza(esponente, fattore)  2 raised to esponente, times fattore if given
//   marca(classe, testo, peso)   a mark on what is of that weight
//   GRUPPO                the binary digits in a group: 4
//
// What a screen reader says and what a copy gives are kept apart from what
// is shown: a power shows 2 and a raised 5, copies as 2^5 and is read
// «2 elevato alla 5»; a base shows ₁₀, is read «in base dieci» and is not
// copied, so that a number copied pastes into the program as it is. What
// is read and the base are CSS generated content, which no selection
// takes; what is shown is hidden from screen readers. The groups of a
// number are inline elements set apart by the style, no space between.
import { NOME_BASE, pedice } from "./notazione.js";
import { crea } from "./dom.js";

// Binary digits are shown in groups of four from the right; the worksheet
// leaves room for the gaps between them.
export const GRUPPO = 4;

function baseDi(base) {
  const b = crea("span", "base");
  b.dataset.base = pedice(base);
  return b;
}

// Shown to the eye, said to the ear: each hidden from the other.
function detto(mostrato, parole) {
  const vista = crea("span", null, mostrato);
  vista.setAttribute("aria-hidden", "true");
  const voce = crea("span", "letto");
  voce.dataset.letto = parole;
  return crea("span", "detto", [vista, voce]);
}

export function marca(classe, testo, peso) {
  const m = crea("mark", classe, [testo]);
  m.dataset.peso = String(peso);
  return m;
}

// Digits in groups from the right (four in base two, three in base ten
// past four digits), set apart by the style alone; a binary number may
// break between two groups, and the base stays with the last. The digit of
// weight `segno`, if any, is marked; past the first digit, a missing one.
function gruppi(cifre, base, segno = -1) {
  const passo = base === 2 ? GRUPPO : cifre.length > 4 && /^\d+$/.test(cifre) ? 3 : cifre.length || 1;
  const indice = cifre.length - 1 - segno;
  const pezzi = [];
  for (let fine = cifre.length; fine > 0 || pezzi.length === 0; fine -= passo) {
    const inizio = Math.max(0, fine - passo);
    const figli =
      segno >= 0 && indice >= inizio && indice < fine
        ? [cifre.slice(inizio, indice), marca(null, cifre[indice], segno), cifre.slice(indice + 1, fine)]
        : [cifre.slice(inizio, fine)];
    if (inizio === 0 && segno >= cifre.length) {
      figli.unshift(marca("manca", "_", segno));
    }
    if (pezzi.length === 0) {
      figli.push(baseDi(base));
      pezzi.push(crea("span", "gruppo", figli));
    } else {
      // Binary digits may break between groups; a decimal number, of ten
      // digits at most, is never split.
      pezzi.unshift(crea("span", "gruppo", figli), ...(base === 2 ? [document.createElement("wbr")] : []));
    }
  }
  return pezzi;
}

// A binary number is read digit by digit, as a teacher reads it out.
export function numero(cifre, base) {
  cifre = String(cifre);
  const parole = base === 2 ? [...cifre].join(" ") : cifre;
  return detto(gruppi(cifre, base), `${parole} in base ${NOME_BASE[base]}`);
}

// The space for an answer, as a worksheet leaves it: `………₂`.
export function spazioRisposta(base) {
  return detto([crea("span", "spazio", ["………"]), baseDi(base)], `… in base ${NOME_BASE[base]}`);
}

export function segnata(cifre, peso) {
  const dove = peso >= cifre.length ? "manca la cifra" : "segnata la cifra";
  return detto(gruppi(cifre, 2, peso), `${[...cifre].join(" ")} in base due; ${dove} di peso 2 elevato alla ${peso}`);
}

export function potenza(esponente, fattore) {
  const mostrato = [];
  if (fattore !== undefined) {
    mostrato.push(`${fattore}·`);
  }
  mostrato.push("2", crea("span", "copia", ["^"]), crea("sup", null, [String(esponente)]));
  const parole = `2 elevato alla ${esponente}`;
  const termine = detto(mostrato, fattore !== undefined ? `${fattore} per ${parole}` : parole);
  termine.classList.add("termine");
  return termine;
}
