// The terminal: the page as a terminal's window on the program. Inside, in
// this order:
// - the transcript, laid out in blocks of whole lines (BLOCCO characters or
//   so) so that a line added lays out its block alone, trimmed from the top
//   to about LIMITE characters, kept in sight as a terminal keeps its last
//   line, on a short screen and at any zoom;
// - the output waiting to be shown (daMostrare), laid out when the program
//   pauses, of which only the last LIMITE characters are kept;
// - a run of the program (Esecuzione): its input as a terminal holds what
//   was typed and not yet read (pieces of bytes; a typed piece is read a
//   line at a time, as in canonical mode; an empty piece is the end of the
//   input), a file read a stretch at a time as the program takes it, and
//   the channel (Canale) that the host (web/wasi.js) reads and writes
//   through; the program works in slices of TRANCHE_MS, between which the
//   page paints and takes events, and long work shows its progress;
// - the page's state (statoPagina), the one place body[data-stato] is set;
// - the input line: Enter, Ctrl+D, pastes and a phone's keyboard;
// - the end of a run, told as a shell tells it, and the page's messages;
// - files chosen or dropped, waiting in order; saving and printing;
// - the start: the module compiled from the page's own copy, then the
//   first run.
// Each write of the program goes to "Come si fa" (web/come.js) too.
import { crea, elemento } from "./dom.js";
import { esegui as eseguiModulo } from "./wasi.js";

// The terminal, given "Come si fa" (come), the compiled module's Promise
// (modulo), whether a print under way is another part's (stampaAltrui), and
// what to tell when the page's state changes (suStato).
export function terminale({ come, modulo: compilando, stampaAltrui, suStato }) {
  // What stays of the transcript: enough for any session a person types,
  // little enough that memory stays bounded however long the page runs.
  const LIMITE = 200000;
  const BLOCCO = 4096;
  // The longest the program runs before the page paints and takes events.
  const TRANCHE_MS = 30;
  const MOSTRA_MS = 200;
  // How long work goes on before the page shows its progress.
  const MOMENTO_MS = 100;
  // How much of a file waits read ahead of the program.
  const RISERVA = 1 << 22;
  // The longest line the input box holds: past it, a line pasted with no
  // end goes to the program as it is.
  const LUNGA = 10000;
  // Beyond the input line, its focus ring: outline and offset, and a pixel.
  const ANELLO = 6;

  const corpo = document.body;
  const avvio = elemento("avvio");
  const trascrizione = elemento("trascrizione");
  const riga = elemento("riga");
  const invia = elemento("invia");
  const chiudi = elemento("chiudi");
  const apri = elemento("apri");
  const sceltaFile = elemento("file");
  const stato = elemento("stato");
  const ricomincia = elemento("ricomincia");
  const lavorando = elemento("occupato");
  const lavoro = elemento("lavoro");
  const barra = elemento("barra");
  const avvertenza = elemento("avvertenza");
  const bersaglio = elemento("bersaglio");
  const codifica = new TextEncoder();
  const lettore = new TextDecoder();

  let modulo = null;

  // The transcript is laid out in blocks of about BLOCCO characters of
  // whole lines, so that a line added lays out its block alone, not all the
  // text above it, and the top can be trimmed a block at a time.
  let blocchi = [];
  let lunghezza = 0;
  let blocco = null;
  let riempito = 0;
  // Whether the text laid out last ended its line, so that a new block may
  // start with the next.
  let rigaIntera = false;
  let scorrere = false;
  // Whether the transcript shows its last line: not once the reader has
  // scrolled back to read what came before.
  let inFondo = true;
  // Where the page last put the transcript's view itself: nowhere yet.
  let posato = NaN;
  // Whether text has gone from the top, which the saved session says.
  let potata = false;

  function nuovoBlocco(classe) {
    blocco = document.createElement("div");
    if (classe) {
      blocco.className = classe;
    }
    trascrizione.appendChild(blocco);
    blocchi.push({ el: blocco, n: 0 });
    riempito = 0;
  }

  function mostra(testo) {
    // Of a text longer than what stays, only its end would stay.
    if (testo.length > LIMITE) {
      testo = testo.slice(testo.length - LIMITE);
    }
    while (testo !== "") {
      if (blocco === null || (riempito >= BLOCCO && rigaIntera)) {
        nuovoBlocco("");
      }
      let pezzo = testo;
      if (riempito + testo.length > BLOCCO) {
        const a = testo.indexOf("\n", Math.max(0, BLOCCO - riempito - 1));
        if (a >= 0) {
          pezzo = testo.slice(0, a + 1);
        }
      }
      blocco.appendChild(document.createTextNode(pezzo));
      blocchi[blocchi.length - 1].n += pezzo.length;
      riempito += pezzo.length;
      lunghezza += pezzo.length;
      rigaIntera = pezzo.endsWith("\n");
      testo = testo.slice(pezzo.length);
    }
    pota();
    if (!scorrere) {
      scorrere = true;
      requestAnimationFrame(function () {
        scorrere = false;
        alFondo();
        inVista();
      });
    }
  }

  // Whole blocks go from the top while what stays is still about LIMITE;
  // beyond that, the first block loses its beginning, so that one long line
  // does not take all the text before it.
  function pota() {
    while (lunghezza > LIMITE) {
      potata = true;
      const primo = blocchi[0];
      if (blocchi.length > 1 && lunghezza - primo.n >= LIMITE - BLOCCO) {
        blocchi.shift();
        primo.el.remove();
        lunghezza -= primo.n;
        continue;
      }
      let via = lunghezza - LIMITE;
      primo.n -= via;
      lunghezza -= via;
      while (via > 0) {
        const nodo = primo.el.firstChild;
        if (nodo.length <= via) {
          via -= nodo.length;
          nodo.remove();
        } else {
          nodo.deleteData(0, via);
          via = 0;
        }
      }
    }
  }

  // The line that marks where a new run starts, as a shell's command line
  // does in a terminal's scrollback.
  function segna(testo) {
    nuovoBlocco("ripresa");
    blocco.appendChild(document.createTextNode(testo + "\n"));
    blocchi[blocchi.length - 1].n += testo.length + 1;
    lunghezza += testo.length + 1;
    blocco = null;
    pota();
  }

  function alFondo() {
    trascrizione.scrollTop = trascrizione.scrollHeight;
    posato = trascrizione.scrollTop;
    inFondo = true;
  }

  // As a terminal keeps its cursor and the answer before it in sight, the
  // page keeps in the window both the transcript's last line and the line
  // being typed with its focus ring, on a phone's short screen and at any
  // zoom. The line comes first where the window cannot hold both.
  function inVista() {
    if (document.activeElement !== riga) {
      return;
    }
    const vista = window.visualViewport;
    const cima = vista ? vista.offsetTop : 0;
    const fondo = cima + (vista ? vista.height : innerHeight);
    const sotto = riga.getBoundingClientRect().bottom + ANELLO - fondo;
    const sopra = ultimaRiga() - cima;
    const di = sotto > 0 ? sotto : sopra < 0 ? Math.max(sopra, sotto) : 0;
    if (Math.abs(di) >= 1) {
      window.scrollBy(0, di);
    }
  }

  // The top of the transcript's last line, where its view shows it.
  function ultimaRiga() {
    const riquadro = trascrizione.getBoundingClientRect();
    const nodo = trascrizione.lastElementChild && trascrizione.lastElementChild.lastChild;
    let cima = riquadro.bottom - 2 * parseFloat(getComputedStyle(trascrizione).lineHeight);
    if (nodo && nodo.nodeType === Node.TEXT_NODE && nodo.length > 0) {
      const intervallo = document.createRange();
      intervallo.setStart(nodo, nodo.length - 1);
      intervallo.setEnd(nodo, nodo.length);
      const rettangoli = intervallo.getClientRects();
      if (rettangoli.length > 0) {
        cima = rettangoli[rettangoli.length - 1].top;
      }
    }
    return Math.min(Math.max(cima, riquadro.top), riquadro.bottom);
  }

  // As a terminal keeps its last line in sight when its window changes size,
  // the page does when the screen turns or the text is zoomed. The spot where
  // the page put the view counts as the bottom: the event of its own scroll
  // can come after more text or a narrower layout, when that spot is no
  // longer the last line, and the reader has not scrolled back.
  trascrizione.addEventListener("scroll", function () {
    inFondo =
      Math.abs(trascrizione.scrollTop - posato) < 2 ||
      trascrizione.scrollHeight - trascrizione.scrollTop - trascrizione.clientHeight < 4;
  });
  function ridimensionato() {
    if (inFondo) {
      alFondo();
    }
    inVista();
  }
  window.addEventListener("resize", ridimensionato);
  if (window.visualViewport) {
    window.visualViewport.addEventListener("resize", ridimensionato);
  }

  // The program's output waits here until it pauses, so that output of any
  // size costs the page no more than the text that stays.
  let daMostrare = [];
  let daMostrareLunghezza = 0;

  function coda(da) {
    const parti = [];
    let n = 0;
    for (let i = da.length - 1; i >= 0 && n < LIMITE; i--) {
      parti.push(da[i]);
      n += da[i].length;
    }
    return parti.reverse().join("");
  }

  function accoda(testo) {
    daMostrare.push(testo);
    daMostrareLunghezza += testo.length;
    if (daMostrareLunghezza > 4 * LIMITE) {
      daMostrare = [coda(daMostrare)];
      daMostrareLunghezza = daMostrare[0].length;
    }
  }

  function svuota() {
    if (daMostrare.length > 0) {
      const testo = coda(daMostrare);
      daMostrare = [];
      daMostrareLunghezza = 0;
      mostra(testo);
    }
  }

  // The run going on: its input, as a terminal holds what was typed and not
  // yet read (pieces of bytes, each read from where the last read stopped;
  // an empty piece is the end of the input), and its output's decoder. A
  // file's run has the file, read a stretch at a time as the program takes
  // it. `presi` counts the bytes the program has read, `dati` those handed
  // to it, for the progress of long work.
  let esecuzione = null;

  function Esecuzione(file) {
    return {
      file,
      pezzi: [],
      testa: 0,
      da: 0,
      attesa: null,
      decodifica: new TextDecoder(),
      lena: performance.now(),
      letture: 0,
      stanca: false,
      mostrata: 0,
      finita: false,
      chiusa: false,
      presi: 0,
      dati: 0,
      inCoda: 0,
      // Where the work shown in the progress bar started: the bytes read
      // then, and when.
      base: 0,
      dal: performance.now(),
      percento: -1,
      riprendi: null,
      // The typed line being read, in pieces, and how many whole lines
      // were read since the program last wrote, the last of them kept.
      parti: [],
      lette: 0,
      letta: null,
    };
  }

  // Whether the run is still the page's and still going.
  const viva = (c) => c === esecuzione && !c.finita;

  // From a typed piece a read takes at most one line, as in a terminal's
  // canonical mode; from a file, as much as the program asks. A piece that
  // is an error (a file the browser could not read on) fails the read, as a
  // disk's error would.
  function prendi(c, quanti) {
    const pezzo = c.pezzi[c.testa];
    if (pezzo.errore) {
      throw pezzo.errore;
    }
    let fino = Math.min(pezzo.byte.length, c.da + quanti);
    if (pezzo.righe) {
      const aCapo = pezzo.byte.indexOf(10, c.da);
      if (aCapo >= 0 && aCapo < fino) {
        fino = aCapo + 1;
      }
    }
    const presi = pezzo.byte.subarray(c.da, fino);
    if (pezzo.righe) {
      c.parti.push(presi);
      if (presi[presi.length - 1] === 10 || (presi.length === 0 && c.parti.length > 1)) {
        c.letta = c.parti;
        c.parti = [];
        c.lette++;
      }
    }
    c.da = fino;
    c.presi += presi.length;
    c.inCoda -= presi.length;
    if (c.da >= pezzo.byte.length) {
      c.pezzi[c.testa++] = null;
      c.da = 0;
      if (c.testa === c.pezzi.length) {
        c.pezzi = [];
        c.testa = 0;
      }
    }
    if (c.riprendi !== null && c.inCoda < RISERVA / 2) {
      const riprendi = c.riprendi;
      c.riprendi = null;
      riprendi();
    }
    return presi;
  }

  const presente = (c) => c.testa < c.pezzi.length;
  // The clock is looked at once in 64 reads: it costs more than a read.
  function stanca(c) {
    if ((++c.letture & 63) === 0 && performance.now() - c.lena > TRANCHE_MS) {
      c.stanca = true;
    }
    return c.stanca;
  }

  // The page's state, which body[data-stato] shows and the tests read:
  // "avvio" until the program starts, "occupato" while it works, "attesa"
  // while it waits for a person's input, "finito" once a run has ended,
  // "guasto" when the page cannot go on. Work that lasts marks the
  // transcript busy (lunga); any state but "occupato" hides the progress.
  function statoPagina(valore, lunga = false) {
    corpo.dataset.stato = valore;
    suStato(valore);
    if (lunga) {
      trascrizione.setAttribute("aria-busy", "true");
    } else if (valore !== "occupato") {
      trascrizione.removeAttribute("aria-busy");
      lavorando.hidden = true;
    }
  }

  // How far long work has gone: the bytes the program has read of all it
  // has been given since it last waited for input (of a file, of the whole
  // file). What a screen reader hears changes at each tenth, not at every
  // frame.
  function avanza(c) {
    if (performance.now() - c.dal < MOMENTO_MS) {
      return;
    }
    const tutti = (c.file ? c.file.byte.size : c.dati) - c.base;
    const fatti = Math.min(c.presi - c.base, tutti);
    barra.max = Math.max(tutti, 1);
    barra.value = fatti;
    const percento = tutti > 0 ? Math.floor((10 * fatti) / tutti) * 10 : 0;
    if (percento !== c.percento || lavorando.hidden) {
      c.percento = percento;
      lavoro.textContent =
        `Il programma sta lavorando: ha letto il ${percento} % ` +
        (c.file
          ? `del file «${c.file.nome}» (${misura(fatti)} di ${misura(tutti)}).`
          : `dell'input (${misura(fatti)} di ${misura(tutti)}).`) +
        (daLeggere.length === 1
          ? " Poi c'è un altro file in attesa."
          : daLeggere.length > 1
            ? ` Poi ci sono altri ${daLeggere.length} file in attesa.`
            : "");
    }
    lavorando.hidden = false;
  }

  function misura(byte) {
    const unita = [
      ["GB", 2 ** 30],
      ["MB", 2 ** 20],
      ["kB", 2 ** 10],
    ];
    for (const [nome, quanto] of unita) {
      if (byte >= quanto) {
        return `${(byte / quanto).toLocaleString("it-IT", { maximumFractionDigits: 1 })} ${nome}`;
      }
    }
    return `${byte} byte`;
  }

  function Canale(c) {
    return {
      leggi(quanti) {
        if (!viva(c)) {
          return new Promise(function () {});
        }
        if (presente(c) && !stanca(c)) {
          return prendi(c, quanti);
        }
        // A new slice of the program's work starts with the clock.
        const affresco = function () {
          c.lena = performance.now();
          c.stanca = false;
        };
        const dai = function (risolvi, rifiuta) {
          try {
            risolvi(prendi(c, quanti));
          } catch (errore) {
            rifiuta(errore);
          }
        };
        if (presente(c)) {
          // The program has worked a slice: the page paints and takes events.
          // What it wrote is laid out a few times a second, not at every
          // slice, since each time may be all the text that stays.
          if (performance.now() - c.mostrata > MOSTRA_MS) {
            svuota();
            c.mostrata = performance.now();
          }
          statoPagina("occupato", true);
          avanza(c);
          return new Promise(function (risolvi, rifiuta) {
            setTimeout(function () {
              affresco();
              if (viva(c)) {
                dai(risolvi, rifiuta);
              }
            }, 0);
          });
        }
        // Nothing at hand: a file's run waits for its next stretch, busy
        // still; a typed run waits for the person.
        svuota();
        if (c.file) {
          avanza(c);
        } else {
          statoPagina("attesa");
        }
        return new Promise(function (risolvi, rifiuta) {
          // A file's next stretch can come at once, with no task between:
          // its slice goes on, so that the page still paints and takes
          // events. A person's input starts a slice afresh.
          c.attesa = function () {
            statoPagina("occupato");
            if (!c.file) {
              affresco();
              c.base = c.presi;
              c.dal = performance.now();
              c.percento = -1;
            }
            dai(risolvi, rifiuta);
          };
        });
      },
      scrivi(byte) {
        if (viva(c)) {
          const testo = c.decodifica.decode(byte, { stream: true });
          accoda(testo);
          // "Come si fa" sees the output as the program gives it, not as
          // the transcript shows it: of much output only the end is shown.
          come.osserva(testo, scritto(c));
        }
      },
      // Input at hand, unless the slice is over: the program then sends
      // its output before the read, and the page shows it.
      pronto() {
        return presente(c) && !stanca(c);
      },
    };
  }

  // The one typed line read since the program last wrote, if it was one
  // word: what the answer of this write was typed as.
  function scritto(c) {
    const parti = c.lette === 1 ? c.letta : null;
    c.lette = 0;
    c.letta = null;
    if (parti === null) {
      return null;
    }
    const parola = parti
      .map((p) => lettore.decode(p))
      .join("")
      .trim();
    return parola !== "" && parola.length <= 64 && !/\s/.test(parola) ? parola : null;
  }

  function consegna(c, byte, righe) {
    c.pezzi.push({ byte, righe });
    c.dati += byte.length;
    c.inCoda += byte.length;
    sveglia(c);
  }

  function sveglia(c) {
    if (c.attesa !== null) {
      const risveglia = c.attesa;
      c.attesa = null;
      risveglia();
    }
  }

  // What is sent is echoed where a terminal echoes it, at once, before the
  // program reads it.
  function manda(testo) {
    if (riga.disabled) {
      return;
    }
    svuota();
    mostra(testo);
    consegna(esecuzione, codifica.encode(testo), true);
  }

  // What the line held after the page last looked at it, to tell a line
  // end put in alone from text put in with line ends.
  let rigaPrima = "";
  function poniRiga(testo) {
    riga.value = testo;
    rigaPrima = testo;
  }

  function inviaRiga() {
    const testo = riga.value;
    poniRiga("");
    manda(testo + "\n");
  }

  // Ctrl-D hands over what is typed without a line end; on an empty line
  // that is nothing, which the program reads as the end of its input.
  function chiudiRiga() {
    const testo = riga.value;
    poniRiga("");
    manda(testo);
  }

  // Ctrl-A in the transcript selects the transcript alone, ready to copy.
  trascrizione.addEventListener("keydown", function (evento) {
    if ((evento.ctrlKey || evento.metaKey) && !evento.altKey && (evento.key === "a" || evento.key === "A")) {
      evento.preventDefault();
      getSelection().selectAllChildren(trascrizione);
    }
  });

  riga.addEventListener("keydown", function (evento) {
    if (evento.isComposing) {
      return;
    }
    if (evento.key === "Enter") {
      evento.preventDefault();
      inviaRiga();
    } else if (evento.ctrlKey && !evento.altKey && !evento.metaKey && (evento.key === "d" || evento.key === "D")) {
      evento.preventDefault();
      chiudiRiga();
    }
  });

  // Text with line ends in it, pasted or put in by a phone's keyboard
  // without a key event: what comes before the last line end is sent at
  // once, as one piece; what follows it stays in the line. A line with no
  // end longer than a person types goes to the program as it is, as a
  // terminal would hand it over: the browser's box takes seconds a key
  // over a line of megabytes.
  function separa(prima, dopo) {
    const testo = prima.replace(/\r\n?/g, "\n");
    const ultimo = testo.lastIndexOf("\n");
    if (ultimo < 0) {
      if (testo.length + dopo.length <= LUNGA) {
        return false;
      }
      poniRiga(dopo);
      riga.setSelectionRange(0, 0);
      manda(testo);
      return true;
    }
    const resto = testo.slice(ultimo + 1);
    poniRiga(resto + dopo);
    riga.setSelectionRange(resto.length, resto.length);
    manda(testo.slice(0, ultimo + 1));
    return true;
  }

  // A line end put in alone, as a phone's keyboard gives its Enter key
  // without a key event, sends the whole line, wherever the caret was.
  riga.addEventListener("input", function () {
    const valore = riga.value;
    const a = valore.indexOf("\n");
    if (a >= 0 && valore.indexOf("\n", a + 1) < 0 && valore.slice(0, a) + valore.slice(a + 1) === rigaPrima) {
      poniRiga(rigaPrima);
      inviaRiga();
    } else if (!separa(valore, "")) {
      rigaPrima = valore;
    }
  });

  // A paste is taken by the page: a browser's editor takes seconds over one
  // of a few thousand lines.
  riga.addEventListener("paste", function (evento) {
    const testo = evento.clipboardData ? evento.clipboardData.getData("text/plain") : "";
    if (testo === "" || riga.disabled) {
      return;
    }
    const valore = riga.value;
    if (separa(valore.slice(0, riga.selectionStart) + testo, valore.slice(riga.selectionEnd))) {
      evento.preventDefault();
    }
  });

  // The send button keeps the keyboard's focus in the line, so that a
  // phone's keyboard stays open.
  invia.addEventListener("mousedown", function (evento) {
    evento.preventDefault();
  });
  invia.addEventListener("click", function () {
    inviaRiga();
    if (!riga.disabled) {
      riga.focus();
    }
  });

  // The button closes the input in one press: a half-typed line is handed
  // over first, then the end (Ctrl-D at a terminal takes a press for each).
  chiudi.addEventListener("click", function () {
    if (riga.value !== "") {
      chiudiRiga();
    }
    chiudiRiga();
    if (!riga.disabled) {
      riga.focus();
    }
  });

  function comandi(attivi) {
    riga.disabled = !attivi;
    invia.disabled = !attivi;
    chiudi.disabled = !attivi;
  }

  // 130 is what a shell gives a program that Ctrl-C stopped: 128 and the
  // number of its signal, 2.
  const INTERROTTO = 130;

  function motivo(codice) {
    if (codice === 0) {
      return "tutto regolare";
    }
    if (codice === 1) {
      return "l'input si è chiuso prima del numero da convertire";
    }
    if (codice === 2) {
      return "il programma non è riuscito a leggere o a scrivere";
    }
    if (codice === INTERROTTO) {
      return "interrotto con «Ferma», come con Ctrl+C in un terminale";
    }
    return "il programma ha segnalato un problema";
  }

  // The end of a run, told as a shell tells it. «Ferma» ends the run as
  // Ctrl-C ends it at a terminal: what the program wrote stays, the
  // terminal shows ^C, and the shell's status is 130.
  function termina(c, codice) {
    accoda(c.decodifica.decode());
    svuota();
    if (codice === INTERROTTO) {
      mostra("^C\n");
    }
    c.finita = true;
    if (c.lettore) {
      c.lettore.cancel().catch(() => {});
    }
    comandi(false);
    statoPagina("finito");
    const parti = [
      crea("strong", null, [`Il programma è terminato con stato di uscita ${codice}: ${motivo(codice)}.`]),
      document.createTextNode(
        " Lo stato di uscita è il numero con cui un programma dice al sistema com'è andata: " +
          (codice === INTERROTTO
            ? "130 vuol dire che è stato fermato prima della fine, e il resto dell'input non è stato letto."
            : "0 vuol dire senza errori."),
      ),
    ];
    stato.replaceChildren(...parti);
    ricomincia.hidden = false;
    ricomincia.focus({ preventScroll: true });
    prossimo();
  }

  elemento("ferma").addEventListener("click", function () {
    const c = esecuzione;
    if (c !== null && !c.finita) {
      termina(c, INTERROTTO);
    }
  });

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
  function avvisa(titolo, consiglio, errore) {
    messaggio(avvio, titolo, consiglio, errore);
  }
  // What the page says of a file beside its run; the next run clears it.
  function avverti(titolo, testo, errore) {
    messaggio(avvertenza, titolo, testo, errore);
  }

  const ALTROVE =
    "Prova con un altro browser, oppure usa travasio come programma per Windows o per Linux: " +
    "si trova tra i file della stessa versione di questa pagina (chiedilo a chi te l'ha data).";

  function guasto(c, errore) {
    svuota();
    c.finita = true;
    daLeggere.length = 0;
    comandi(false);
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
  function avvia(file) {
    if (blocchi.length > 0) {
      segna(file ? `── Nuova sessione: richieste dal file «${file.nome}» ──` : "── Nuova sessione ──");
    }
    blocco = null;
    const c = Esecuzione(file);
    esecuzione = c;
    daMostrare = [];
    daMostrareLunghezza = 0;
    come.nuovaEsecuzione();
    // A run ended for a file to start keeps its end in sight meanwhile.
    const prima = file ? stato.querySelector("strong") : null;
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
    ricomincia.hidden = true;
    apri.disabled = false;
    poniRiga("");
    comandi(!file);
    statoPagina("occupato");
    if (file) {
      leggiFile(c);
    } else {
      riga.focus({ preventScroll: true });
    }
    eseguiModulo(modulo, Canale(c)).then(
      (codice) => viva(c) && termina(c, codice),
      (errore) => viva(c) && guasto(c, errore),
    );
  }

  // A file is read a stretch at a time, as the program takes it, so that
  // a file of any size costs the page no more than RISERVA bytes: as a
  // terminal's `<` gives the program the disk's file.
  function leggiFile(c) {
    const lettore = c.file.byte.stream().getReader();
    const esame = Esame(c.file.nome);
    c.lettore = lettore;
    const avanti = function () {
      if (!viva(c)) {
        return;
      }
      if (c.inCoda > RISERVA) {
        c.riprendi = avanti;
        return;
      }
      lettore.read().then(
        function (letto) {
          if (!viva(c)) {
            return;
          }
          if (letto.done) {
            esame(null);
            consegna(c, new Uint8Array(0), false);
            return;
          }
          esame(letto.value);
          consegna(c, letto.value, false);
          avanti();
        },
        function (errore) {
          if (!viva(c)) {
            return;
          }
          avverti(
            `Il browser non è riuscito a leggere il file «${c.file.nome}» fino in fondo.`,
            (c.file.byte.size >= 2 ** 31
              ? "Il file è più grande di 2 GB, e questo browser non legge file così grandi. "
              : "Il file può essere stato spostato, cambiato o cancellato dopo la scelta. ") +
              "Al programma la lettura risulta fallita, come a un programma che legge da un disco guasto. " +
              "Per un file molto grande usa travasio come programma per Windows o per Linux: travasio < file.",
            errore,
          );
          c.pezzi.push({ errore: { wasiErrno: 29 } });
          sveglia(c);
        },
      );
    };
    avanti();
  }

  // Whether a file is UTF-8 text, as the program expects: told beside its
  // run, which goes on all the same, as `travasio < file` would. Notepad's
  // «Unicode» (UTF-16) puts a NUL beside each character of the ASCII range;
  // a picture or a document has NULs too; other encodings are not valid
  // UTF-8. Only the file's first stretch is looked at for NULs, and its
  // bytes as they come for UTF-8.
  function Esame(nome) {
    const decodifica = new TextDecoder("utf-8", { fatal: true });
    let primo = true;
    let detto = false;
    const salvaCome =
      " Il programma ne legge i byte così come sono, come farebbe travasio < file in un terminale, e vi trova " +
      "caratteri che non sono cifre. Per salvarlo come testo UTF-8 da Blocco note: apri il file, scegli File › " +
      "«Salva con nome», in «Codifica» scegli «UTF-8» e salva; poi apri il nuovo file con «Apri un file di input…».";
    const di = (titolo, perche) => {
      if (!detto) {
        detto = true;
        avverti(`Il file «${nome}» non è testo UTF-8: ${titolo}.`, perche + salvaCome);
      }
    };
    return function (byte) {
      if (detto) {
        return;
      }
      if (byte === null) {
        try {
          decodifica.decode();
        } catch {
          di("finisce a metà di un carattere", "Il suo ultimo carattere è tronco.");
        }
        return;
      }
      if (primo) {
        primo = false;
        const inizio = byte.subarray(0, 4096);
        const [pari, dispari] = [0, 1].map((resto) => inizio.filter((b, i) => i % 2 === resto && b === 0).length);
        const meta = inizio.length / 2;
        if ((inizio[0] === 0xff && inizio[1] === 0xfe) || (dispari > 0.3 * meta && pari < 0.05 * meta)) {
          di("è in UTF-16 LE", "In Blocco note questa codifica si chiama «UTF-16 LE» (un tempo «Unicode»).");
          return;
        }
        if ((inizio[0] === 0xfe && inizio[1] === 0xff) || (pari > 0.3 * meta && dispari < 0.05 * meta)) {
          di("è in UTF-16 BE", "In Blocco note questa codifica si chiama «UTF-16 BE» (un tempo «Unicode big endian»).");
          return;
        }
        if (inizio.includes(0)) {
          di(
            "contiene byte nulli",
            "Un file di testo non ne ha: forse è un'immagine, un documento o un file salvato in un'altra codifica.",
          );
          return;
        }
      }
      try {
        decodifica.decode(byte, { stream: true });
      } catch {
        di(
          "ha byte che in UTF-8 non formano caratteri",
          "Forse è stato salvato in un'altra codifica, come ANSI (Windows-1252).",
        );
      }
    };
  }

  // Files wait here, in the order chosen or dropped, each for the run
  // before it to end.
  const daLeggere = [];

  function esegui(files) {
    if (modulo === null) {
      return;
    }
    for (const f of files) {
      daLeggere.push({ nome: f.name, byte: f });
    }
    prossimo();
  }

  // The next file starts once the run going on has ended and told its end:
  // a file's run ends by itself; a typed run has its input closed, as at a
  // terminal, after what was sent to it.
  function prossimo() {
    if (daLeggere.length === 0 || corpo.dataset.stato === "guasto") {
      return;
    }
    const c = esecuzione;
    if (c !== null && !c.finita) {
      if (!c.file && !c.chiusa) {
        c.chiusa = true;
        poniRiga("");
        comandi(false);
        consegna(c, new Uint8Array(0), true);
      }
      return;
    }
    avvia(daLeggere.shift());
  }

  ricomincia.addEventListener("click", function () {
    avvia(null);
  });
  // A key held down past the end does not start the program again. Enter
  // is taken here, not left to the button: Firefox stops turning it into a
  // click once the page has saved a file.
  ricomincia.addEventListener("keydown", function (evento) {
    if (evento.key === "Enter" || evento.repeat) {
      evento.preventDefault();
      if (!evento.repeat) {
        avvia(null);
      }
    }
  });

  apri.addEventListener("click", function () {
    sceltaFile.click();
  });
  sceltaFile.addEventListener("change", function () {
    esegui([...sceltaFile.files]);
    sceltaFile.value = "";
  });

  // A file dragged over the page shows where it goes; the count of enters
  // and leaves tells when it has left the page.
  let sopra = 0;
  const porta = (evento) => evento.dataTransfer && [...evento.dataTransfer.types].includes("Files");
  document.addEventListener("dragenter", function (evento) {
    if (porta(evento)) {
      sopra++;
      bersaglio.hidden = false;
    }
  });
  document.addEventListener("dragleave", function (evento) {
    if (porta(evento) && --sopra <= 0) {
      sopra = 0;
      bersaglio.hidden = true;
    }
  });
  document.addEventListener("dragover", function (evento) {
    if (porta(evento)) {
      evento.preventDefault();
      evento.dataTransfer.dropEffect = "copy";
      bersaglio.hidden = false;
    }
  });
  document.addEventListener("drop", function (evento) {
    sopra = 0;
    bersaglio.hidden = true;
    if (evento.dataTransfer && evento.dataTransfer.files.length > 0) {
      evento.preventDefault();
      esegui([...evento.dataTransfer.files]);
    }
  });

  // The text a terminal's scrollback would hold, the marks of each new run
  // on lines of their own.
  function testoSessione() {
    let testo = potata
      ? `[Il testo più vecchio della sessione è stato eliminato: la pagina ne conserva gli ultimi ${LIMITE.toLocaleString("it-IT")} caratteri circa.]\n`
      : "";
    for (const b of blocchi) {
      if (b.el.className === "ripresa" && testo !== "" && !testo.endsWith("\n")) {
        testo += "\n";
      }
      testo += b.el.textContent;
    }
    return testo;
  }

  // A saved session is named with its local date and time, and says them on
  // its first line, so that a teacher's folder of a class's files keeps them
  // apart: travasio-sessione-2027-01-03-1405.txt.
  const MESI = [
    "gennaio",
    "febbraio",
    "marzo",
    "aprile",
    "maggio",
    "giugno",
    "luglio",
    "agosto",
    "settembre",
    "ottobre",
    "novembre",
    "dicembre",
  ];
  const due = (n) => String(n).padStart(2, "0");

  elemento("salva").addEventListener("click", function () {
    const ora = new Date();
    const data = `${ora.getFullYear()}-${due(ora.getMonth() + 1)}-${due(ora.getDate())}-${due(ora.getHours())}${due(ora.getMinutes())}`;
    const intestazione =
      `Sessione di travasio del ${ora.getDate()} ${MESI[ora.getMonth()]} ${ora.getFullYear()}, ` +
      `ore ${due(ora.getHours())}:${due(ora.getMinutes())}\n\n`;
    const dati = new Blob([intestazione + testoSessione()], { type: "text/plain;charset=utf-8" });
    const collegamento = crea("a");
    collegamento.href = URL.createObjectURL(dati);
    collegamento.download = `travasio-sessione-${data}.txt`;
    document.body.appendChild(collegamento);
    collegamento.click();
    collegamento.remove();
    setTimeout(() => URL.revokeObjectURL(collegamento.href), 60000);
  });
  // About how many A4 pages the page prints on: the transcript's lines as
  // they wrap at the print's width, and the working's blocks, where it is
  // open. A print that would run long is said first: asked at «Stampa»;
  // at the browser's own print (Ctrl+P), which a page cannot stop, told in
  // a note below the buttons. Printed, the transcript runs in two columns
  // of about COLONNE characters.
  const RIGHE_PAGINA = 140;
  const COLONNE = 46;
  const CALCOLI_PAGINA = 4;
  const TROPPE = 20;
  function pagineStampa() {
    let righe = 0;
    for (const b of blocchi) {
      for (const l of b.el.textContent.split("\n")) {
        righe += Math.max(1, Math.ceil(l.length / COLONNE));
      }
    }
    return Math.ceil(righe / RIGHE_PAGINA + come.aperti() / CALCOLI_PAGINA);
  }

  let stampaChiesta = false;
  elemento("stampa").addEventListener("click", function () {
    const pagine = pagineStampa();
    if (pagine <= TROPPE || confirm(`La stampa occuperebbe circa ${pagine} pagine. Stampare comunque?`)) {
      stampaChiesta = true;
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
          "Per tenere la sessione senza carta, usa «Salva la sessione».",
      );
    }
  });

  // What the page shows only once its script runs.
  avvio.hidden = true;
  elemento("salva").disabled = false;
  elemento("stampa").disabled = false;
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
      avvia(null);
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
