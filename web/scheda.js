// «Scheda di esercizi»: a worksheet a teacher shapes (the direction, the
// size, how many, or their own numbers; a title, points, room to work, two
// rows), printed as it is however it is printed, and shared by a link. Its
// key is the program's own answers, the module run on the exercises'
// requests (web/modulo.js), never a second converter here.
//
// The page's address carries the sheet (web/traccia.js): the class's link
// opens it with no key in the page at all, not even computed; the
// teacher's (chiave=si), or the page where the sheet was prepared, keeps
// it. While a sheet is shown and its section open, the browser's own print
// (Ctrl+P) prints the sheet alone, by the class stampa-scheda on the root
// and the section's open state, which the print style reads; «Stampa la scheda e le soluzioni» adds
// stampa-soluzioni for its one print, the key then on pages of its own.
// Its markup is web/scheda.html, its drawing web/foglio.js.
//
//   scheda({ modulo, avviato })  { inStampa(), cedi() }
//     inStampa: whether the browser's print now is the sheet's;
//     cedi: the next print is another part's (the terminal's «Stampa»).
import { crea, elemento, pulsante } from "./dom.js";
import { chiave } from "./modulo.js";
import { LIVELLI } from "./livelli.js";
import { leggiNumeri, leggiPunti, leggiQuanti, MASSIMO_ESERCIZI } from "./numeri.js";
import { giorno } from "./calendario.js";
import { altraFila, componi, daIndirizzo, indirizzo, livelloDi } from "./traccia.js";
import { chiavi, fogli } from "./foglio.js";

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

// Copied by the clipboard's interface, or where it is refused by the older
// command on a field of the page; false if neither could.
async function copia(testo) {
  try {
    await navigator.clipboard.writeText(testo);
    return true;
  } catch {
    const campo = crea("textarea");
    campo.value = testo;
    campo.setAttribute("readonly", "");
    campo.style.position = "fixed";
    campo.style.opacity = "0";
    document.body.append(campo);
    campo.select();
    let fatto;
    try {
      fatto = document.execCommand("copy");
    } catch {
      fatto = false;
    }
    campo.remove();
    return fatto;
  }
}

const esercizi = (n) => `${n} ${n === 1 ? "esercizio" : "esercizi"}`;

export function scheda({ modulo, avviato }) {
  const sezione = elemento("schede");
  const foglioEl = elemento("scheda");
  const soluzioni = elemento("soluzioni");
  const chiaveEl = elemento("chiave");
  const stato = elemento("stato-scheda");
  const errori = elemento("errori-scheda");
  const comandi = elemento("comandi-scheda");
  const classe = elemento("collegamento-classe");
  const mio = elemento("collegamento");
  const livelloEl = elemento("livello-scheda");
  const radice = document.documentElement;
  // The sheet shown (its chiave: whether its key is in the page), the last
  // one asked for, and whether the next print is ceded to another part.
  let corrente = null;
  let mostrata = 0;
  let ceduta = false;

  livelloEl.replaceChildren(
    ...LIVELLI.map((l, i) => {
      const o = crea("option", null, [l.nome]);
      o.value = String(i);
      o.selected = l.bit === 8;
      return o;
    }),
  );

  // The sheet takes the browser's print while it is shown and its section
  // open: the print style reads the section's state itself, at once.
  const prende = () => corrente !== null && sezione.open && !ceduta;
  const aggiorna = () => radice.classList.toggle("stampa-scheda", corrente !== null && !ceduta);

  function vuota(messaggio) {
    mostrata++;
    corrente = null;
    foglioEl.replaceChildren();
    soluzioni.replaceChildren();
    chiaveEl.hidden = true;
    comandi.hidden = true;
    stato.textContent = messaggio;
    aggiorna();
  }

  // A sheet shown: its rows, and its key where it is not the class's.
  async function mostra(s) {
    const mia = ++mostrata;
    stato.textContent = "";
    let risposte = null;
    if (s.chiave) {
      try {
        const tutte = await chiave(await modulo(), s.file.flat());
        risposte = s.file.map((fila, i) => tutte.slice(i * s.file[0].length, i * s.file[0].length + fila.length));
      } catch (errore) {
        stato.textContent = `La scheda non può essere preparata: ${errore.message}.`;
        return false;
      }
    }
    if (mia !== mostrata) {
      return false;
    }
    corrente = s;
    foglioEl.replaceChildren(...fogli(s));
    soluzioni.replaceChildren(...(risposte ? chiavi(s, risposte) : []));
    chiaveEl.hidden = risposte === null;
    chiaveEl.open = false;
    const perClasse = new URL(indirizzo(s, { chiave: false }), location.href).href;
    classe.href = perClasse;
    mio.href = indirizzo(s, { chiave: true });
    for (const e of document.querySelectorAll(".per-insegnante")) {
      e.hidden = risposte === null;
    }
    elemento("da-disco").hidden = location.protocol !== "file:";
    comandi.hidden = false;
    const file = s.file.length > 1 ? `due file di ${esercizi(s.file[0].length)}` : esercizi(s.file[0].length);
    stato.textContent = risposte
      ? `Scheda pronta: ${file}. Le soluzioni sono più sotto, in «Soluzioni», da aprire; il collegamento per la classe apre la scheda senza soluzioni.`
      : `Scheda pronta: ${file}.`;
    aggiorna();
    return true;
  }

  // What the form asks for, checked: a sheet, or what does not go, each told.
  function chiesta() {
    const problemi = [];
    const punti = leggiPunti(elemento("punti-scheda").value);
    if (punti.errore) {
      problemi.push(punti.errore);
    }
    const livello = LIVELLI[Number(livelloEl.value)];
    let fila;
    const scritti = elemento("numeri-scheda").value;
    if (scritti.trim() !== "") {
      const { esercizi: tuoi, rifiuti } = leggiNumeri(scritti);
      for (const r of rifiuti) {
        problemi.push(`«${r.voce}» non va: ${r.perche}.`);
      }
      if (rifiuti.length === 0 && tuoi.length === 0) {
        problemi.push("In «I tuoi numeri» non c'è nessun numero: scrivine almeno uno, o lascia il campo vuoto.");
      }
      if (tuoi.length > MASSIMO_ESERCIZI) {
        problemi.push(
          `In «I tuoi numeri» ci sono ${tuoi.length} numeri: una scheda ne ha al massimo ${MASSIMO_ESERCIZI}.`,
        );
      }
      fila = tuoi;
    } else {
      const quanti = leggiQuanti(elemento("quanti-scheda").value);
      if (quanti.errore) {
        problemi.push(quanti.errore);
      } else {
        const verso = document.querySelector('input[name="verso-scheda"]:checked').value;
        fila = componi({ livello, verso, quanti: quanti.quanti });
      }
    }
    if (problemi.length > 0) {
      return { problemi };
    }
    const file = [fila];
    if (elemento("file-scheda").checked) {
      file.push(altraFila(fila, scritti.trim() !== "" ? livelloDi(fila) : livello));
    }
    return {
      file,
      titolo: elemento("titolo-scheda").value.trim(),
      punti: punti.punti,
      calcoli: elemento("calcoli-scheda").checked,
      data: giorno(),
      chiave: true,
    };
  }

  elemento("scelte-scheda").addEventListener("submit", async (evento) => {
    evento.preventDefault();
    const s = chiesta();
    if (s.problemi) {
      errori.replaceChildren(
        crea("p", null, [
          s.problemi.length === 1 ? "La scheda non è pronta:" : "La scheda non è pronta, per questi motivi:",
        ]),
        crea(
          "ul",
          null,
          s.problemi.map((p) => crea("li", null, [p])),
        ),
      );
      errori.hidden = false;
      // What was said of the sheet before is not said of this one.
      stato.textContent = "";
      return;
    }
    errori.replaceChildren();
    errori.hidden = true;
    history.replaceState(null, "", indirizzo(s, { chiave: true }));
    await mostra(s);
  });

  pulsante(elemento("copia-classe"), async () => {
    const fatto = await copia(classe.href);
    const disco =
      location.protocol === "file:"
        ? " Attenzione: da una pagina aperta dal disco il collegamento non raggiunge la classe (vedi sotto)."
        : "";
    stato.textContent = fatto
      ? `Collegamento per la classe copiato: incollalo dove la classe lo apre. Apre la scheda senza le soluzioni.${disco}`
      : "Il browser non ha permesso la copia: copia il «Collegamento per la classe» qui sotto (tasto destro, o tocco lungo).";
  });

  // The key printed on its own pages, after the sheet; restored when done.
  function stampa(conChiave) {
    const aperta = chiaveEl.open;
    ceduta = false;
    aggiorna();
    radice.classList.toggle("stampa-soluzioni", conChiave);
    chiaveEl.open = conChiave || aperta;
    addEventListener(
      "afterprint",
      () => {
        radice.classList.remove("stampa-soluzioni");
        chiaveEl.open = aperta;
      },
      { once: true },
    );
    print();
  }
  pulsante(elemento("stampa-scheda"), () => stampa(false));
  pulsante(elemento("stampa-soluzioni"), () => stampa(true));
  // A print ceded to another part lasts that print; if none comes (its
  // question declined), the sheet takes the next.
  let stampando = false;
  addEventListener("beforeprint", () => {
    stampando = true;
  });
  addEventListener("afterprint", () => {
    stampando = false;
    ceduta = false;
    aggiorna();
  });

  // A sheet in the address, when the page opens or the address changes.
  async function dallIndirizzo() {
    const s = daIndirizzo(location.hash);
    if (s === null) {
      return;
    }
    sezione.open = true;
    if (s.errore) {
      vuota(s.errore);
      return;
    }
    if (await mostra(s)) {
      inVista(foglioEl, avviato);
    }
  }
  addEventListener("hashchange", dallIndirizzo);
  dallIndirizzo();
  elemento("prepara").disabled = false;

  return {
    inStampa: prende,
    cedi() {
      ceduta = true;
      aggiorna();
      setTimeout(() => {
        if (!stampando) {
          ceduta = false;
          aggiorna();
        }
      });
    },
  };
}
