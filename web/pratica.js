// «Esercitati»: exercises drawn at random, whose key is the program's own
// answer, the module run on the exercise's request (never a second
// converter here); each answer is marked and the score kept. Its markup is
// web/pratica.html.
import { elemento, pulsante } from "./dom.js";
import { estrai, scelto, testoEsercizio } from "./esercizio.js";
import { chiave } from "./modulo.js";
import { procedimento, pulita } from "./procedimento.js";

export function pratica({ modulo }) {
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
    for (
      let volte = 0;
      volte < 20 && corrente !== null && e.verso === corrente.verso && e.domanda === corrente.domanda;
      volte++
    ) {
      e = estrai(scelto("verso-esercizi"), Number(elemento("bit-esercizi").value));
    }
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
    corrente = { ...e, risposta, contato: false };
    domanda.dataset.domanda = e.domanda;
    domanda.dataset.verso = e.verso;
    domanda.replaceChildren(
      `Converti in base ${e.verso === "decimale-binario" ? "due" : "dieci"}: `,
      ...testoEsercizio(e),
    );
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
      esito.textContent = binaria
        ? "In base due si scrivono solo le cifre 0 e 1."
        : "In base dieci si scrivono solo le cifre da 0 a 9.";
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
      esito.append(
        " ",
        ...testoEsercizio(corrente, corrente.risposta),
        primo ? "" : ". Nel punteggio conta la prima risposta.",
      );
      correzione.replaceChildren();
      riprova.hidden = true;
      prossimo.focus();
      return;
    }
    esito.replaceChildren(document.createElement("strong"));
    esito.firstChild.textContent = "Non è giusto.";
    esito.append(" Più sotto trovi il calcolo; poi scegli «Riprova» o «Prossimo».");
    correzione.replaceChildren(
      procedimento({
        verso: corrente.verso,
        risposta: corrente.risposta,
        digitato: corrente.domanda,
        studente: scritto,
      }),
    );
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
