// The page's one start: it makes each part and hands it what it needs.
// "Come si fa" first, which the terminal tells each write; the practice and
// the worksheet, where the browser runs WebAssembly; then the terminal,
// which starts the program.
import { come } from "./come.js";
import { elemento } from "./dom.js";
import { modulo } from "./modulo.js";
import { pratica } from "./pratica.js";
import { scheda } from "./scheda.js";
import { strumenti } from "./strumenti.js";
import { terminale } from "./terminale.js";

strumenti(elemento("strumenti"));
const calcoli = come({ pannello: elemento("come"), calcoli: elemento("calcoli"), nessuno: elemento("nessuno") });

// Settles once the program has started and the page has put the focus in its
// input line, or can no longer start it.
let avviato;
const avvio = new Promise((fatto) => {
  avviato = fatto;
});
const suStato = (valore) => {
  if (valore !== "avvio" && valore !== "occupato") {
    avviato();
  }
};

let foglio = null;
if (typeof WebAssembly === "object" && WebAssembly !== null) {
  try {
    pratica({ modulo });
    foglio = scheda({ modulo, avviato: avvio });
  } catch (errore) {
    console.error(errore);
  }
}

// The terminal's «Stampa» prints the session even while a worksheet is shown,
// which the browser's own print would print: the sheet cedes it that print.
terminale({
  come: calcoli,
  modulo,
  stampaAltrui: () => foglio !== null && foglio.inStampa(),
  primaDiStampare: () => foglio?.cedi(),
  suStato,
});
