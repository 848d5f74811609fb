// "Come si fa": the working of the program's last answers, beside the
// transcript. The terminal (web/terminale.js) hands over each write of the
// program's output as it comes, with the one typed line it answers where
// there is one; here each write is looked at once, with the end of the line
// before it, for the lines that give a result or refuse a word and for the
// prompt asked again. Only the last CALCOLI answers are kept, each with its
// number in the transcript's order, and they are drawn, by the working's
// one renderer (web/procedimento.js), only while the panel is open, at most
// once a frame. The page inlines this file after web/procedimento.js.
//
//   TravasioCome.osserva(testo, scritto)  a write, and the word typed or null
//   TravasioCome.nuovaEsecuzione()        a new run: no line is half read
//   TravasioCome.aperti()                 how many blocks an open panel shows
"use strict";

(function () {
  // How many conversions "Come si fa" keeps.
  const CALCOLI = 10;
  const elemento = (id) => document.getElementById(id);
  const calcoli = elemento("calcoli");
  const come = elemento("come");
  const nessuno = elemento("nessuno");

  // What the program's answers were, for "Come si fa": each line of its
  // output that gives a result or refuses a word, and each time it asks
  // again for a decimal number, the one given being no number from 0 to
  // 1073741823. The prompt asked again counts where that second prompt
  // ends, in the write that completes it.
  const DOMANDA = "Numero decimale da convertire: ";
  const RISPOSTE =
    /\n\*\* (?:Il numero binario e': ([01]+)|Il numero decimale e': ([0-9]+)|(Errore: non puoi convertire numeri binari piu' lunghi di 30 bit)|(Errore: il numero binario puo' contenere solo le cifre 0 e 1)) \*\*(?=\n)|Numero decimale da convertire: (?=Numero decimale da convertire: )/g;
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
    RISPOSTE.lastIndex = 0;
    for (let m = RISPOSTE.exec(tutto); m !== null; m = RISPOSTE.exec(tutto)) {
      if (m[0] === DOMANDA && m.index + 2 * DOMANDA.length <= nuovo) {
        continue;
      }
      tutte++;
      const trovato =
        m[1] !== undefined ? { tipo: "binario", risposta: m[1] }
          : m[2] !== undefined ? { tipo: "decimale", risposta: m[2] }
            : m[3] !== undefined ? { tipo: "lungo", messaggio: m[3] }
              : m[4] !== undefined ? { tipo: "cifre", messaggio: m[4] }
                : { tipo: "domanda", messaggio: DOMANDA.trim() };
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
    if (come.open && !disegnare) {
      disegnare = true;
      requestAnimationFrame(disegna);
    }
  }

  // Each answer kept, drawn by the working's one renderer
  // (web/procedimento.js), numbered as the answers come in the transcript,
  // oldest first, and naming what was typed where it is known.
  const VERSO = { binario: "decimale-binario", decimale: "binario-decimale" };
  const PERCHE = {
    lungo: () => "la parola ha più di 30 caratteri",
    cifre: () => "la parola contiene caratteri diversi da 0 e 1",
    domanda: (u) => `${u.scritto !== undefined ? "non" : "quello che ha letto non"} è un numero intero da 0 a 1073741823`,
  };
  const TITOLO = { lungo: "Numero binario rifiutato", cifre: "Numero binario rifiutato", domanda: "Numero decimale rifiutato" };

  function calcolo(u) {
    if (VERSO[u.tipo] !== undefined) {
      return TravasioProcedimento.procedimento({ verso: VERSO[u.tipo], risposta: u.risposta, digitato: u.scritto, ordine: u.numero });
    }
    return TravasioProcedimento.rifiuto({
      digitato: u.scritto,
      messaggio: u.messaggio,
      perche: PERCHE[u.tipo](u),
      chiesto: u.tipo === "domanda",
      titolo: TITOLO[u.tipo],
      ordine: u.numero,
    });
  }

  function disegna() {
    disegnare = false;
    calcoli.replaceChildren(...(ultimi.length === 0 ? [nessuno] : ultimi.map(calcolo)));
  }

  come.addEventListener("toggle", function () {
    if (come.open) {
      disegna();
    }
  });

  globalThis.TravasioCome = {
    osserva,
    nuovaEsecuzione() {
      avanzo = "";
    },
    aperti: () => (come.open ? ultimi.length : 0),
  };
})();
