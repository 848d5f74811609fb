// The working of a conversion as a school book writes it, built from the
// program's answer: for decimal to binary the successive divisions by 2,
// for binary to decimal the position and weight of each digit and the sum
// written out, and in both the check done the other way, by the divisions
// again for binary to decimal. The working is worked out again here and
// must reach the program's answer; where it does not, it says so, and the
// section carries data-concorda="no". It builds nothing but DOM.
//
//   procedimento({ verso, risposta, digitato, segno, metodo, ordine })
//     verso: "decimale-binario" (risposta is binary digits) or
//            "binario-decimale" (risposta is a decimal number);
//     digitato: what was typed, when known (a leading zero or sign kept);
//     segno: a power of two to mark: the division whose remainder is that
//            digit, or that weight in the table (a mark carries data-peso);
//     metodo: false leaves out the sentence on the method, said once above;
//     ordine: the number of the block, put before the heading ("3. ").
//   rifiuto({ digitato, messaggio, perche, chiesto, titolo, ordine })
//     an input the program refused: what was typed (if known), its
//     message (a prompt asked again, if chiesto) and why.
//   tabellaDivisioni(n, { segno, sola })  the divisions by 2 of n, one marked;
//                         sola: that one alone
//   tabellaPesi(cifre, segno)  the position and weight of each digit, one weight marked
//   METODO                the method of the divisions, in a sentence
//
import { italiano, senzaZeri } from "./notazione.js";
import { crea } from "./dom.js";
import { marca, numero, potenza } from "./cifre.js";
import { CIFRE, MASSIMO } from "./programma.js";
import { numero as numeroLetto, parola, dettoInvisibili, visibile } from "./lettura.js";
export const METODO =
  "Metodo delle divisioni successive: si divide il numero per 2, poi ogni quoziente per 2, " +
  "finché il quoziente non diventa 0, e si scrive ogni volta il resto.";

function paragrafo(classe, ...figli) {
  return crea("p", classe, figli);
}

// The number the program read of what was typed at a decimal prompt, as
// web/lettura.js reads it, or null if it is none in the program's range.
function decimaleDigitato(digitato) {
  const n = numeroLetto(digitato ?? "");
  return n.letto && n.valore >= 0 && n.valore <= MASSIMO ? n.valore : null;
}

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

// The table of the divisions, the one whose remainder is the digit of
// weight `segno` marked; `sola`, that division alone (the last one where
// there is none to mark).
export function tabellaDivisioni(n, { segno = null, sola = false } = {}) {
  const tutte = divisioni(n);
  const scelte = !sola
    ? tutte.map((r, k) => [r, k])
    : segno !== null && segno < tutte.length
      ? [[tutte[segno], segno]]
      : [[tutte.at(-1), tutte.length - 1]];
  const corpo = scelte.map(([[d, q, r], k]) => {
    const riga = crea("tr", null, [cella("td", String(d)), cella("td", String(q)), cella("td", String(r))]);
    if (k === segno) {
      riga.className = "errata";
      riga.setAttribute("aria-current", "true");
      riga.dataset.peso = String(k);
    }
    return riga;
  });
  const didascalia = !sola
    ? "Divisioni successive per 2"
    : segno !== null && segno < tutte.length
      ? crea("span", null, [`La ${segno + 1}ª divisione: il suo resto è la cifra di peso `, potenza(segno)])
      : "L'ultima divisione: il quoziente è 0, e le divisioni finiscono";
  return tabella(didascalia, ["Dividendo", "Quoziente", "Resto"], corpo);
}

export function tabellaPesi(scritto, segno = null) {
  const posizioni = [...scritto].map((_, i) => scritto.length - 1 - i);
  const quarta = (k) => (k % 4 === 3 && k !== scritto.length - 1 ? "inizio-gruppo" : null);
  const riga = (titolo, celle) => {
    const th = crea("th", null, [titolo]);
    th.scope = "row";
    return crea("tr", null, [th, ...celle]);
  };
  const peso = (k) => {
    const td = cella("td", k === segno ? marca(null, potenza(k), k) : potenza(k), quarta(k));
    if (k === segno) {
      td.classList.add("errata");
    }
    return td;
  };
  return tabella("Posizione e peso di ogni cifra", null, [
    riga(
      "Posizione",
      posizioni.map((k) => cella("td", String(k), quarta(k))),
    ),
    riga("Peso", posizioni.map(peso)),
    riga(
      "Cifra",
      [...scritto].map((c, i) => cella("td", c, quarta(posizioni[i]))),
    ),
  ]);
}

function inBinario(risposta, digitato, segno, metodo) {
  const dato = decimaleDigitato(digitato);
  const partenza = dato !== null ? dato : parseInt(risposta, 2);
  const resti = divisioni(partenza)
    .map((r) => r[2])
    .reverse()
    .join("");
  const concorda = resti === risposta;
  // What was typed as the program reads it: a sign + and leading zeros
  // do not count.
  const scritto = dato !== null ? numeroLetto(digitato).testo : null;
  const sezione = crea("section", "procedimento", [
    crea("h3", null, ["Conversione di ", numero(scritto ?? partenza, 10), " in base due"]),
    ...(metodo ? [paragrafo(null, METODO)] : []),
    tabellaDivisioni(partenza, { segno }),
    paragrafo(
      null,
      "Si leggono i resti dal basso verso l'alto: ",
      numero(resti, 2),
      ...(concorda ? ["."] : [", ma il programma ha risposto ", numero(risposta, 2), "."]),
    ),
    paragrafo("risultato", "Quindi ", numero(partenza, 10), " = ", numero(risposta, 2)),
  ]);
  if (scritto !== null && scritto !== String(dato)) {
    const piu = scritto.startsWith("+");
    const zeri = /^\+?0\d/.test(scritto);
    sezione.append(
      paragrafo(
        null,
        piu && zeri
          ? "Il segno + e gli zeri iniziali non contano: "
          : piu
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
      prova.somma === partenza
        ? ", proprio il numero di partenza."
        : `, ma il numero di partenza è ${italiano(partenza)}.`,
    ),
  );
  sezione.dataset.concorda = concorda && prova.somma === partenza ? "si" : "no";
  return sezione;
}

function inDecimale(risposta, digitato, segno) {
  const parolaLetta = parola(digitato ?? "").parola;
  const scritto = new RegExp(`^[01]{1,${CIFRE}}$`).test(parolaLetta) ? parolaLetta : Number(risposta).toString(2);
  const cifre = senzaZeri(scritto);
  const somma = polinomiale(scritto);
  const valore = Number(risposta);
  const concorda = somma.somma === valore;
  const sezione = crea("section", "procedimento", [
    crea("h3", null, ["Conversione di ", numero(scritto, 2), " in base dieci"]),
    tabellaPesi(scritto, segno),
    paragrafo(null, "Forma polinomiale: ogni cifra si moltiplica per il suo peso, poi si sommano i prodotti."),
    paragrafo("polinomio", numero(scritto, 2), " = ", ...somma.nodi),
    ...(concorda
      ? []
      : [
          paragrafo(
            null,
            "Si ottiene ",
            numero(somma.somma, 10),
            ", ma il programma ha risposto ",
            numero(risposta, 10),
            ".",
          ),
        ]),
    paragrafo("risultato", "Quindi ", numero(scritto, 2), " = ", numero(risposta, 10)),
  ]);
  if (cifre !== scritto) {
    sezione.append(
      paragrafo(null, "Gli zeri iniziali non contano: ", numero(scritto, 2), " = ", numero(cifre, 2), "."),
    );
  }
  // The check: the answer divided by 2 again and again gives the digits
  // back, written as the other direction writes them.
  const resti = divisioni(valore)
    .map((r) => r[2])
    .reverse()
    .join("");
  sezione.append(
    paragrafo(
      "prova",
      crea("strong", null, ["Prova: "]),
      "si divide ",
      numero(risposta, 10),
      " per 2 finché il quoziente non diventa 0; i resti letti dal basso verso l'alto danno ",
      numero(resti, 2),
      resti === cifre
        ? cifre === scritto
          ? ", proprio il numero di partenza."
          : ", proprio il numero di partenza senza gli zeri iniziali."
        : ", che non è il numero di partenza.",
    ),
    tabellaDivisioni(valore),
  );
  sezione.dataset.concorda = concorda && resti === cifre ? "si" : "no";
  // A table of weights wider than half a printed page: class "largo".
  if (scritto.length > 16) {
    sezione.classList.add("largo");
  }
  return sezione;
}

// What a line typed at `domanda` holds that cannot be seen, or looks like
// what it is not, said after `dopo` (web/lettura.js).
function invisibiliDetti(dopo, riga, domanda) {
  const detto = dettoInvisibili(riga, domanda);
  if (detto !== null) {
    dopo.after(paragrafo("invisibili", detto));
  }
}

// The block's number, put before its heading.
function intitola(sezione, ordine) {
  if (ordine !== undefined) {
    sezione.querySelector("h3").prepend(`${ordine}. `);
  }
  return sezione;
}

export function procedimento({ verso, risposta, digitato, segno = null, metodo = true, ordine }) {
  const sezione =
    verso === "decimale-binario" ? inBinario(risposta, digitato, segno, metodo) : inDecimale(risposta, digitato, segno);
  invisibiliDetti(sezione.querySelector("h3"), digitato, verso === "decimale-binario" ? "decimale" : "binario");
  return intitola(sezione, ordine);
}

// An input the program did not convert has no working: what was typed,
// if known, the program's own words, and why.
export function rifiuto({ digitato, messaggio, perche, chiesto, titolo, ordine }) {
  const frase = paragrafo(null);
  if (digitato !== undefined) {
    frase.append("Hai scritto ", crea("code", null, [visibile(digitato)]), ". ");
  }
  frase.append(
    chiesto ? "Il programma ha chiesto di nuovo il numero («" : "Il programma ha risposto «",
    messaggio,
    chiesto ? "»)" : "»",
    perche ? `, perché ${perche}.` : ".",
    " Non c'è quindi un calcolo da mostrare.",
  );
  const sezione = crea("section", "procedimento", [crea("h3", null, [titolo ?? "Numero rifiutato"]), frase]);
  invisibiliDetti(frase, digitato, chiesto ? "decimale" : "binario");
  sezione.dataset.concorda = "si";
  return intitola(sezione, ordine);
}
