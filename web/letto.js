// The typed lines that the program read since it last wrote, for «Come si
// fa»: the answer of a write was typed as the one line read before it.

export function letto() {
  const decodifica = new TextDecoder();
  // The line being read, in pieces; how many whole lines were read, the
  // last of them kept.
  let parti = [];
  let lette = 0;
  let letta = null;

  // A read of a typed piece: part of a line, or its end.
  function preso(byte) {
    parti.push(byte);
    if (byte[byte.length - 1] === 10 || (byte.length === 0 && parti.length > 1)) {
      letta = parti;
      parti = [];
      lette++;
    }
  }

  // The one typed line read since the program last wrote, if it was one
  // word: what the answer of this write was typed as. The count starts
  // again.
  function scritto() {
    const pezzi = lette === 1 ? letta : null;
    lette = 0;
    letta = null;
    if (pezzi === null) {
      return null;
    }
    const parola = pezzi
      .map((p) => decodifica.decode(p))
      .join("")
      .trim();
    return parola !== "" && parola.length <= 64 && !/\s/.test(parola) ? parola : null;
  }

  return { preso, scritto };
}
