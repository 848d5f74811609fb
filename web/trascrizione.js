// The transcript: what the program wrote and what was typed, as a
// terminal's window shows it. It is laid out in blocks of whole lines (about
// BLOCCO characters each), so that a line added lays out its block alone,
// not all the text above it, and the top is trimmed a block at a time to
// about LIMITE characters. It is kept in sight as a terminal keeps its last
// line, on a short screen and at any zoom. The program's output waits here
// until the program pauses, so that output of any size costs the page no
// more than the text that stays.

// What stays of the transcript: enough for any session a person types,
// little enough that memory stays bounded however long the page runs.
export const LIMITE = 200000;
const BLOCCO = 4096;
// Beyond a control, its focus ring: outline and offset, and a pixel.
const ANELLO = 6;

// The window scrolled so that what lies from `sopra` down to `sotto` (in
// the window's pixels, a focused control at the bottom, its ring beyond) is
// in sight, the bottom first where the window cannot hold both.
export function inFinestra(sopra, sotto) {
  const finestra = window.visualViewport;
  const cima = finestra ? finestra.offsetTop : 0;
  const fondo = cima + (finestra ? finestra.height : innerHeight);
  const giu = sotto + ANELLO - fondo;
  const su = sopra - cima;
  const di = giu > 0 ? giu : su < 0 ? Math.max(su, giu) : 0;
  if (Math.abs(di) >= 1) {
    window.scrollBy(0, di);
  }
}

// The transcript in its element (vista), kept in sight with the input line
// (campo).
export function trascrizione({ vista, campo }) {
  const blocchi = [];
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
  // The output waiting to be shown, of which only the last LIMITE
  // characters are kept.
  let daMostrare = [];
  let daMostrareLunghezza = 0;

  function nuovoBlocco(classe) {
    blocco = document.createElement("div");
    if (classe) {
      blocco.className = classe;
    }
    vista.appendChild(blocco);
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

  // A new run starts on a block of its own, after a line that marks it, as
  // a shell's command line does in a terminal's scrollback; the first run
  // needs no mark. Output left waiting is the earlier run's.
  function nuovaSessione(segno) {
    if (blocchi.length > 0) {
      nuovoBlocco("ripresa");
      blocco.appendChild(document.createTextNode(segno + "\n"));
      blocchi[blocchi.length - 1].n += segno.length + 1;
      lunghezza += segno.length + 1;
      pota();
    }
    blocco = null;
    daMostrare = [];
    daMostrareLunghezza = 0;
  }

  function alFondo() {
    vista.scrollTop = vista.scrollHeight;
    posato = vista.scrollTop;
    inFondo = true;
  }

  // As a terminal keeps its cursor and the answer before it in sight, the
  // page keeps in the window both the transcript's last line and the line
  // being typed with its focus ring, on a phone's short screen and at any
  // zoom. The line comes first where the window cannot hold both.
  function inVista() {
    if (document.activeElement === campo) {
      inFinestra(ultimaRiga(), campo.getBoundingClientRect().bottom);
    }
  }

  // The top of the transcript's last line, where its view shows it.
  function ultimaRiga() {
    const riquadro = vista.getBoundingClientRect();
    const nodo = vista.lastElementChild && vista.lastElementChild.lastChild;
    let cima = riquadro.bottom - 2 * parseFloat(getComputedStyle(vista).lineHeight);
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
  vista.addEventListener("scroll", function () {
    inFondo = Math.abs(vista.scrollTop - posato) < 2 || vista.scrollHeight - vista.scrollTop - vista.clientHeight < 4;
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

  // Ctrl-A in the transcript selects the transcript alone, ready to copy.
  vista.addEventListener("keydown", function (evento) {
    if ((evento.ctrlKey || evento.metaKey) && !evento.altKey && (evento.key === "a" || evento.key === "A")) {
      evento.preventDefault();
      getSelection().selectAllChildren(vista);
    }
  });

  function coda(da) {
    const parti = [];
    let n = 0;
    for (let i = da.length - 1; i >= 0 && n < LIMITE; i--) {
      parti.push(da[i]);
      n += da[i].length;
    }
    return parti.reverse().join("");
  }

  // The program's output, put to wait.
  function accoda(testo) {
    daMostrare.push(testo);
    daMostrareLunghezza += testo.length;
    if (daMostrareLunghezza > 4 * LIMITE) {
      daMostrare = [coda(daMostrare)];
      daMostrareLunghezza = daMostrare[0].length;
    }
  }

  // The output waiting, shown.
  function svuota() {
    if (daMostrare.length > 0) {
      const testo = coda(daMostrare);
      daMostrare = [];
      daMostrareLunghezza = 0;
      mostra(testo);
    }
  }

  // The text a terminal's scrollback would hold, the marks of each new run
  // on lines of their own.
  function testo() {
    let tutto = "";
    for (const b of blocchi) {
      if (b.el.className === "ripresa" && tutto !== "" && !tutto.endsWith("\n")) {
        tutto += "\n";
      }
      tutto += b.el.textContent;
    }
    return tutto;
  }

  // How many lines the text takes where they wrap at `colonne` characters.
  function righe(colonne) {
    let n = 0;
    for (const b of blocchi) {
      for (const l of b.el.textContent.split("\n")) {
        n += Math.max(1, Math.ceil(l.length / colonne));
      }
    }
    return n;
  }

  return { mostra, accoda, svuota, nuovaSessione, testo, righe, potata: () => potata };
}
