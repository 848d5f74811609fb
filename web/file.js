// The files of requests: chosen with «Apri un file di richieste…» or dropped on
// the page, they wait in order, each for the run before it to end, and each
// is the whole input of a run of its own, as `travasio < richieste.txt` is.
// A file is read a stretch at a time as the program takes it, so that a
// file of any size costs the page no more than a few megabytes, as a
// terminal's `<` gives the program the disk's file; its bytes are looked at
// for UTF-8 as they come. Long work shows how far it has gone, with
// «Ferma», which stops the run and the files waiting as Ctrl-C does at a
// terminal. A file's name is shown with its control characters escaped.

// How long work goes on before the page shows its progress.
const MOMENTO_MS = 100;

// The files' part, given its elements (the «Apri» button apri, the file
// input scelta, the drop's target bersaglio, the progress: riquadro, its
// text lavoro, its bar barra, and «Ferma» ferma) and the terminal's doings:
// the run going on (corrente), whether the page can no longer run
// (guasta), a new run on a file (lancia), the end of a typed run's input
// (chiudi), a run stopped with the files that were waiting (interrompi),
// a word said beside the run (avverti).
export function fileDiInput({ apri, scelta, bersaglio, riquadro, lavoro, barra, ferma, ...terminale }) {
  const { corrente, guasta, lancia, chiudi, interrompi, avverti } = terminale;
  // The files waiting, in the order chosen or dropped.
  const daLeggere = [];
  // Whether the page runs at all: files wait for nothing until it does.
  let pronta = false;

  function metti(files) {
    if (!pronta) {
      return;
    }
    for (const f of files) {
      daLeggere.push({ nome: nomeVisibile(f.name), byte: f });
    }
    prossimo();
  }

  // The next file starts once the run going on has ended and told its end:
  // a file's run ends by itself; a typed run has its input closed, as at a
  // terminal, after what was sent to it.
  function prossimo() {
    if (daLeggere.length === 0 || guasta()) {
      return;
    }
    const c = corrente();
    if (c !== null && c.viva()) {
      if (!c.file) {
        chiudi(c);
      }
      return;
    }
    lancia(daLeggere.shift());
  }

  // «Ferma» stops the run and the files waiting after it, as Ctrl-C at a
  // shell stops a loop over files, not the file being read alone.
  ferma.addEventListener("click", function () {
    const c = corrente();
    if (c !== null && c.viva()) {
      interrompi(c, daLeggere.splice(0));
    }
  });

  apri.addEventListener("click", function () {
    scelta.click();
  });
  scelta.addEventListener("change", function () {
    metti([...scelta.files]);
    scelta.value = "";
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
      metti([...evento.dataTransfer.files]);
    }
  });

  // A file read into a run's input (dati) a stretch at a time, from
  // `comincia` until `ferma`, no further ahead of the program than the input
  // holds.
  function lettura(f, dati) {
    const lettore = f.byte.stream().getReader();
    const esame = esamina(f.nome, avverti);
    let fermata = false;
    const avanti = function () {
      if (fermata || dati.piena(avanti)) {
        return;
      }
      lettore.read().then(
        function (letto) {
          if (fermata) {
            return;
          }
          if (letto.done) {
            esame(null);
            dati.consegna(new Uint8Array(0), false);
            return;
          }
          esame(letto.value);
          dati.consegna(letto.value, false);
          avanti();
        },
        function (errore) {
          if (fermata) {
            return;
          }
          avverti(
            `Il browser non è riuscito a leggere il file «${f.nome}» fino in fondo.`,
            (f.byte.size >= 2 ** 31
              ? "Il file è più grande di 2 GB, e questo browser non legge file così grandi. "
              : "Il file può essere stato spostato, cambiato o cancellato dopo la scelta. ") +
              "Al programma la lettura risulta fallita, come a un programma che legge da un disco guasto. " +
              "Per un file molto grande usa travasio come programma per Windows o per Linux: travasio < file.",
            errore,
          );
          dati.guasta({ wasiErrno: 29 });
        },
      );
    };
    return {
      comincia: avanti,
      ferma() {
        fermata = true;
        lettore.cancel().catch(() => {});
      },
    };
  }

  // How far a run's long work has gone: the bytes the program has read of
  // all it has been given since it last waited for input (of a file, of the
  // whole file). What a screen reader hears changes at each tenth, not at
  // every frame.
  function progresso(dati, f) {
    // Where the work shown started: the bytes read then, and when.
    let base = 0;
    let dal = performance.now();
    let percento = -1;
    return {
      avanza() {
        if (performance.now() - dal < MOMENTO_MS) {
          return;
        }
        const tutti = (f ? f.byte.size : dati.dati()) - base;
        const fatti = Math.min(dati.presi() - base, tutti);
        barra.max = Math.max(tutti, 1);
        barra.value = fatti;
        const decimi = tutti > 0 ? Math.floor((10 * fatti) / tutti) * 10 : 0;
        if (decimi !== percento || riquadro.hidden) {
          percento = decimi;
          lavoro.textContent =
            `Il programma sta lavorando: ha letto ${percentuale(decimi)} ` +
            (f
              ? `del file «${f.nome}» (${misura(fatti)} di ${misura(tutti)}).`
              : `dell'input (${misura(fatti)} di ${misura(tutti)}).`) +
            (daLeggere.length === 1
              ? " Poi c'è un altro file in attesa."
              : daLeggere.length > 1
                ? ` Poi ci sono altri ${daLeggere.length} file in attesa.`
                : "");
        }
        riquadro.hidden = false;
      },
      // The program was given more after waiting: the work starts anew.
      riparti() {
        base = dati.presi();
        dal = performance.now();
        percento = -1;
      },
    };
  }

  return {
    lettura,
    progresso,
    prossimo,
    // The page runs: files may come.
    pronta() {
      pronta = true;
    },
    // The page can no longer run: the files waiting go.
    scarta() {
      daLeggere.length = 0;
    },
    // No work going on to show.
    cela() {
      riquadro.hidden = true;
    },
  };
}

// The characters of a file's name that would break the line it is shown on
// or turn the text around it (a line end, a tab, U+202E, ...), escaped as
// a programmer writes them: \n, \r, \t, \u202E.
const CONTROLLI = /[\p{Cc}\u061c\u200b\u200e\u200f\u2028\u2029\u202a-\u202e\u2066-\u2069\ufeff]/gu;
const SEGNI = { "\n": "\\n", "\r": "\\r", "\t": "\\t" };
export const nomeVisibile = (nome) =>
  nome.replace(CONTROLLI, (c) => SEGNI[c] ?? "\\u" + c.charCodeAt(0).toString(16).toUpperCase().padStart(4, "0"));

// A percentage with its article, as Italian says it, and a space that does
// not break before the sign: «lo 0 %», «il 10 %», «l'80 %».
export function percentuale(n) {
  const vocale = n === 1 || n === 8 || n === 11 || (n >= 80 && n < 90);
  return `${n === 0 ? "lo " : vocale ? "l'" : "il "}${n}\u00a0%`;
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

// Whether a file is UTF-8 text, as the program expects: told beside its
// run (avverti), which goes on all the same, as `travasio < file` would.
// Notepad's «Unicode» (UTF-16) puts a NUL beside each character of the
// ASCII range; a picture or a document has NULs too; other encodings are
// not valid UTF-8. Only the file's first stretch is looked at for NULs, and
// its bytes as they come for UTF-8: the function returned takes each
// stretch, then null at the end.
function esamina(nome, avverti) {
  const decodifica = new TextDecoder("utf-8", { fatal: true });
  let primo = true;
  let detto = false;
  const salvaCome =
    " Il programma ne legge i byte così come sono, come farebbe travasio < file in un terminale, e vi trova " +
    "caratteri che non sono cifre. Per salvarlo come testo UTF-8 con il Blocco note: apri il file, scegli File › " +
    "«Salva con nome», in «Codifica» scegli «UTF-8» e salva; poi apri il nuovo file con «Apri un file di richieste…».";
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
        di("è in UTF-16 LE", "Nel Blocco note questa codifica si chiama «UTF-16 LE» (un tempo «Unicode»).");
        return;
      }
      if ((inizio[0] === 0xfe && inizio[1] === 0xff) || (pari > 0.3 * meta && dispari < 0.05 * meta)) {
        di("è in UTF-16 BE", "Nel Blocco note questa codifica si chiama «UTF-16 BE» (un tempo «Unicode big endian»).");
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
