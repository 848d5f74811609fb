// "Come si fa": the working of the program's last answers, beside the
// transcript. The terminal (web/terminale.js) hands over each write of the
// program's output as it comes, with the one typed line it answers where
// there is one; here each write is looked at once, with the end of the line
// before it, for the lines that give a result or refuse a word and for the
// prompt asked again. Only the last CALCOLI answers are kept, each with its
// number in the transcript's order, and they are drawn, by the working's
// one renderer (web/procedimento.js), only while the panel is open, at most
// once a frame.
//
//   const c = come({ pannello, calcoli, nessuno })  the panel's elements
//   c.osserva(testo, scritto)  a write, and the word typed or null
//   c.nuovaEsecuzione()        a new run: no line is half read
//   c.aperti()                 how many blocks an open panel shows
import { italiano } from "./notazione.js";
import { CIFRE, MASSIMO, DOMANDA_DECIMALE, RISPOSTA, risposta } from "./programma.js";
import { crea } from "./dom.js";
import { METODO, procedimento, rifiuto } from "./procedimento.js";

// How many conversions "Come si fa" keeps.
const CALCOLI = 10;

// Each answer kept, drawn by the working's one renderer
// (web/procedimento.js), numbered as the answers come in the transcript and
// naming what was typed where it is known.
const VERSO = { binario: "decimale-binario", decimale: "binario-decimale" };
// Said to the student who typed it; of a file, of what the program read.
const chi = (u) => (u.scritto !== undefined ? "quello che hai scritto" : "quello che ha letto");
const PERCHE = {
  lungo: (u) => `${chi(u)} ha più di ${CIFRE} caratteri`,
  cifre: (u) => `${chi(u)} contiene caratteri diversi da 0 e 1`,
  domanda: (u) => `${chi(u)} non è un numero intero da 0 a ${italiano(MASSIMO)}`,
};
const TITOLO = {
  lungo: "Numero binario rifiutato",
  cifre: "Numero binario rifiutato",
  domanda: "Numero decimale rifiutato",
};

function calcolo(u) {
  if (VERSO[u.tipo] !== undefined) {
    return procedimento({
      verso: VERSO[u.tipo],
      risposta: u.risposta,
      digitato: u.scritto,
      metodo: false,
      ordine: u.numero,
    });
  }
  return rifiuto({
    digitato: u.scritto,
    messaggio: u.messaggio,
    perche: PERCHE[u.tipo](u),
    chiesto: u.tipo === "domanda",
    titolo: TITOLO[u.tipo],
    ordine: u.numero,
  });
}

export function come({ pannello, calcoli, nessuno }) {
  // What the program's answers were: each line of its output that gives a
  // result or refuses a word, and each time it asks again for a decimal
  // number, the one given being no number from 0 to the largest. The prompt
  // asked again counts where that second prompt ends, in the write that
  // completes it.
  let contate = 0;
  const ultimi = [];
  let avanzo = "";
  let disegnare = false;

  // Each write is looked at once, with the end of the line before it, so
  // that any amount of output costs no more than its length, and only the
  // last CALCOLI answers are kept. Where a typed run read one line for the
  // one answer of a write, the answer names what was typed.
  function osserva(testo, scritto) {
    const tutto = "\n" + avanzo + testo;
    const nuovo = tutto.length - testo.length;
    avanzo = tutto.slice(tutto.lastIndexOf("\n") + 1).slice(-200);
    let tutte = 0;
    RISPOSTA.lastIndex = 0;
    for (let m = RISPOSTA.exec(tutto); m !== null; m = RISPOSTA.exec(tutto)) {
      if (m[0] === DOMANDA_DECIMALE && m.index + 2 * DOMANDA_DECIMALE.length <= nuovo) {
        continue;
      }
      tutte++;
      const trovato = risposta(m);
      trovato.numero = contate + tutte;
      ultimi.push(trovato);
      if (ultimi.length > CALCOLI) {
        ultimi.shift();
      }
    }
    if (tutte === 0) {
      return;
    }
    if (tutte === 1 && scritto !== null) {
      ultimi[ultimi.length - 1].scritto = scritto;
    }
    contate += tutte;
    if (pannello.open && !disegnare) {
      disegnare = true;
      requestAnimationFrame(disegna);
    }
  }

  // The newest first and open, the older folded under their headings, so
  // that the last conversion is the first thing seen; the method of the
  // divisions said once, above them, where one is shown. A heading of a
  // folded block is a button that opens it; printed, every block is open
  // (the style's).
  function disegna() {
    disegnare = false;
    if (ultimi.length === 0) {
      calcoli.replaceChildren(nessuno);
      return;
    }
    const blocchi = ultimi.map(calcolo).reverse();
    for (const b of blocchi.slice(1)) {
      const titolo = b.querySelector("h3");
      const corpo = crea(
        "div",
        "corpo",
        [...b.childNodes].filter((n) => n !== titolo),
      );
      corpo.hidden = true;
      const apri = crea("button", null, [...titolo.childNodes]);
      apri.type = "button";
      apri.setAttribute("aria-expanded", "false");
      apri.addEventListener("click", () => {
        corpo.hidden = !corpo.hidden;
        apri.setAttribute("aria-expanded", String(!corpo.hidden));
      });
      titolo.append(apri);
      b.append(corpo);
      b.classList.add("piegato");
    }
    const metodo = ultimi.some((u) => u.tipo === "binario") ? [crea("p", "metodo", [METODO])] : [];
    calcoli.replaceChildren(...metodo, ...blocchi);
  }

  pannello.addEventListener("toggle", () => {
    if (pannello.open) {
      disegna();
    }
  });

  return {
    osserva,
    nuovaEsecuzione() {
      avanzo = "";
    },
    aperti: () => (pannello.open ? ultimi.length : 0),
  };
}
