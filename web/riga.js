// The input line, as a terminal's line in canonical mode: Enter sends the
// line, Ctrl-D hands over what is typed without a line end (on an empty
// line, the end of the input), text pasted or put in by a phone's keyboard
// sends what comes before its last line end at once. What is sent goes to
// `manda`, which echoes it and gives it to the run; nothing is sent while
// the line takes no keys.

// The longest line the input box holds: past it, a line pasted with no
// end goes to the program as it is.
const LUNGA = 10000;

// The line in its box (campo), with its buttons «Invia» (invia) and
// «Chiudi l'input» (chiudi).
export function riga({ campo, invia, chiudi, manda }) {
  // What the line held after the page last looked at it, to tell a line
  // end put in alone from text put in with line ends.
  let prima = "";

  function spedisci(testo) {
    if (!campo.disabled) {
      manda(testo);
    }
  }

  function poni(testo) {
    campo.value = testo;
    prima = testo;
  }

  function inviaRiga() {
    const testo = campo.value;
    poni("");
    spedisci(testo + "\n");
  }

  // Ctrl-D hands over what is typed without a line end; on an empty line
  // that is nothing, which the program reads as the end of its input.
  function chiudiRiga() {
    const testo = campo.value;
    poni("");
    spedisci(testo);
  }

  campo.addEventListener("keydown", function (evento) {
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
  function separa(davanti, dopo) {
    const testo = davanti.replace(/\r\n?/g, "\n");
    const ultimo = testo.lastIndexOf("\n");
    if (ultimo < 0) {
      if (testo.length + dopo.length <= LUNGA) {
        return false;
      }
      poni(dopo);
      campo.setSelectionRange(0, 0);
      spedisci(testo);
      return true;
    }
    const resto = testo.slice(ultimo + 1);
    poni(resto + dopo);
    campo.setSelectionRange(resto.length, resto.length);
    spedisci(testo.slice(0, ultimo + 1));
    return true;
  }

  // A line end put in alone, as a phone's keyboard gives its Enter key
  // without a key event, sends the whole line, wherever the caret was.
  campo.addEventListener("input", function () {
    const valore = campo.value;
    const a = valore.indexOf("\n");
    if (a >= 0 && valore.indexOf("\n", a + 1) < 0 && valore.slice(0, a) + valore.slice(a + 1) === prima) {
      poni(prima);
      inviaRiga();
    } else if (!separa(valore, "")) {
      prima = valore;
    }
  });

  // A paste is taken by the page: a browser's editor takes seconds over one
  // of a few thousand lines.
  campo.addEventListener("paste", function (evento) {
    const testo = evento.clipboardData ? evento.clipboardData.getData("text/plain") : "";
    if (testo === "" || campo.disabled) {
      return;
    }
    const valore = campo.value;
    if (separa(valore.slice(0, campo.selectionStart) + testo, valore.slice(campo.selectionEnd))) {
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
    if (!campo.disabled) {
      campo.focus();
    }
  });

  // The button closes the input in one press: a half-typed line is handed
  // over first, then the end (Ctrl-D at a terminal takes a press for each).
  chiudi.addEventListener("click", function () {
    if (campo.value !== "") {
      chiudiRiga();
    }
    chiudiRiga();
    if (!campo.disabled) {
      campo.focus();
    }
  });

  // The line and its buttons, taking keys or not.
  function attiva(si) {
    campo.disabled = !si;
    invia.disabled = !si;
    chiudi.disabled = !si;
  }

  // What is typed and not sent, taken from the line.
  function togli() {
    const testo = campo.value;
    poni("");
    return testo;
  }

  return { poni, togli, attiva, fuoco: () => campo.focus({ preventScroll: true }) };
}
