// The working of a conversion as a school book writes it, built from the
// program's answer: for decimal to binary the successive divisions by 2,
// for binary to decimal the position and weight of each digit and the sum
// written out, and in both the check done the other way. The working is
// worked out again here and must reach the program's answer; where it does
// not, it says so, and the section carries data-concorda="no".
// It builds nothing but DOM.
//
//   procedimento({ verso, risposta, digitato, studente, ordine })
//     verso: "decimale-binario" (risposta is binary digits) or
//            "binario-decimale" (risposta is a decimal number);
//     digitato: what was typed, when known (a leading zero or sign kept);
//     studente: an answer to mark, its first wrong digit and the division
//               whose remainder that digit is;
//     ordine: the number of the block, put before the heading ("3. ").
//   rifiuto({ digitato, messaggio, perche, chiesto, titolo, ordine })
//     an input the program refused: what was typed (if known), its
//     message (a prompt asked again, if chiesto) and why.
//   numero(cifre, base)
//     a number with its base beside it, read aloud as it is written.
//
// What a screen reader says and what a copy gives are kept apart from what
// is shown: a power shows 2 and a raised 5, copies as 2^5 and is read
// «2 elevato alla 5»; a base shows ₁₀, copies as ₁₀ and is read «in base
// dieci». What is read is CSS generated content (class "letto"), which no
// selection takes; what is shown is hidden from screen readers.
import { crea } from "./dom.js";
import { CIFRE, MASSIMO } from "./programma.js";
const PEDICI = "₀₁₂₃₄₅₆₇₈₉";
const BASI = { 2: "due", 10: "dieci" };

const pedice = (base) => [...String(base)].map((c) => PEDICI[c]).join("");

// Shown to the eye, said to the ear: each hidden from the other.
function detto(mostrato, parole) {
  const vista = crea("span", null, mostrato);
  vista.setAttribute("aria-hidden", "true");
  const voce = crea("span", "letto");
  voce.dataset.letto = parole;
  return crea("span", "detto", [vista, voce]);
}

// Binary digits in groups of four from the right, set apart by the style
// alone, so that a copy gives the digits unbroken; a line may break
// between two groups, and the base stays with the last. The digit at
// `segno`, if any, is marked; at the very end, a missing one.
function gruppi(cifre, base, segno = -1) {
  const pezzi = [];
  for (let fine = cifre.length; fine > 0 || pezzi.length === 0; fine -= 4) {
    const inizio = Math.max(0, fine - 4);
    const figli =
      segno >= inizio && segno < fine
        ? [cifre.slice(inizio, segno), crea("mark", null, [cifre[segno]]), cifre.slice(segno + 1, fine)]
        : [cifre.slice(inizio, fine)];
    if (pezzi.length === 0) {
      if (segno === cifre.length) {
        figli.push(crea("mark", "manca", ["_"]));
      }
      figli.push(crea("span", "base", [pedice(base)]));
      pezzi.push(crea("span", "gruppo", figli));
    } else {
      pezzi.unshift(crea("span", "gruppo", figli), document.createElement("wbr"));
    }
  }
  return pezzi;
}

// A binary number is read digit by digit, as a teacher reads it out.
export function numero(cifre, base) {
  cifre = String(cifre);
  const parole = base === 2 ? [...cifre].join(" ") : cifre;
  const mostrato =
    base === 2 ? gruppi(cifre, base) : [crea("span", "gruppo", [cifre, crea("span", "base", [pedice(base)])])];
  return detto(mostrato, `${parole} in base ${BASI[base]}`);
}

// The space for an answer, as a worksheet leaves it: `………₂`.
export function spazio(base) {
  return detto([crea("span", "spazio", ["………"]), crea("span", "base", [pedice(base)])], `… in base ${BASI[base]}`);
}

function potenza(esponente, fattore) {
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

function paragrafo(classe, ...figli) {
  return crea("p", classe, figli);
}

// The value of what was typed at a decimal prompt, or null if it is not
// a plain number in the program's range.
function decimaleDigitato(digitato) {
  const m = /^\s*\+?(\d{1,10})\s*$/.exec(digitato ?? "");
  const n = m ? Number(m[1]) : NaN;
  return n <= MASSIMO ? n : null;
}

const senzaZeri = (testo) => testo.replace(/^0+(?=.)/, "");
// An answer as a student writes it: blanks between groups and leading
// zeros do not count.
export const pulita = (testo) => senzaZeri(String(testo).replace(/\s+/g, ""));

function tabella(didascalia, testata, righe) {
  const t = crea("table", null, [crea("caption", null, [didascalia])]);
  if (testata) {
    t.append(
      crea("thead", null, [
        crea(
          "tr",
          null,
          testata.map((x) => {
            const th = crea("th", null, [x]);
            th.scope = "col";
            return th;
          }),
        ),
      ]),
    );
  }
  t.append(crea("tbody", null, righe));
  return crea("div", "scorre", [t]);
}

function cella(nome, contenuto, classe) {
  return crea(nome, classe, [contenuto]);
}

// The polynomial form of binary digits: 1·2² + 0·2¹ + 1·2⁰ = 4 + 1 = 5.
function polinomiale(cifre) {
  const termini = [];
  const valori = [];
  let somma = 0;
  [...cifre].forEach((c, i) => {
    const esponente = cifre.length - 1 - i;
    if (i > 0) {
      termini.push(" + ");
    }
    termini.push(potenza(esponente, c));
    if (c === "1") {
      valori.push(String(2 ** esponente));
      somma += 2 ** esponente;
    }
  });
  const passi = valori.length > 1 ? [" = ", valori.join(" + ")] : [];
  return { somma, nodi: [...termini, ...passi, " = ", numero(somma, 10)] };
}

// The divisions by 2 of n, from the first: dividend, quotient, remainder.
function divisioni(n) {
  const righe = [];
  do {
    righe.push([n, Math.floor(n / 2), n % 2]);
    n = Math.floor(n / 2);
  } while (n > 0);
  return righe;
}

// Where a student's binary answer first parts from the right one: the
// index of its digit from the left, and the exponent of the digit it
// should be (-1 for a digit too many).
function primaSbagliata(studente, giusta) {
  let i = 0;
  while (i < studente.length && i < giusta.length && studente[i] === giusta[i]) {
    i++;
  }
  if (i === studente.length && i === giusta.length) {
    return null;
  }
  return { indice: i, esponente: i < giusta.length ? giusta.length - 1 - i : -1 };
}

function segnata(cifre, indice, base) {
  const parole = [...cifre].join(" ");
  return detto(
    gruppi(cifre, base, indice),
    `${parole} in base ${BASI[base]}, con la cifra in posizione ${indice + 1} da sinistra segnata`,
  );
}

function inBinario(risposta, digitato, studente) {
  const dato = decimaleDigitato(digitato);
  const partenza = dato !== null ? dato : parseInt(risposta, 2);
  const righe = divisioni(partenza);
  const resti = righe
    .map((r) => r[2])
    .reverse()
    .join("");
  const concorda = resti === risposta;
  const suo = studente !== undefined ? pulita(studente) : null;
  // What was typed as the program reads it: a sign + and leading zeros
  // do not count.
  const scritto = dato !== null ? digitato.trim() : null;
  const errore = suo !== null ? primaSbagliata(suo, risposta) : null;
  const corpo = righe.map(([n, q, r], k) => {
    const riga = crea("tr", k === errore?.esponente ? "errata" : null, [
      cella("td", String(n)),
      cella("td", String(q)),
      cella("td", k === errore?.esponente ? crea("mark", null, [String(r)]) : String(r)),
    ]);
    riga.dataset.esponente = String(k);
    return riga;
  });
  const sezione = crea("section", "procedimento", [
    crea("h3", null, ["Conversione di ", numero(scritto ?? partenza, 10), " in base due"]),
    paragrafo(
      null,
      "Metodo delle divisioni successive: si divide il numero per 2, poi ogni quoziente per 2, " +
        "finché il quoziente è 0, e si scrive ogni volta il resto.",
    ),
    tabella("Divisioni successive per 2", ["Dividendo", "Quoziente", "Resto"], corpo),
    paragrafo(
      null,
      "Si leggono i resti dal basso verso l'alto: si ottiene ",
      numero(resti, 2),
      concorda ? ", proprio la risposta del programma." : ", ma il programma ha risposto ",
      ...(concorda ? [] : [numero(risposta, 2), "."]),
    ),
    paragrafo("risultato", numero(partenza, 10), " = ", numero(risposta, 2)),
  ]);
  if (scritto !== null && scritto !== String(dato)) {
    const segno = scritto.startsWith("+");
    const zeri = /^\+?0\d/.test(scritto);
    sezione.append(
      paragrafo(
        null,
        segno && zeri
          ? "Il segno + e gli zeri iniziali non contano: "
          : segno
            ? "Il segno + non conta: "
            : "Gli zeri iniziali non contano: ",
        numero(scritto, 10),
        " = ",
        numero(partenza, 10),
        ".",
      ),
    );
  }
  const prova = polinomiale(risposta);
  sezione.append(
    paragrafo(
      "prova",
      crea("strong", null, ["Prova: "]),
      numero(risposta, 2),
      " = ",
      ...prova.nodi,
      prova.somma === partenza ? ", proprio il numero di partenza." : `, ma il numero di partenza è ${partenza}.`,
    ),
  );
  if (errore !== null) {
    sezione.insertBefore(correzioneBinaria(suo, errore, righe), sezione.children[1]);
  }
  sezione.dataset.concorda = concorda && prova.somma === partenza ? "si" : "no";
  return sezione;
}

function correzioneBinaria(data, errore, righe) {
  const p = paragrafo("correzione", "La tua risposta: ", segnata(data, errore.indice, 2), ". ");
  if (errore.esponente < 0) {
    p.append("La cifra segnata è di troppo: le divisioni danno meno cifre.");
  } else {
    const [n, , r] = righe[errore.esponente];
    p.append(
      errore.indice < data.length ? "La cifra segnata è sbagliata: " : "Qui manca una cifra: ",
      `è il resto della divisione di ${n} per 2 (la riga segnata nella tabella), cioè ${r}.`,
    );
  }
  return p;
}

function inDecimale(risposta, digitato, studente) {
  const scritto = new RegExp(`^[01]{1,${CIFRE}}$`).test(digitato ?? "") ? digitato : Number(risposta).toString(2);
  const cifre = senzaZeri(scritto);
  const posizioni = [...scritto].map((_, i) => scritto.length - 1 - i);
  const quarta = (k) => (k % 4 === 3 && k !== scritto.length - 1 ? "inizio-gruppo" : null);
  const riga = (titolo, celle) => {
    const th = crea("th", null, [titolo]);
    th.scope = "row";
    return crea("tr", null, [th, ...celle]);
  };
  const somma = polinomiale(scritto);
  const valore = Number(risposta);
  const concorda = somma.somma === valore;
  const sezione = crea("section", "procedimento", [
    crea("h3", null, ["Conversione di ", numero(scritto, 2), " in base dieci"]),
    tabella("Posizione e peso di ogni cifra", null, [
      riga(
        "Posizione",
        posizioni.map((k) => cella("td", String(k), quarta(k))),
      ),
      riga(
        "Peso",
        posizioni.map((k) => cella("td", potenza(k), quarta(k))),
      ),
      riga(
        "Cifra",
        [...scritto].map((c, i) => cella("td", c, quarta(posizioni[i]))),
      ),
    ]),
    paragrafo(null, "Forma polinomiale: ogni cifra si moltiplica per il suo peso, poi si sommano i prodotti."),
    paragrafo("polinomio", numero(scritto, 2), " = ", ...somma.nodi),
    paragrafo(
      null,
      "Si ottiene ",
      numero(somma.somma, 10),
      concorda ? ", proprio la risposta del programma." : ", ma il programma ha risposto ",
      ...(concorda ? [] : [numero(risposta, 10), "."]),
    ),
    paragrafo("risultato", numero(scritto, 2), " = ", numero(risposta, 10)),
  ]);
  if (cifre !== scritto) {
    sezione.append(
      paragrafo(null, "Gli zeri iniziali non contano: ", numero(scritto, 2), " = ", numero(cifre, 2), "."),
    );
  }
  // The check: the answer divided by 2 again and again gives the digits back.
  const righe = divisioni(valore);
  const resti = righe
    .map((r) => r[2])
    .reverse()
    .join("");
  const passi = righe.flatMap(([n, q, r], k) => [
    k > 0 ? "; " : "",
    detto([`${n} : 2 = ${q} resto ${r}`], `${n} diviso 2 fa ${q}, resto ${r}`),
  ]);
  sezione.append(
    paragrafo(
      "prova",
      crea("strong", null, ["Prova: "]),
      ...passi,
      ". I resti letti dal basso verso l'alto danno ",
      numero(resti, 2),
      resti === cifre
        ? cifre === scritto
          ? ", proprio il numero di partenza."
          : ", proprio il numero di partenza senza gli zeri iniziali."
        : ", che non è il numero di partenza.",
    ),
  );
  const suo = studente !== undefined ? pulita(studente) : null;
  if (suo !== null && suo !== risposta) {
    sezione.insertBefore(
      paragrafo("correzione", "La tua risposta: ", numero(suo, 10), ". Confrontala con il calcolo qui sotto."),
      sezione.children[1],
    );
  }
  sezione.dataset.concorda = concorda && resti === cifre ? "si" : "no";
  // A table of weights wider than half a printed page: class "largo".
  if (scritto.length > 16) {
    sezione.classList.add("largo");
  }
  return sezione;
}

// The block's number, put before its heading.
function intitola(sezione, ordine) {
  if (ordine !== undefined) {
    sezione.querySelector("h3").prepend(`${ordine}. `);
  }
  return sezione;
}

export function procedimento({ verso, risposta, digitato, studente, ordine }) {
  const sezione =
    verso === "decimale-binario" ? inBinario(risposta, digitato, studente) : inDecimale(risposta, digitato, studente);
  return intitola(sezione, ordine);
}

// An input the program did not convert has no working: what was typed,
// if known, the program's own words, and why.
export function rifiuto({ digitato, messaggio, perche, chiesto, titolo, ordine }) {
  const frase = paragrafo(null);
  if (digitato !== undefined) {
    frase.append("Hai scritto ", crea("code", null, [digitato]), ". ");
  }
  frase.append(
    chiesto ? "Il programma ha chiesto di nuovo «" : "Il programma ha risposto «",
    messaggio,
    "»",
    perche ? `: ${perche}.` : ".",
    " Non c'è quindi un calcolo da mostrare.",
  );
  const sezione = crea("section", "procedimento", [crea("h3", null, [titolo ?? "Numero rifiutato"]), frase]);
  sezione.dataset.concorda = "si";
  return intitola(sezione, ordine);
}
