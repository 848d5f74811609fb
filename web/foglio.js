// A worksheet drawn as the school hands it out: for each row («Fila A»,
// «Fila B») its head (the title, the row and its code, the student's name,
// the score), its exercises grouped by direction under their instruction,
// each with its answer's line and, if asked, room below for the working;
// and the key of each row on a page of its own, headed with the title, the
// row, the date and the code. Builds DOM only: what a sheet holds is
// web/traccia.js's, its answers the program's (web/modulo.js).
//
//   fogli(scheda)            the rows, one <section class="foglio"> each
//   chiavi(scheda, risposte) the keys, one <section class="foglio-chiave"> a row;
//                            risposte: for each row, the program's answers in order
import { crea } from "./dom.js";
import { BASE } from "./programma.js";
import { GRUPPO, numero, spazioRisposta } from "./cifre.js";
import { giornoDetto } from "./calendario.js";
import { codice, cifreRisposta, gruppi, livelloDi } from "./traccia.js";
import { totale } from "./numeri.js";

const CONSEGNA = {
  "decimale-binario": "Converti in base due questi numeri decimali.",
  "binario-decimale": "Converti in base dieci questi numeri binari.",
};
const FILE = ["A", "B"];
const LINEA = "____________";

const punti = (p) => (p === "1" ? "1 punto" : `${p} punti`);

// Where binary digits of more than one group are printed, their gaps are
// said to be for reading only.
const NOTA_GRUPPI =
  "Gli spazi tra i gruppi di quattro cifre servono solo a leggere meglio: non fanno parte del numero.";
const raggruppati = (cifre) => cifre.length > GRUPPO;

// The room for the working, in millimetres, by the size of the sheet: a
// division's line for each binary digit of the largest answer, or the
// terms of a sum a few to a line.
const calcoliMm = (livello, verso) => (verso === "decimale-binario" ? 4 + 1.25 * livello.bit : 6 + 0.5 * livello.bit);

function esercizio(e, livello, scheda) {
  const [da, a] = BASE[e.verso];
  const riga = spazioRisposta(a);
  const linea = riga.querySelector(".spazio");
  linea.className = "linea-risposta";
  linea.replaceChildren();
  linea.style.setProperty("--cifre", String(cifreRisposta(livello, e.verso)));
  linea.style.setProperty("--gruppi", String(a === 2 ? Math.ceil(livello.bit / GRUPPO) - 1 : 0));
  const testo = crea("p", "testo-esercizio", [numero(e.domanda, da), " = ", riga]);
  if (scheda.punti) {
    testo.append(" ", crea("span", "punti", [`(${punti(scheda.punti)})`]));
  }
  const li = crea("li", null, [testo]);
  li.dataset.domanda = e.domanda;
  li.dataset.verso = e.verso;
  if (scheda.calcoli) {
    const spazioCalcoli = crea("div", "calcoli");
    spazioCalcoli.setAttribute("aria-hidden", "true");
    spazioCalcoli.style.setProperty("--mm", String(calcoliMm(livello, e.verso)));
    li.append(spazioCalcoli);
  }
  return li;
}

// The exercises (or their answers) under their instructions, numbered on.
function elenco(esercizi, voce) {
  const pezzi = [];
  for (const g of gruppi(esercizi)) {
    const ol = crea("ol", "esercizi", g.esercizi.map(voce));
    ol.start = g.primo;
    const sezione = crea("section", "gruppo-scheda", [crea("p", "consegna", [CONSEGNA[g.verso]]), ol]);
    sezione.dataset.verso = g.verso;
    pezzi.push(sezione);
  }
  return pezzi;
}

// A sheet's title, the section's own name where the teacher gave none.
const titolo = (scheda) => scheda.titolo || "Scheda di esercizi";

const nomeFila = (scheda, i) => (scheda.file.length > 1 ? `Fila ${FILE[i]}` : null);

export function fogli(scheda) {
  const livello = livelloDi(scheda.file.flat());
  return scheda.file.map((esercizi, i) => {
    const segno = [nomeFila(scheda, i), `codice ${codice(esercizi)}`].filter(Boolean).join(" · ");
    const testa = crea("header", "testa-foglio", [
      crea("p", "segno-foglio", [segno]),
      crea("p", "titolo-foglio", [titolo(scheda)]),
      crea("p", "nome-foglio", [`Nome e cognome: ${LINEA}${LINEA} Classe: ______ Data: ${LINEA}`]),
    ]);
    if (scheda.punti) {
      testa.append(crea("p", "punteggio", [`Punteggio: ________ su ${totale(scheda.punti, esercizi.length)}`]));
    }
    const foglio = crea("section", "foglio", [testa, ...elenco(esercizi, (e) => esercizio(e, livello, scheda))]);
    if (esercizi.some((e) => e.verso === "binario-decimale" && raggruppati(e.domanda))) {
      foglio.append(crea("p", "nota-gruppi", [NOTA_GRUPPI]));
    }
    foglio.dataset.fila = FILE[i];
    foglio.dataset.codice = codice(esercizi);
    foglio.setAttribute("aria-label", [titolo(scheda), nomeFila(scheda, i)].filter(Boolean).join(", "));
    return foglio;
  });
}

export function chiavi(scheda, risposte) {
  return scheda.file.map((esercizi, i) => {
    const date = new Map(esercizi.map((e, j) => [e, risposte[i][j]]));
    const voce = (e) => {
      const [da, a] = BASE[e.verso];
      const li = crea("li", null, [numero(e.domanda, da), " = ", numero(date.get(e), a)]);
      li.dataset.risposta = date.get(e);
      return li;
    };
    const testa = [
      `Soluzioni: ${titolo(scheda)}`,
      nomeFila(scheda, i),
      scheda.data ? giornoDetto(scheda.data) : null,
      `codice ${codice(esercizi)}`,
    ];
    const sezione = crea("section", "foglio-chiave", [
      crea("p", "titolo-chiave", [testa.filter(Boolean).join(" · ")]),
      ...elenco(esercizi, voce),
    ]);
    if (esercizi.some((e) => e.verso === "decimale-binario" && raggruppati(date.get(e)))) {
      sezione.append(crea("p", "nota-gruppi", [NOTA_GRUPPI]));
    }
    sezione.dataset.fila = FILE[i];
    sezione.dataset.codice = codice(esercizi);
    return sezione;
  });
}
