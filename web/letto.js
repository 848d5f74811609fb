// The typed lines that the program read since it last wrote, for «Come si
// fa»: the answer of a write was typed as the one line read before it. Each
// line is read as the program reads it (web/lettura.js): the first at the
// prompt that the output before it ended with, each next one at the prompt
// that the one before leaves the program at, as when lines are pasted at
// once; a line that holds more than the program read at its prompt is told
// to `avvisa` (of several read between two writes, the last that held more,
// quoted), until the next line is read.
import { avviso, domandaDi, seguente, senzaSpazi, spazio } from "./lettura.js";

// The longest line looked at, in bytes: what is told is for a line typed by
// hand, and a long paste costs nothing here.
const LUNGA = 4096;
// The most lines read between two writes that are followed prompt by prompt.
const RIGHE = 256;

export function letto({ avvisa }) {
  // A byte order mark at the start of a line is the line's own, as the
  // program reads it: the decoder keeps it.
  const decodifica = new TextDecoder("utf-8", { ignoreBOM: true });
  // The line being read: its pieces (none past LUNGA bytes), how many, its
  // bytes; the whole lines read since the last write, each its pieces or
  // null if too long, and how many; the end of the output, where the
  // prompt is.
  let parti = [];
  let pezzi = 0;
  let misura = 0;
  let lette = [];
  let contate = 0;
  let coda = "";

  // A read of a typed piece: part of a line, or its end. A new line read
  // takes away what was said of the one before.
  function preso(byte) {
    pezzi++;
    misura += byte.length;
    if (misura <= LUNGA) {
      parti.push(byte);
    }
    if (byte[byte.length - 1] === 10 || (byte.length === 0 && pezzi > 1)) {
      if (++contate <= RIGHE) {
        lette.push(misura <= LUNGA ? parti : null);
      }
      parti = [];
      pezzi = 0;
      misura = 0;
      avvisa(null);
    }
  }

  // A character may lie across two pieces.
  const testo = (p) =>
    p === null
      ? null
      : (p.map((x) => decodifica.decode(x, { stream: true })).join("") + decodifica.decode()).replace(/\n$/, "");

  // A write of the program's `uscita`: the one typed line read since the
  // program last wrote, if it was one word, is what the answer of this
  // write was typed as. The count starts again.
  function scritto(uscita) {
    const righe = contate <= RIGHE ? lette.map(testo) : [];
    const una = contate === 1 ? righe[0] : null;
    let domanda = domandaDi(coda);
    coda = (coda + uscita).slice(-40);
    lette = [];
    contate = 0;
    // The last line that held more, named where there were several.
    let detto = null;
    for (const riga of righe) {
      if (riga === null || domanda === null) {
        break;
      }
      detto = avviso(riga, domanda, righe.length > 1) ?? detto;
      domanda = seguente(riga, domanda);
    }
    if (detto !== null) {
      avvisa(detto);
    }
    if (una === null) {
      return null;
    }
    const parola = senzaSpazi(una);
    return parola !== "" && parola.length <= 64 && ![...parola].some(spazio) ? parola : null;
  }

  return { preso, scritto };
}
