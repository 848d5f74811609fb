// The typed lines that the program read since it last wrote, for «Come si
// fa»: the answer of a write was typed as the one line read before it. The
// line is read as the program reads it (web/lettura.js), at the prompt that
// the output before it ended with; a line that holds more than the program
// read there is told to `avvisa`, until the next line is read.
import { avviso, domandaDi, senzaSpazi } from "./lettura.js";

export function letto({ avvisa }) {
  // A byte order mark at the start of a line is the line's own, as the
  // program reads it: the decoder keeps it.
  const decodifica = new TextDecoder("utf-8", { ignoreBOM: true });
  // The line being read, in pieces; how many whole lines were read, the
  // last of them kept; the end of the output, where the prompt is.
  let parti = [];
  let lette = 0;
  let letta = null;
  let coda = "";

  // A read of a typed piece: part of a line, or its end. A new line read
  // takes away what was said of the one before.
  function preso(byte) {
    parti.push(byte);
    if (byte[byte.length - 1] === 10 || (byte.length === 0 && parti.length > 1)) {
      letta = parti;
      parti = [];
      lette++;
      avvisa(null);
    }
  }

  // A write of the program's `testo`: the one typed line read since the
  // program last wrote, if it was one word, is what the answer of this
  // write was typed as. The count starts again.
  function scritto(testo) {
    const pezzi = lette === 1 ? letta : null;
    const domanda = domandaDi(coda);
    coda = (coda + testo).slice(-40);
    lette = 0;
    letta = null;
    if (pezzi === null) {
      return null;
    }
    // A character may lie across two pieces.
    const riga = (pezzi.map((p) => decodifica.decode(p, { stream: true })).join("") + decodifica.decode()).replace(
      /\n$/,
      "",
    );
    avvisa(avviso(riga, domanda));
    const parola = senzaSpazi(riga);
    return parola !== "" && parola.length <= 64 && !/[ \t\n\r\v\f]/.test(parola) ? parola : null;
  }

  return { preso, scritto };
}
