// What a teacher types for a worksheet, read as the program would take it:
// «I tuoi numeri», the number of exercises and the points of each. Pure:
// no DOM, so that node tests it directly.
//
//   leggiNumeri(testo)  { esercizi: [{ verso, domanda }], rifiuti: [{ voce, perche }] }
//     numbers separated by commas, semicolons, blanks or lines; a binary word
//     marked by a b at its end (101b). A decimal is written as the program
//     reads it (+5 is 5, 007 is 7); one the program refuses is refused here.
//   leggiQuanti(testo)  { quanti } or { errore }
//   leggiPunti(testo)   { punti } (null when none) or { errore }
//   totale(punti, quanti)  the points of a sheet, as they are written ("7,5")

import { MASSIMO, CIFRE } from "./programma.js";
import { italiano } from "./notazione.js";

export const MASSIMO_ESERCIZI = 40;

const MASSIMO_SCRITTO = italiano(MASSIMO);

// Why a word is not a number the program converts, or null if it is one.
function perche(voce) {
  const binaria = /^(.*)[bB]$/.exec(voce);
  if (binaria) {
    const cifre = binaria[1];
    if (cifre === "") {
      return "manca il numero prima della b";
    }
    if (!/^[01]+$/.test(cifre)) {
      return "un numero binario (con la b in fondo) può contenere solo le cifre 0 e 1";
    }
    if (cifre.length > CIFRE) {
      return `ha ${cifre.length} cifre: il programma converte numeri binari di al massimo ${CIFRE} cifre`;
    }
    return null;
  }
  if (!/^[+-]?[0-9]+$/.test(voce)) {
    return /^[+-]?[0-9]+[.,'][0-9]/.test(voce)
      ? "scrivi un numero intero, senza punti né virgole tra le cifre"
      : "non è un numero: scrivi solo cifre, e per un numero binario una b in fondo (come 101b)";
  }
  const valore = BigInt(voce);
  if (valore < 0n) {
    return `è negativo: il programma converte i numeri da 0 a ${MASSIMO_SCRITTO}`;
  }
  if (valore > BigInt(MASSIMO)) {
    return `è più grande di ${MASSIMO_SCRITTO}, il numero più grande che il programma converte`;
  }
  return null;
}

export function leggiNumeri(testo) {
  const esercizi = [];
  const rifiuti = [];
  for (const voce of testo.split(/[\s,;]+/).filter((v) => v !== "")) {
    const motivo = perche(voce);
    if (motivo !== null) {
      rifiuti.push({ voce, perche: motivo });
    } else if (/[bB]$/.test(voce)) {
      esercizi.push({ verso: "binario-decimale", domanda: voce.slice(0, -1) });
    } else {
      esercizi.push({ verso: "decimale-binario", domanda: String(BigInt(voce)) });
    }
  }
  return { esercizi, rifiuti };
}

export function leggiQuanti(testo) {
  const scritto = testo.trim();
  if (scritto === "") {
    return { errore: `Scrivi quanti esercizi vuoi nella scheda, da 1 a ${MASSIMO_ESERCIZI}.` };
  }
  if (!/^[0-9]+$/.test(scritto)) {
    return { errore: `Il numero di esercizi si scrive in cifre, da 1 a ${MASSIMO_ESERCIZI}: «${scritto}» non va.` };
  }
  const quanti = Number(scritto);
  if (quanti < 1 || quanti > MASSIMO_ESERCIZI) {
    return {
      errore: `Il numero di esercizi va da 1 a ${MASSIMO_ESERCIZI}: ${quanti} è troppo ${quanti < 1 ? "piccolo" : "grande"}.`,
    };
  }
  return { quanti };
}

// Points as a school writes them: 2, 1,5 or 0,25; hundredths at most.
export function leggiPunti(testo) {
  const scritto = testo.trim();
  if (scritto === "") {
    return { punti: null };
  }
  const m = /^([0-9]{1,3})(?:[.,]([0-9]{1,2}))?$/.exec(scritto);
  const centesimi = m ? Number(m[1]) * 100 + Number((m[2] ?? "").padEnd(2, "0")) : 0;
  if (!m || centesimi === 0 || centesimi > 10000) {
    return { errore: `I punti di ogni esercizio sono un numero da 0,01 a 100, come 2 o 0,5: «${scritto}» non va.` };
  }
  return { punti: scritti(centesimi) };
}

function scritti(centesimi) {
  const interi = Math.floor(centesimi / 100);
  const resto = centesimi % 100;
  return resto === 0 ? String(interi) : `${interi},${String(resto).padStart(2, "0").replace(/0$/, "")}`;
}

const centesimiDi = (punti) => {
  const [interi, decimi = ""] = punti.split(",");
  return Number(interi) * 100 + Number(decimi.padEnd(2, "0"));
};

export function totale(punti, quanti) {
  return scritti(centesimiDi(punti) * quanti);
}
