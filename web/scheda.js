// «Scheda di esercizi»: a worksheet of exercises drawn at random, listed
// as the school writes them, its key apart: the program's own answers, the
// module run on the exercises' requests (never a second converter here).
// The page's address carries it (#scheda=d177-b101), so that the same link
// brings the same sheet back. Its markup is web/scheda.html.
import { elemento, pulsante } from "./dom.js";
import { estrai, scelto, testoEsercizio } from "./esercizio.js";
import { chiave } from "./modulo.js";
import { CIFRE, MASSIMO } from "./programma.js";

// The address of a sheet: each exercise a letter for the base it is
// written in and its digits, d177-b10110001.
export const indirizzo = (esercizi) =>
  "#scheda=" + esercizi.map((e) => (e.verso === "decimale-binario" ? "d" : "b") + e.domanda).join("-");

export function daIndirizzo(frammento) {
  const m = /^#scheda=(.*)$/.exec(frammento);
  if (!m) {
    return null;
  }
  const esercizi = m[1].split("-").map((voce) => {
    if (/^d\d{1,10}$/.test(voce) && Number(voce.slice(1)) <= MASSIMO) {
      return { verso: "decimale-binario", domanda: voce.slice(1) };
    }
    return new RegExp(`^b[01]{1,${CIFRE}}$`).test(voce) ? { verso: "binario-decimale", domanda: voce.slice(1) } : null;
  });
  return esercizi.length > 0 && esercizi.length <= 100 && !esercizi.includes(null) ? esercizi : [];
}

// The page puts the focus in its input line once its program has started,
// which scrolls to it: a sheet opened from its link is brought back into
// sight then (`avviato`, a Promise that settles once it has started).
function inVista(dove, avviato) {
  // Two frames: the page keeps its line in sight in the next one.
  const riporta = () =>
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        const alto = dove.getBoundingClientRect().top;
        if (alto < 0 || alto > innerHeight / 2) {
          dove.scrollIntoView();
        }
      }),
    );
  dove.scrollIntoView();
  avviato.then(riporta);
}

export function scheda({ modulo, avviato }) {
  const sezione = elemento("schede");
  const scheda = elemento("scheda");
  const soluzioni = elemento("soluzioni");
  const chiaveEl = elemento("chiave");
  const stato = elemento("stato-scheda");
  const collegamento = elemento("collegamento");
  const comandi = elemento("comandi-scheda");
  let mostrata = 0;

  async function mostra(esercizi) {
    const mia = ++mostrata;
    stato.textContent = "";
    let risposte;
    try {
      risposte = await chiave(await modulo(), esercizi);
    } catch (errore) {
      stato.textContent = `La scheda non può essere preparata: ${errore.message}.`;
      return;
    }
    if (mia !== mostrata) {
      return;
    }
    const voce = (e, attributi, risposta) => {
      const li = document.createElement("li");
      Object.assign(li.dataset, attributi);
      li.append(...testoEsercizio(e, risposta));
      return li;
    };
    scheda.replaceChildren(...esercizi.map((e) => voce(e, { domanda: e.domanda, verso: e.verso })));
    soluzioni.replaceChildren(...esercizi.map((e, i) => voce(e, { risposta: risposte[i] }, risposte[i])));
    collegamento.href = indirizzo(esercizi);
    elemento("consegna").hidden = false;
    chiaveEl.hidden = false;
    chiaveEl.open = false;
    comandi.hidden = false;
    stato.textContent =
      `Scheda pronta: ${esercizi.length} ${esercizi.length === 1 ? "esercizio" : "esercizi"}. ` +
      "Chi apre il collegamento vede la stessa scheda.";
  }

  elemento("scelte-scheda").addEventListener("submit", (evento) => {
    evento.preventDefault();
    const quanti = Math.min(40, Math.max(1, Math.round(Number(elemento("quanti-scheda").value)) || 10));
    const verso = scelto("verso-scheda");
    const bit = Number(elemento("bit-scheda").value);
    const esercizi = [];
    const visti = new Set();
    // Without the same exercise twice, where the size has room for it.
    for (let tentativi = 0; esercizi.length < quanti; tentativi++) {
      const e = estrai(verso, bit);
      if (!visti.has(e.verso + e.domanda) || tentativi > 1000) {
        visti.add(e.verso + e.domanda);
        esercizi.push(e);
      }
    }
    history.replaceState(null, "", indirizzo(esercizi));
    mostra(esercizi);
  });

  let stampando = null;
  function stampa(cosa) {
    stampando = cosa;
    const aperta = chiaveEl.open;
    document.documentElement.dataset.stampa = cosa;
    chiaveEl.open = cosa === "soluzioni";
    addEventListener(
      "afterprint",
      () => {
        delete document.documentElement.dataset.stampa;
        stampando = null;
        chiaveEl.open = aperta;
      },
      { once: true },
    );
    print();
  }
  pulsante(elemento("stampa-scheda"), () => stampa("scheda"));
  pulsante(elemento("stampa-soluzioni"), () => stampa("soluzioni"));

  // A sheet in the address, when the page opens or the address changes.
  function dallIndirizzo() {
    const esercizi = daIndirizzo(location.hash);
    if (esercizi === null) {
      return;
    }
    sezione.open = true;
    if (esercizi.length === 0) {
      mostrata++;
      scheda.replaceChildren();
      soluzioni.replaceChildren();
      elemento("consegna").hidden = true;
      chiaveEl.hidden = true;
      comandi.hidden = true;
      stato.textContent = "Il collegamento non contiene una scheda valida: preparane una nuova.";
      return;
    }
    mostra(esercizi).then(() => inVista(elemento("consegna"), avviato));
  }
  addEventListener("hashchange", dallIndirizzo);
  dallIndirizzo();
  elemento("prepara").disabled = false;

  // Whether the print under way is the sheet's, which the page's own
  // warning about a long print does not concern.
  return { inStampa: () => stampando !== null };
}
