// A worksheet as data, before it is drawn: its exercises in one or two rows
// («Fila A», «Fila B»), its title, points, room to work and date, its code,
// and its address. Pure: no DOM, so that node tests it directly; the key is
// never worked out here, it is the program's own answer (web/modulo.js).
//
//   componi({ livello, verso, quanti, caso })  the exercises of a drawn sheet:
//     each drawn across the level's range (web/livelli.js), not twice where
//     the range has room; "entrambi" gives half of each direction, the
//     decimals first.
//   altraFila(esercizi, livello, caso)  a second row of the same shape: the
//     same directions in the same order, of the same size, other numbers.
//   gruppi(esercizi)  the exercises grouped by direction, in the order each
//     direction first comes, each with its first exercise's number.
//   livelloDi(esercizi)  the smallest level that holds every exercise.
//   cifreRisposta(livello, verso)  the digits of the longest answer of the
//     level in that direction: the length of the answer's line.
//   codice(esercizi)  four letters and digits that tie a key to its sheet.
//   indirizzo(scheda, { chiave })  the address (#scheda=…): the class's
//     without the key, the teacher's with chiave=si.
//   daIndirizzo(frammento)  null if the address holds no sheet; otherwise
//     the sheet, or { errore } when what it holds is not a sheet. An address
//     of the sheets before titles and rows (#scheda=d37-b101) still opens.
//
// A sheet: { file: [esercizi, esercizi?], titolo, punti, calcoli, data, chiave }
// with each exercise { verso: "decimale-binario" | "binario-decimale", domanda }.

import { LIVELLI, estrai } from "./livelli.js";
import { MASSIMO, CIFRE } from "./programma.js";
import { MASSIMO_ESERCIZI } from "./numeri.js";

const VERSI = ["decimale-binario", "binario-decimale"];
const chiaveDi = (e) => e.verso + e.domanda;

// Draws one exercise until it is new to `visti`, as long as the range
// leaves room; then it is taken as it comes.
function nuovo(livello, verso, visti, caso) {
  let e = estrai(livello, verso, caso);
  for (let volte = 0; volte < 200 && visti.has(chiaveDi(e)); volte++) {
    e = estrai(livello, verso, caso);
  }
  visti.add(chiaveDi(e));
  return e;
}

export function componi({ livello, verso, quanti, caso = Math.random }) {
  const versi =
    verso === "entrambi"
      ? Array.from({ length: quanti }, (_, i) => VERSI[i < Math.ceil(quanti / 2) ? 0 : 1])
      : Array(quanti).fill(verso);
  const visti = new Set();
  return versi.map((v) => nuovo(livello, v, visti, caso));
}

export function altraFila(esercizi, livello, caso = Math.random) {
  const visti = new Set(esercizi.map(chiaveDi));
  return esercizi.map((e) => nuovo(livello, e.verso, visti, caso));
}

export function gruppi(esercizi) {
  const per = new Map();
  esercizi.forEach((e) => {
    if (!per.has(e.verso)) {
      per.set(e.verso, []);
    }
    per.get(e.verso).push(e);
  });
  let primo = 1;
  return [...per].map(([verso, lista]) => {
    const gruppo = { verso, esercizi: lista, primo };
    primo += lista.length;
    return gruppo;
  });
}

// A decimal fits a level by its value, a binary word by its digits.
const entra = (e, livello) =>
  e.verso === "decimale-binario" ? Number(e.domanda) <= livello.massimo : e.domanda.length <= livello.bit;

export function livelloDi(esercizi) {
  return LIVELLI.find((l) => esercizi.every((e) => entra(e, l))) ?? LIVELLI[LIVELLI.length - 1];
}

export function cifreRisposta(livello, verso) {
  return verso === "decimale-binario" ? livello.bit : String(livello.massimo).length;
}

// FNV-1a over the row's exercises, written in letters and digits that are
// not mistaken for one another.
const SEGNI = "ACDEFHJKLMNPRTUVWXY34679";
export function codice(esercizi) {
  let h = 0x811c9dc5;
  for (const c of esercizi.map((e) => (e.verso === "decimale-binario" ? "d" : "b") + e.domanda).join("-")) {
    h = Math.imul(h ^ c.charCodeAt(0), 0x01000193) >>> 0;
  }
  let scritto = "";
  for (let i = 0; i < 4; i++) {
    scritto += SEGNI[h % SEGNI.length];
    h = Math.floor(h / SEGNI.length);
  }
  return scritto;
}

// Each exercise a letter for the base it is written in and its digits:
// d177-b10110001.
const fila = (esercizi) => esercizi.map((e) => (e.verso === "decimale-binario" ? "d" : "b") + e.domanda).join("-");

export function indirizzo(scheda, { chiave }) {
  const parti = [`scheda=${fila(scheda.file[0])}`];
  if (scheda.file[1]) {
    parti.push(`fila-b=${fila(scheda.file[1])}`);
  }
  if (scheda.titolo) {
    parti.push(`titolo=${encodeURIComponent(scheda.titolo)}`);
  }
  if (scheda.punti) {
    parti.push(`punti=${encodeURIComponent(scheda.punti)}`);
  }
  if (!scheda.calcoli) {
    parti.push("calcoli=no");
  }
  if (scheda.data) {
    parti.push(`data=${scheda.data}`);
  }
  if (chiave) {
    parti.push("chiave=si");
  }
  return "#" + parti.join("&");
}

const DECIMALE = new RegExp(`^d[0-9]{1,${String(MASSIMO).length}}$`);
const BINARIO = new RegExp(`^b[01]{1,${CIFRE}}$`);

function leggiFila(testo) {
  const esercizi = testo.split("-").map((voce) => {
    if (DECIMALE.test(voce) && Number(voce.slice(1)) <= MASSIMO) {
      return { verso: "decimale-binario", domanda: voce.slice(1) };
    }
    return BINARIO.test(voce) ? { verso: "binario-decimale", domanda: voce.slice(1) } : null;
  });
  return esercizi.length <= MASSIMO_ESERCIZI * 2.5 && !esercizi.includes(null) ? esercizi : null;
}

const decodifica = (testo) => {
  try {
    return decodeURIComponent(testo);
  } catch {
    return null;
  }
};

export function daIndirizzo(frammento) {
  if (!frammento.startsWith("#scheda=")) {
    return null;
  }
  const campi = new Map();
  for (const parte of frammento.slice(1).split("&")) {
    const uguale = parte.indexOf("=");
    campi.set(uguale < 0 ? parte : parte.slice(0, uguale), uguale < 0 ? "" : parte.slice(uguale + 1));
  }
  const a = leggiFila(campi.get("scheda"));
  const b = campi.has("fila-b") ? leggiFila(campi.get("fila-b")) : undefined;
  const titolo = decodifica(campi.get("titolo") ?? "");
  const punti = decodifica(campi.get("punti") ?? "");
  const data = campi.get("data") ?? "";
  const storta =
    a === null ||
    b === null ||
    (b && b.length !== a.length) ||
    titolo === null ||
    (punti !== "" && !/^[0-9]{1,3}(,[0-9]{1,2})?$/.test(punti)) ||
    (data !== "" && !/^[0-9]{4}-[0-9]{2}-[0-9]{2}$/.test(data));
  if (storta) {
    return { errore: "Il collegamento non contiene una scheda valida: preparane una nuova." };
  }
  return {
    file: b ? [a, b] : [a],
    titolo: titolo.trim(),
    punti: punti || null,
    calcoli: campi.get("calcoli") !== "no",
    data: data || null,
    chiave: campi.get("chiave") === "si",
  };
}
