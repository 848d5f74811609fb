// «Esercitati» and «Scheda di esercizi»: exercises drawn at random, whose
// key is the program's own answer, the module run on the exercises'
// requests (never a second converter here). The practice marks each answer
// and keeps a score; the worksheet lists its exercises as the school writes
// them, its key apart, and the page's address carries it (#scheda=d177-b101),
// so that the same link brings the same sheet back. The page inlines this
// file after the host (web/wasi.js) and web/procedimento.js; its markup is
// web/esercizi.html.
"use strict";

(function () {
  const elemento = (id) => document.getElementById(id);
  const { procedimento, numero, spazio, pulita } = globalThis.TravasioProcedimento;
  const MASSIMO = 1073741823;
  const BASE = { "decimale-binario": [10, 2], "binario-decimale": [2, 10] };
  const SCELTA = { "decimale-binario": "1", "binario-decimale": "2" };

  // The module, compiled once from the page's own copy of it, for the
  // practice, the worksheet and the terminal (web/terminale.js) alike.
  let compilato = null;
  function modulo() {
    if (compilato === null) {
      const testo = elemento("modulo").textContent.trim();
      compilato = WebAssembly.compile(Uint8Array.from(atob(testo), (c) => c.charCodeAt(0)));
    }
    return compilato;
  }
  globalThis.TravasioModulo = modulo;

  // The module run on a whole input, to its end: its output and exit status.
  async function esegui(ingresso) {
    const byte = new TextEncoder().encode(ingresso);
    const decodifica = new TextDecoder();
    let letti = 0;
    let uscita = "";
    const stato = await TravasioWasi.esegui(await modulo(), {
      leggi(quanti) {
        const pezzo = byte.subarray(letti, letti + quanti);
        letti += pezzo.length;
        return pezzo;
      },
      scrivi(pezzo) {
        uscita += decodifica.decode(pezzo, { stream: true });
      },
      pronto: () => true,
    });
    return { uscita: uscita + decodifica.decode(), stato };
  }

  // The program's answers to the exercises, in their order, from one run.
  async function chiave(esercizi) {
    const ingresso = esercizi.map((e) => `${SCELTA[e.verso]}\n${e.domanda}\n`).join("") + "0\n";
    const { uscita, stato } = await esegui(ingresso);
    const risposte = [...uscita.matchAll(/^\*\* Il numero (?:binario|decimale) e': ([0-9]+) \*\*$/gm)].map((m) => m[1]);
    if (stato !== 0 || risposte.length !== esercizi.length) {
      throw new Error(`il programma ha dato ${risposte.length} risposte a ${esercizi.length} esercizi (stato ${stato})`);
    }
    return risposte;
  }

  const caso = (quanti) => Math.floor(Math.random() * quanti);

  // A number of about the size chosen: up to `bit` binary digits, and for
  // the larger sizes not far fewer. A binary exercise is drawn digit by
  // digit, a decimal one as a number: neither is converted here.
  function estrai(verso, bit) {
    if (verso === "entrambi") {
      verso = caso(2) === 0 ? "decimale-binario" : "binario-decimale";
    }
    if (verso === "decimale-binario") {
      const basso = bit === 4 ? 2 : 2 ** (bit - 4);
      return { verso, domanda: String(basso + caso(2 ** bit - basso)) };
    }
    const lunghezza = bit === 4 ? 2 + caso(3) : bit - 3 + caso(4);
    let domanda = "1";
    while (domanda.length < lunghezza) {
      domanda += String(caso(2));
    }
    return { verso, domanda };
  }

  const scelto = (nome) => document.querySelector(`input[name="${nome}"]:checked`).value;

  // An exercise as the school writes it: 177₁₀ = ………₂.
  function testoEsercizio(e, risposta) {
    const [da, a] = BASE[e.verso];
    return [numero(e.domanda, da), " = ", risposta === undefined ? spazio(a) : numero(risposta, a)];
  }

  // A button that acts on Enter at once, the key taken from the browser,
  // so that the key that moved the focus here does not press it too.
  function pulsante(el, azione) {
    el.addEventListener("click", azione);
    el.addEventListener("keydown", (evento) => {
      if (evento.key === "Enter") {
        evento.preventDefault();
        if (!evento.repeat) {
          azione();
        }
      }
    });
  }

  function Esercitati() {
    const domanda = elemento("domanda");
    const campo = elemento("risposta");
    const esito = elemento("esito");
    const correzione = elemento("correzione");
    const riprova = elemento("riprova");
    const prossimo = elemento("prossimo");
    const punteggio = elemento("punteggio");
    let corrente = null;
    let giuste = 0;
    let fatte = 0;
    let estratti = 0;

    // The focus goes to the field, but not from a choice being made: the
    // arrow keys move through the choices, and each one draws anew.
    async function nuovo(alCampo) {
      const mio = ++estratti;
      campo.disabled = true;
      prossimo.disabled = true;
      riprova.hidden = true;
      esito.textContent = "";
      correzione.replaceChildren();
      // Not the same exercise twice in a row, where the size has room for it.
      let e = estrai(scelto("verso-esercizi"), Number(elemento("bit-esercizi").value));
      for (let volte = 0; volte < 20 && corrente !== null && e.verso === corrente.verso && e.domanda === corrente.domanda; volte++) {
        e = estrai(scelto("verso-esercizi"), Number(elemento("bit-esercizi").value));
      }
      let risposta;
      try {
        [risposta] = await chiave([e]);
      } catch (errore) {
        esito.textContent = `Gli esercizi non possono partire: ${errore.message}.`;
        return;
      }
      if (mio !== estratti) {
        return;
      }
      corrente = { ...e, risposta, contato: false };
      domanda.dataset.domanda = e.domanda;
      domanda.dataset.verso = e.verso;
      domanda.replaceChildren(`Converti in base ${e.verso === "decimale-binario" ? "due" : "dieci"}: `, ...testoEsercizio(e));
      campo.value = "";
      campo.disabled = false;
      prossimo.disabled = false;
      if (alCampo) {
        campo.focus();
      }
    }

    function correggi() {
      const scritto = campo.value.trim();
      const binaria = corrente.verso === "decimale-binario";
      if (scritto === "") {
        esito.textContent = "Scrivi la risposta, poi premi Invio.";
        return;
      }
      if (!(binaria ? /^[01\s]+$/ : /^[0-9\s]+$/).test(scritto)) {
        esito.textContent = binaria ? "In base due si scrivono solo le cifre 0 e 1." : "In base dieci si scrivono solo le cifre da 0 a 9.";
        return;
      }
      const giusta = pulita(scritto) === corrente.risposta;
      // Each exercise counts once, for its first answer.
      const primo = !corrente.contato;
      if (primo) {
        corrente.contato = true;
        fatte++;
        giuste += giusta ? 1 : 0;
        punteggio.textContent = `Giuste: ${giuste} su ${fatte}`;
      }
      if (giusta) {
        esito.replaceChildren(document.createElement("strong"));
        esito.firstChild.textContent = "Giusto!";
        esito.append(" ", ...testoEsercizio(corrente, corrente.risposta), primo ? "" : ". Nel punteggio conta la prima risposta.");
        correzione.replaceChildren();
        riprova.hidden = true;
        prossimo.focus();
        return;
      }
      esito.replaceChildren(document.createElement("strong"));
      esito.firstChild.textContent = "Non è giusto.";
      esito.append(" Più sotto trovi il calcolo; poi scegli «Riprova» o «Prossimo».");
      correzione.replaceChildren(procedimento({
        verso: corrente.verso,
        risposta: corrente.risposta,
        digitato: corrente.domanda,
        studente: scritto,
      }));
      riprova.hidden = false;
      riprova.focus();
    }

    campo.addEventListener("keydown", (evento) => {
      if (evento.key === "Enter" && !evento.isComposing) {
        evento.preventDefault();
        if (!evento.repeat && corrente !== null) {
          correggi();
        }
      }
    });
    pulsante(riprova, () => {
      esito.textContent = "";
      correzione.replaceChildren();
      riprova.hidden = true;
      campo.value = "";
      campo.focus();
    });
    pulsante(prossimo, () => nuovo(true));
    for (const e of document.querySelectorAll('input[name="verso-esercizi"], #bit-esercizi')) {
      e.addEventListener("change", () => nuovo(false));
    }
    elemento("esercitati").addEventListener("toggle", function () {
      if (this.open && corrente === null) {
        nuovo(true);
      }
    });
  }

  // The address of a sheet: each exercise a letter for the base it is
  // written in and its digits, d177-b10110001.
  const indirizzo = (esercizi) => "#scheda=" + esercizi.map((e) => (e.verso === "decimale-binario" ? "d" : "b") + e.domanda).join("-");

  function daIndirizzo(frammento) {
    const m = /^#scheda=(.*)$/.exec(frammento);
    if (!m) {
      return null;
    }
    const esercizi = m[1].split("-").map((voce) => {
      if (/^d\d{1,10}$/.test(voce) && Number(voce.slice(1)) <= MASSIMO) {
        return { verso: "decimale-binario", domanda: voce.slice(1) };
      }
      return /^b[01]{1,30}$/.test(voce) ? { verso: "binario-decimale", domanda: voce.slice(1) } : null;
    });
    return esercizi.length > 0 && esercizi.length <= 100 && !esercizi.includes(null) ? esercizi : [];
  }

  // The page puts the focus in its input line once its program has started,
  // which scrolls to it: a sheet opened from its link is brought back into
  // sight then.
  function inVista(dove) {
    const corpo = document.body;
    const avviata = () => !["avvio", "occupato"].includes(corpo.dataset.stato);
    // Two frames: the page keeps its line in sight in the next one.
    const riporta = () => requestAnimationFrame(() => requestAnimationFrame(() => {
      const alto = dove.getBoundingClientRect().top;
      if (alto < 0 || alto > innerHeight / 2) {
        dove.scrollIntoView();
      }
    }));
    dove.scrollIntoView();
    if (avviata()) {
      riporta();
      return;
    }
    const osservatore = new MutationObserver(() => {
      if (avviata()) {
        osservatore.disconnect();
        riporta();
      }
    });
    osservatore.observe(corpo, { attributes: true, attributeFilter: ["data-stato"] });
  }

  function Scheda() {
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
        risposte = await chiave(esercizi);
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
      stato.textContent = `Scheda pronta: ${esercizi.length} ${esercizi.length === 1 ? "esercizio" : "esercizi"}. ` +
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

    function stampa(cosa) {
      const aperta = chiaveEl.open;
      document.documentElement.dataset.stampa = cosa;
      chiaveEl.open = cosa === "soluzioni";
      addEventListener("afterprint", () => {
        delete document.documentElement.dataset.stampa;
        chiaveEl.open = aperta;
      }, { once: true });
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
      mostra(esercizi).then(() => inVista(elemento("consegna")));
    }
    addEventListener("hashchange", dallIndirizzo);
    dallIndirizzo();
    elemento("prepara").disabled = false;
  }

  if (typeof WebAssembly !== "object" || WebAssembly === null) {
    return;
  }
  try {
    Esercitati();
    Scheda();
  } catch (errore) {
    console.error(errore);
  }
})();
