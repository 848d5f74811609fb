// «Esercitati»: an exercise drawn from the level chosen (web/livelli.js),
// its key the program's own answer (chiave, the module run on the
// exercise), the student's answer read as the program takes it and marked
// against that key by place value (web/correzione.js). The first wrong
// answer gets a hint: the mistake named and its step marked, the answer not
// shown; «Mostra la soluzione», or a second wrong answer, shows the whole
// working (web/procedimento.js). The record (web/resoconto.js) is kept in
// the browser across visits, the skipped counted, and saved or printed as
// a report to hand in. After five right in a row the next level is offered.
// Its markup is web/pratica.html.

import { crea, elemento, pulsante, scarica } from "./dom.js";
import { LIVELLI, estrai } from "./livelli.js";
import { classifica, leggiBinaria, leggiDecimale, spiega } from "./correzione.js";
import { chiave } from "./modulo.js";
import { BASE } from "./programma.js";
import { NOME_BASE, senzaZeri } from "./notazione.js";
import { numero, segnata } from "./cifre.js";
import { procedimento, tabellaDivisioni, tabellaPesi } from "./procedimento.js";
import * as R from "./resoconto.js";

const CHIAVE = "travasio-esercizi";
const FILA = 5;
const DB = "decimale-binario";

const LETTURA = {
  vuota: () => "Scrivi la risposta, poi premi Invio.",
  cifre: (binaria) =>
    binaria ? "In base due si scrivono solo le cifre 0 e 1." : "In base dieci si scrivono solo le cifre da 0 a 9.",
  gruppi: () => "Scrivi il numero tutto attaccato, oppure con le cifre a gruppi di tre: 24931, 24.931 o 24\u00a0931.",
  virgola: () => "La risposta è un numero intero: senza virgola.",
};

// What the browser keeps: the record, the level and the direction chosen.
function letto() {
  try {
    return JSON.parse(localStorage.getItem(CHIAVE) ?? "{}") ?? {};
  } catch {
    // Storage off, or what it held not ours: a visit begun afresh.
    return {};
  }
}

function memoria() {
  const dati = letto();
  return {
    registro: R.leggi(JSON.stringify(dati.registro ?? null)),
    livello: LIVELLI[dati.livello] ? dati.livello : 1,
    verso: [DB, "binario-decimale", "entrambi"].includes(dati.verso) ? dati.verso : DB,
  };
}

export function pratica({ modulo }) {
  const domanda = elemento("domanda");
  const campo = elemento("risposta");
  const esito = elemento("esito");
  const correzione = elemento("correzione");
  const riprova = elemento("riprova");
  const mostra = elemento("mostra");
  const prossimo = elemento("prossimo");
  const sali = elemento("sali");
  const punteggio = elemento("punteggio");
  const livelloEl = elemento("livello-esercizi");
  const versi = [...document.querySelectorAll('input[name="verso-esercizi"]')];
  const tenuto = memoria();
  const registro = tenuto.registro;
  let corrente = null;
  let estratti = 0;

  livelloEl.replaceChildren(
    ...LIVELLI.map((l, i) => {
      const o = crea("option", null, [l.nome]);
      o.value = String(i);
      return o;
    }),
  );
  livelloEl.value = String(tenuto.livello);
  for (const v of versi) {
    v.checked = v.value === tenuto.verso;
  }
  const verso = () => versi.find((v) => v.checked).value;

  function conserva() {
    punteggio.textContent = R.punteggio(registro).testo;
    try {
      localStorage.setItem(CHIAVE, JSON.stringify({ registro, livello: Number(livelloEl.value), verso: verso() }));
    } catch {
      // A browser that keeps nothing (a private window, storage off) keeps
      // the score for this visit only.
    }
  }

  const pulisci = () => {
    esito.replaceChildren();
    correzione.replaceChildren();
    delete correzione.dataset.errore;
  };

  // The focus goes to the field, but not from a choice being made: the
  // arrow keys move through the choices, and each one draws anew.
  async function nuovo(alCampo) {
    const livello = LIVELLI[Number(livelloEl.value)];
    // Not the same exercise twice in a row, where the level has room for it.
    let e = estrai(livello, verso());
    for (
      let volte = 0;
      volte < 20 && corrente !== null && e.domanda === corrente.domanda && e.verso === corrente.verso;
      volte++
    ) {
      e = estrai(livello, verso());
    }
    await mostraEsercizio({ ...e, livello: livello.nome }, alCampo, true);
  }

  // An exercise shown with the program's answer to it as its key: a new one
  // begun in the record, or the one a visit left in the middle taken up.
  async function mostraEsercizio(e, alCampo, inizia) {
    const mio = ++estratti;
    campo.disabled = true;
    prossimo.disabled = true;
    riprova.hidden = true;
    mostra.hidden = true;
    sali.hidden = true;
    pulisci();
    let risposta;
    try {
      [risposta] = await chiave(await modulo(), [e]);
    } catch (errore) {
      esito.textContent = `Gli esercizi non possono partire: ${errore.message}.`;
      return;
    }
    if (mio !== estratti) {
      return;
    }
    const { verso: v, domanda: d } = e;
    const date = e.risposte ?? [];
    corrente = {
      verso: v,
      domanda: d,
      risposta,
      sbagliate: date.filter((x) => !x.giusta).length,
      vista: e.soluzione === true,
      finito: false,
    };
    if (inizia) {
      R.inizia(registro, { verso: v, domanda: d, livello: e.livello });
    }
    conserva();
    domanda.dataset.domanda = d;
    domanda.dataset.verso = v;
    domanda.replaceChildren(`Converti in base ${NOME_BASE[BASE[v][1]]}: `, numero(d, BASE[v][0]));
    campo.value = "";
    campo.disabled = false;
    prossimo.disabled = false;
    if (alCampo) {
      campo.focus();
    }
  }

  const uguaglianza = (e) => [numero(e.domanda, BASE[e.verso][0]), " = ", numero(e.risposta, BASE[e.verso][1])];

  // The marked row or weight brought into sight, «Riprova» with it (its
  // bar stays at the top of the screen as the practice scrolls).
  function inVista() {
    const segno =
      correzione.querySelector("tr[data-peso], td mark[data-peso]") ??
      correzione.querySelector("[data-peso]") ??
      correzione;
    // Once laid out: Firefox scrolls to the focus moved there first. A
    // correction that fits below the buttons is shown whole, from the
    // student's answer; a longer one, the mark at the screen's middle.
    requestAnimationFrame(() => {
      const barra = riprova.parentElement.getBoundingClientRect().height;
      if (correzione.getBoundingClientRect().height <= innerHeight - barra) {
        correzione.style.scrollMarginTop = `${barra}px`;
        correzione.scrollIntoView({ block: "start" });
      } else {
        segno.scrollIntoView({ block: "center" });
      }
    });
  }

  function correggi() {
    const binaria = corrente.verso === DB;
    const scritto = campo.value.trim();
    const letta = binaria ? leggiBinaria(scritto) : leggiDecimale(scritto);
    pulisci();
    if (letta.errore) {
      esito.textContent = LETTURA[letta.errore](binaria);
      return;
    }
    const trovato = classifica({
      verso: corrente.verso,
      domanda: corrente.domanda,
      risposta: corrente.risposta,
      cifre: letta.cifre,
    });
    R.rispondi(registro, scritto, trovato.errore === null);
    conserva();
    const forte = (testo) => crea("strong", null, [testo]);
    if (trovato.errore === null) {
      const dopo = corrente.sbagliate > 0 || corrente.vista;
      esito.replaceChildren(forte(dopo ? "Giusto, ora sì!" : "Giusto!"), " ", ...uguaglianza(corrente), ".");
      if (dopo) {
        esito.append(
          corrente.vista ? " L'hai trovata dopo aver visto la soluzione" : " L'hai trovata dopo il suggerimento",
          ": nel punteggio conta la prima risposta.",
        );
      }
      if (letta.spaziata) {
        esito.append(
          " Ma il programma legge uno spazio come la fine del numero: scrivilo tutto attaccato, ",
          crea("code", null, [letta.cifre]),
          ".",
        );
      }
      corrente.finito = true;
      riprova.hidden = true;
      mostra.hidden = true;
      const fila = R.punteggio(registro).fila;
      const dopoQuesto = LIVELLI[Number(livelloEl.value) + 1];
      if (fila >= FILA && dopoQuesto) {
        sali.textContent = `${fila} giuste di fila: passa al livello «${dopoQuesto.nome}»`;
        sali.hidden = false;
      }
      prossimo.focus();
      return;
    }
    corrente.sbagliate++;
    correzione.dataset.errore = trovato.errore;
    const suo = binaria ? segnata(letta.cifre, trovato.peso) : numero(senzaZeri(letta.cifre), 10);
    const frase = crea("p", "correzione");
    frase.append("La tua risposta: ", suo, ". ", spiega(corrente.verso, trovato, corrente.domanda));
    const intero = corrente.sbagliate > 1 || corrente.vista;
    if (intero) {
      esito.replaceChildren(forte("Non è giusto."), " Ecco il calcolo completo; poi «Riprova» o «Prossimo».");
      correzione.append(frase, lavoro(trovato.peso));
      mostra.hidden = true;
    } else {
      R.aiuto(registro);
      conserva();
      esito.replaceChildren(
        forte("Non è giusto."),
        " Ecco un suggerimento; poi «Riprova», oppure «Mostra la soluzione».",
      );
      correzione.append(frase, passo(trovato));
      mostra.hidden = false;
    }
    riprova.hidden = false;
    riprova.focus({ preventScroll: true });
    inVista();
  }

  // The step of the mistake, without the answer: the division whose
  // remainder the marked digit is, or the table of weights.
  function passo(trovato) {
    const tavola =
      corrente.verso === DB
        ? tabellaDivisioni(Number(corrente.domanda), { segno: trovato.troppo ? null : trovato.peso, sola: true })
        : tabellaPesi(corrente.domanda, trovato.peso);
    return crea("div", "procedimento passo", [tavola]);
  }

  const lavoro = (peso) =>
    procedimento({
      verso: corrente.verso,
      risposta: corrente.risposta,
      digitato: corrente.domanda,
      segno: peso ?? undefined,
    });

  campo.addEventListener("keydown", (evento) => {
    if (evento.key === "Enter" && !evento.isComposing) {
      evento.preventDefault();
      if (!evento.repeat && corrente !== null && !campo.disabled) {
        correggi();
      }
    }
  });
  // A new try: the field emptied, the hint kept in sight until the next answer.
  pulsante(riprova, () => {
    esito.replaceChildren();
    riprova.hidden = true;
    campo.value = "";
    campo.focus();
  });
  pulsante(mostra, () => {
    corrente.vista = true;
    R.soluzione(registro);
    conserva();
    const segno = correzione.querySelector("[data-peso]");
    const peso = segno ? Number(segno.dataset.peso) : undefined;
    const frase = correzione.querySelector(".correzione");
    correzione.replaceChildren(...(frase ? [frase] : []), lavoro(peso));
    esito.replaceChildren(
      crea("strong", null, ["La soluzione:"]),
      " ",
      ...uguaglianza(corrente),
      ". Il calcolo è qui sotto.",
    );
    mostra.hidden = true;
    riprova.hidden = false;
    riprova.focus({ preventScroll: true });
    inVista();
  });
  pulsante(prossimo, () => nuovo(true));
  pulsante(sali, () => {
    livelloEl.value = String(Number(livelloEl.value) + 1);
    nuovo(true);
  });
  for (const e of [...versi, livelloEl]) {
    e.addEventListener("change", () => nuovo(false));
  }

  // The report, saved as a file to hand in, or printed.
  pulsante(elemento("salva-resoconto"), () => {
    const ora = new Date();
    scarica(R.nomeFile(ora), R.resoconto(registro, ora));
  });
  pulsante(elemento("stampa-resoconto"), () => {
    elemento("resoconto").textContent = R.resoconto(registro, new Date());
    document.documentElement.dataset.stampa = "resoconto";
    addEventListener("afterprint", () => delete document.documentElement.dataset.stampa, { once: true });
    print();
  });
  pulsante(elemento("azzera"), () => {
    registro.esercizi.length = 0;
    registro.fila = 0;
    if (corrente !== null && !corrente.finito) {
      R.inizia(registro, {
        verso: corrente.verso,
        domanda: corrente.domanda,
        livello: LIVELLI[Number(livelloEl.value)].nome,
      });
    }
    conserva();
  });
  conserva();

  elemento("esercitati").addEventListener("toggle", function () {
    if (this.open && corrente === null) {
      const lasciato = R.inCorso(registro);
      if (lasciato !== null) {
        const livello = LIVELLI.findIndex((l) => l.nome === lasciato.livello);
        if (livello >= 0) {
          livelloEl.value = String(livello);
        }
        mostraEsercizio(lasciato, true, false);
      } else {
        nuovo(true);
      }
    }
  });
}
