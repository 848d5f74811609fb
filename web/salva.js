// The session saved as a text file, and printed. A saved session is named
// with its local date and time, and says them on its first line, so that a
// teacher's folder of a class's files keeps them apart:
// travasio-sessione-2027-01-03-1405.txt. A print that would run long is
// said first.
import { momentoDetto, timbro } from "./calendario.js";
import { scarica } from "./dom.js";
import { italiano } from "./notazione.js";
import { LIMITE } from "./trascrizione.js";

// About how many A4 pages the page prints on: the transcript's lines as
// they wrap at the print's width, and the working's blocks, where it is
// open. Printed, the transcript runs in two columns of about COLONNE
// characters. A print over TROPPE pages is asked at «Stampa»; at the
// browser's own print (Ctrl+P), which a page cannot stop, told in a note
// below the buttons.
const RIGHE_PAGINA = 140;
const COLONNE = 46;
const CALCOLI_PAGINA = 4;
const TROPPE = 20;

// The buttons «Salva la sessione» (salva) and «Stampa» (stampa), given the
// transcript (schermo), «Come si fa» (come), whether a print under way is
// another part's (stampaAltrui), what to tell another part before «Stampa»
// prints the session (primaDiStampare), and where to say a word beside the
// run (avverti).
export function salvaStampa({ salva, stampa, schermo, come, stampaAltrui, primaDiStampare, avverti }) {
  // The text a terminal's scrollback would hold.
  function testoSessione() {
    const nota = schermo.potata()
      ? `[Il testo più vecchio della sessione è stato eliminato: la pagina ne conserva gli ultimi ${italiano(LIMITE)} caratteri circa.]\n`
      : "";
    return nota + schermo.testo();
  }

  salva.addEventListener("click", function () {
    const ora = new Date();
    scarica(
      `travasio-sessione-${timbro(ora)}.txt`,
      `Sessione di travasio del ${momentoDetto(ora)}

` + testoSessione(),
    );
  });

  const pagineStampa = () => Math.ceil(schermo.righe(COLONNE) / RIGHE_PAGINA + come.aperti() / CALCOLI_PAGINA);

  let stampaChiesta = false;
  stampa.addEventListener("click", function () {
    const pagine = pagineStampa();
    if (pagine <= TROPPE || confirm(`La stampa occuperebbe circa ${pagine} pagine. Stampare comunque?`)) {
      stampaChiesta = true;
      primaDiStampare();
      print();
    }
  });
  addEventListener("afterprint", function () {
    stampaChiesta = false;
  });
  addEventListener("beforeprint", function () {
    const pagine = stampaChiesta || stampaAltrui() ? 0 : pagineStampa();
    if (pagine > TROPPE) {
      avverti(
        `La stampa occupa circa ${pagine} pagine.`,
        "La pagina non può fermare la stampa del browser: se non vuoi tutte queste pagine, annullala nella finestra di stampa. " +
          "Per tenere la sessione senza stamparla, usa «Salva la sessione».",
      );
    }
  });

  salva.disabled = false;
  stampa.disabled = false;
}
