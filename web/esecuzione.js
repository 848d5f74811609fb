// A run of the program: the module on its input (web/ingresso.js), through
// the channel that the host (web/wasi.js) reads and writes by. The program
// works in slices of TRANCHE_MS, between which the page paints and takes
// events, and long work shows its progress. What the program writes waits
// in the transcript until it pauses, and goes to «Come si fa» as it comes.
import { ingresso } from "./ingresso.js";
import { letto } from "./letto.js";
import { esegui as eseguiModulo } from "./wasi.js";

// The longest the program runs before the page paints and takes events.
const TRANCHE_MS = 30;
// How often, at most, the output of long work is laid out.
const MOSTRA_MS = 200;

// A run of the compiled module (modulo) on a file ({ nome, byte }) or on
// what is typed (file null). It is given the transcript (schermo), «Come si
// fa» (come), what to tell when the page's state changes (statoPagina), and the
// makers of a file's reading (lettura) and of its progress (progresso),
// each given the run's input; and where to tell a typed line that held more
// than the program read (avvisa).
export function esecuzione({ modulo, file, schermo, come, statoPagina, lettura, progresso, avvisa }) {
  const righe = letto({ avvisa });
  const dati = ingresso({ suRiga: righe.preso });
  const leggendo = file ? lettura(file, dati) : null;
  const avanzamento = progresso(dati, file);
  const decodifica = new TextDecoder();
  // When the slice going on started, and the reads in it.
  let lena = performance.now();
  let letture = 0;
  let stanca = false;
  // When the output of long work was last laid out.
  let mostrata = 0;
  let finita = false;
  let chiusa = false;

  const viva = () => !finita;

  // The clock is looked at once in 64 reads: it costs more than a read.
  function affaticata() {
    if ((++letture & 63) === 0 && performance.now() - lena > TRANCHE_MS) {
      stanca = true;
    }
    return stanca;
  }
  // A new slice of the program's work starts with the clock.
  function affresco() {
    lena = performance.now();
    stanca = false;
  }

  const canale = {
    leggi(quanti) {
      if (!viva()) {
        return new Promise(function () {});
      }
      if (dati.presente() && !affaticata()) {
        return dati.prendi(quanti);
      }
      const dai = function (risolvi, rifiuta) {
        try {
          risolvi(dati.prendi(quanti));
        } catch (errore) {
          rifiuta(errore);
        }
      };
      if (dati.presente()) {
        // The program has worked a slice: the page paints and takes events.
        // What it wrote is laid out a few times a second, not at every
        // slice, since each time may be all the text that stays.
        if (performance.now() - mostrata > MOSTRA_MS) {
          schermo.svuota();
          mostrata = performance.now();
        }
        statoPagina("occupato", true);
        avanzamento.avanza();
        return new Promise(function (risolvi, rifiuta) {
          setTimeout(function () {
            affresco();
            if (viva()) {
              dai(risolvi, rifiuta);
            }
          }, 0);
        });
      }
      // Nothing at hand: a file's run waits for its next stretch, busy
      // still; a typed run waits for the person.
      schermo.svuota();
      if (file) {
        avanzamento.avanza();
      } else {
        statoPagina("attesa");
      }
      return new Promise(function (risolvi, rifiuta) {
        // A file's next stretch can come at once, with no task between:
        // its slice goes on, so that the page still paints and takes
        // events. A person's input starts a slice afresh.
        dati.aspetta(function () {
          statoPagina("occupato");
          if (!file) {
            affresco();
            avanzamento.riparti();
          }
          dai(risolvi, rifiuta);
        });
      });
    },
    scrivi(byte) {
      if (viva()) {
        const testo = decodifica.decode(byte, { stream: true });
        schermo.accoda(testo);
        // «Come si fa» sees the output as the program gives it, not as
        // the transcript shows it: of much output only the end is shown.
        come.osserva(testo, righe.scritto(testo));
      }
    },
    // Input at hand, unless the slice is over: the program then sends
    // its output before the read, and the page shows it.
    pronto() {
      return dati.presente() && !affaticata();
    },
  };

  return {
    file,
    viva,
    // The program started, and its exit status, or the page's error, once
    // it ends by itself; never once the run was ended from outside.
    avvia() {
      if (leggendo !== null) {
        leggendo.comincia();
      }
      return new Promise(function (fatto, fallito) {
        eseguiModulo(modulo, canale).then(
          (codice) => viva() && fatto(codice),
          (errore) => viva() && fallito(errore),
        );
      });
    },
    // Typed bytes handed over.
    consegna(byte) {
      dati.consegna(byte, true);
    },
    // Whether the run takes what is typed still: a typed run's, until its
    // input is closed from outside.
    aperta: () => !file && !chiusa,
    // A typed run's input closed, after what was sent to it.
    chiudi() {
      chiusa = true;
      dati.consegna(new Uint8Array(0), true);
    },
    // The run ended: the file no longer read; what the program wrote last
    // and was not yet a whole character.
    concludi() {
      finita = true;
      if (leggendo !== null) {
        leggendo.ferma();
      }
      return decodifica.decode();
    },
  };
}
