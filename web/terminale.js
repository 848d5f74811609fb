// The terminal: the page as a terminal's window on the program. It makes
// its parts and hands each what it needs:
// - the transcript (web/trascrizione.js): shown, trimmed, kept in sight;
// - the input line (web/riga.js): keys, pastes, a phone's keyboard;
// - the runs of the program (web/esecuzione.js), each with its input
//   (web/ingresso.js) and the typed lines it read (web/letto.js);
// - the files (web/file.js): the queue, their reading, the encoding's
//   warning, the progress of long work and «Ferma»;
// - saving and printing (web/salva.js).
// Here: the page's state, the end of a run told as a shell tells it, the
// page's messages, and the start: the module compiled from the page's own
// copy, then the first run.
import { crea, elemento } from "./dom.js";
import { esecuzione } from "./esecuzione.js";
import { fileDiInput } from "./file.js";
import { riga } from "./riga.js";
import { salvaStampa } from "./salva.js";
import { inFinestra, trascrizione } from "./trascrizione.js";

// 130 is what a shell gives a program that Ctrl-C stopped: 128 and the
// number of its signal, 2.
const INTERROTTO = 130;

const ALTROVE =
  "Prova con un altro browser, oppure usa travasio come programma per Windows o per Linux: " +
  "si trova tra i file della stessa versione di questa pagina (chiedilo a chi te l'ha data).";

function motivo(codice) {
  if (codice === 0) {
    return "tutto regolare";
  }
  if (codice === 1) {
    return "l'input è finito prima del numero da convertire";
  }
  if (codice === 2) {
    return "il programma non è riuscito a leggere o a scrivere";
  }
  if (codice === INTERROTTO) {
    return "interrotto con «Ferma», come con Ctrl+C in un terminale";
  }
  return "il programma ha segnalato un problema";
}

// The browser's own words go apart from the page's, in their own language.
function dettagli(errore) {
  const p = crea("p", null, ["Messaggio del browser: "]);
  p.appendChild(crea("code", null, [String(errore && errore.message ? errore.message : errore)]));
  return p;
}

function messaggio(dove, titolo, testo, errore) {
  dove.replaceChildren(crea("p", null, [crea("strong", null, [titolo]), " " + testo]));
  if (errore) {
    dove.appendChild(dettagli(errore));
  }
  dove.hidden = false;
}

// The terminal, given «Come si fa» (come), the compiled module's Promise
// (modulo), whether a print under way is another part's (stampaAltrui), what
// to tell before «Stampa» prints the session (primaDiStampare), and what to
// tell when the page's state changes (suStato).
export function terminale({ come, modulo: compilando, stampaAltrui, primaDiStampare, suStato }) {
  const corpo = document.body;
  const avvio = elemento("avvio");
  const vista = elemento("trascrizione");
  const stato = elemento("stato");
  const ricomincia = elemento("ricomincia");
  const avvertenza = elemento("avvertenza");
  const nota = elemento("lettura");
  const campo = elemento("riga");
  const apri = elemento("apri");
  const codifica = new TextEncoder();

  // The compiled module, once it is; the run going on, or the last; the
  // page's state, which body[data-stato] shows.
  let modulo = null;
  let corrente = null;
  let statoOra = "avvio";

  const schermo = trascrizione({ vista, campo });
  // What is sent is echoed where a terminal echoes it, at once, before the
  // program reads it.
  function manda(testo) {
    schermo.svuota();
    schermo.mostra(testo);
    corrente.consegna(codifica.encode(testo));
  }
  const linea = riga({ campo, invia: elemento("invia"), chiudi: elemento("chiudi"), manda });
  // What the page says of a file beside its run; the next run clears it.
  const avverti = (titolo, testo, errore) => messaggio(avvertenza, titolo, testo, errore);
  // What the program read of a typed line that held more, beside the
  // transcript and never in it, between its last line and the input line,
  // which the transcript keeps in sight (web/lettura.js); the next line
  // read, or the next run, clears it.
  function notaRiga(a) {
    if (a === null) {
      nota.hidden = true;
    } else {
      messaggio(nota, "Il programma non ha letto tutta la riga.", a.testo);
    }
  }
  const files = fileDiInput({
    apri,
    scelta: elemento("file"),
    bersaglio: elemento("bersaglio"),
    riquadro: elemento("occupato"),
    lavoro: elemento("lavoro"),
    barra: elemento("barra"),
    ferma: elemento("ferma"),
    corrente: () => corrente,
    guasta: () => statoOra === "guasto",
    lancia,
    // A typed run's input closes for a file to start as «Chiudi l'input»
    // closes it: what is typed and not sent is handed over first.
    chiudi(c) {
      if (c.aperta()) {
        const resto = linea.togli();
        if (resto !== "") {
          manda(resto);
        }
        linea.attiva(false);
        c.chiudi();
      }
    },
    interrompi: (c, saltati) => termina(c, INTERROTTO, saltati),
    avverti,
  });
  salvaStampa({
    salva: elemento("salva"),
    stampa: elemento("stampa"),
    schermo,
    come,
    stampaAltrui,
    primaDiStampare,
    avverti,
  });

  // The page's state, which body[data-stato] shows and the tests read:
  // "avvio" until the program starts, "occupato" while it works, "attesa"
  // while it waits for a person's input, "finito" once a run has ended,
  // "guasto" when the page cannot go on. Work that lasts marks the
  // transcript busy (lunga); any state but "occupato" hides the progress.
  function statoPagina(valore, lunga = false) {
    statoOra = valore;
    corpo.dataset.stato = valore;
    suStato(valore);
    if (lunga) {
      vista.setAttribute("aria-busy", "true");
    } else if (valore !== "occupato") {
      vista.removeAttribute("aria-busy");
      files.cela();
    }
  }

  function avvisa(titolo, consiglio, errore) {
    messaggio(avvio, titolo, consiglio, errore);
  }

  // The end of a run, told as a shell tells it. «Ferma» ends the run as
  // Ctrl-C ends it at a terminal: what the program wrote stays, the
  // terminal shows ^C, and the shell's status is 130; the files that were
  // waiting (saltati) are not read.
  function termina(c, codice, saltati = []) {
    schermo.accoda(c.concludi());
    schermo.svuota();
    if (codice === INTERROTTO) {
      schermo.mostra("^C\n");
    }
    linea.attiva(false);
    statoPagina("finito");
    const parti = [
      crea("strong", null, [`Il programma è terminato con stato di uscita ${codice}: ${motivo(codice)}.`]),
      document.createTextNode(
        (codice === INTERROTTO
          ? " Lo stato 130 non viene dal programma: è il numero che una shell dà a un programma fermato con Ctrl+C " +
            "(128 + 2, il numero del segnale che Ctrl+C manda). Vuol dire che il programma è stato fermato prima " +
            "della fine, e il resto dell'input non è stato letto."
          : " Lo stato di uscita è il numero con cui un programma dice al sistema com'è andata: 0 vuol dire senza errori.") +
          (saltati.length === 1
            ? ` Non è stato letto nemmeno il file che era in attesa («${saltati[0].nome}»): «Ferma», come Ctrl+C in un terminale, ferma anche i file in coda.`
            : saltati.length > 1
              ? ` Non sono stati letti nemmeno i ${saltati.length} file che erano in attesa: «Ferma», come Ctrl+C in un terminale, ferma anche i file in coda.`
              : ""),
      ),
    ];
    stato.replaceChildren(...parti);
    ricomincia.hidden = false;
    ricomincia.focus({ preventScroll: true });
    // A line the program did not read whole may be why it ended: its
    // notice stays in sight, and «Ricomincia» with it.
    if (!nota.hidden) {
      ricomincia.scrollIntoView({ block: "nearest" });
      nota.scrollIntoView({ block: "nearest" });
    }
    files.prossimo();
    // As a shell's prompt comes after a program's end, the status and
    // «Ricomincia» come into sight, once the transcript has its last text.
    requestAnimationFrame(function () {
      if (!ricomincia.hidden && document.activeElement === ricomincia) {
        inFinestra(stato.getBoundingClientRect().top, ricomincia.getBoundingClientRect().bottom);
      }
    });
  }

  function guasto(c, errore) {
    schermo.svuota();
    c.concludi();
    files.scarta();
    linea.attiva(false);
    statoPagina("guasto");
    stato.textContent = "";
    avvisa(
      "Il programma è terminato per un errore inatteso della pagina.",
      (modulo !== null ? "Puoi ricominciare con il pulsante «Ricomincia». " : "") + ALTROVE,
      errore,
    );
    if (modulo !== null) {
      ricomincia.hidden = false;
      ricomincia.focus();
    }
  }

  // A new run keeps what the earlier ones showed above it, after a line that
  // marks the start. A file is its whole input, then the end, as with
  // `travasio < richieste.txt`: nothing is echoed and nothing can be typed.
  function lancia(f) {
    schermo.nuovaSessione(f ? `── Nuova sessione: richieste dal file «${f.nome}» ──` : "── Nuova sessione ──");
    const c = esecuzione({
      modulo,
      file: f,
      schermo,
      come,
      statoPagina,
      lettura: files.lettura,
      progresso: files.progresso,
      avvisa: notaRiga,
    });
    corrente = c;
    come.nuovaEsecuzione();
    // A run ended for a file to start keeps its end in sight meanwhile.
    const prima = f ? stato.querySelector("strong") : null;
    stato.textContent = "";
    if (prima) {
      stato.appendChild(
        crea("span", null, [
          prima.textContent.replace("Il programma è terminato", "La sessione precedente è terminata"),
        ]),
      );
    }
    avvio.hidden = true;
    avvertenza.hidden = true;
    nota.hidden = true;
    ricomincia.hidden = true;
    apri.disabled = false;
    linea.poni("");
    linea.attiva(!f);
    statoPagina("occupato");
    if (!f) {
      linea.fuoco();
    }
    c.avvia().then(
      (codice) => termina(c, codice),
      (errore) => guasto(c, errore),
    );
  }

  ricomincia.addEventListener("click", function () {
    lancia(null);
  });
  // A key held down past the end does not start the program again. Enter
  // is taken here, not left to the button: Firefox stops turning it into a
  // click once the page has saved a file.
  ricomincia.addEventListener("keydown", function (evento) {
    if (evento.key === "Enter" || evento.repeat) {
      evento.preventDefault();
      if (!evento.repeat) {
        lancia(null);
      }
    }
  });

  // What the page shows only once its script runs.
  avvio.hidden = true;
  if (typeof WebAssembly !== "object" || WebAssembly === null) {
    avvisa(
      "Il programma non può partire: questo browser non esegue WebAssembly, di cui ha bisogno.",
      "Può averlo disattivato un'impostazione del browser o chi amministra il dispositivo. " + ALTROVE,
      null,
    );
    statoPagina("guasto");
    return;
  }
  compilando().then(
    function (compilato) {
      modulo = compilato;
      files.pronta();
      lancia(null);
    },
    function (errore) {
      statoPagina("guasto");
      avvisa(
        "Il programma non può partire: il browser non ha permesso di avviare il suo codice WebAssembly.",
        "Può impedirlo una regola di sicurezza del sito che pubblica la pagina o un'impostazione del browser. " +
          "Scarica la pagina e aprila dal disco. " +
          ALTROVE,
        errore,
      );
    },
  );
}
