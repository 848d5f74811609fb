// What waits to be read by a run, as a terminal holds what was typed and
// not yet read: pieces of bytes, each read from where the last read
// stopped; an empty piece is the end of the input. From a typed piece a
// read takes at most one line, as in a terminal's canonical mode; from a
// file, as much as the program asks. A piece that is an error (a file the
// browser could not read on) fails the read, as a disk's error would.

// How much of a file waits read ahead of the program.
const RISERVA = 1 << 22;

// The input of one run; each read of a typed piece is told to `suRiga`.
export function ingresso({ suRiga }) {
  let pezzi = [];
  let testa = 0;
  let da = 0;
  // The bytes the program has read, those handed to it, those waiting.
  let presi = 0;
  let dati = 0;
  let inCoda = 0;
  // Who waits for a piece: the program's read; for room: a file's reading.
  let attesa = null;
  let riprendi = null;

  const presente = () => testa < pezzi.length;

  function prendi(quanti) {
    const pezzo = pezzi[testa];
    if (pezzo.errore) {
      throw pezzo.errore;
    }
    let fino = Math.min(pezzo.byte.length, da + quanti);
    // The line end is looked for up to where this read would stop, not
    // to the piece's end: a pasted line of megabytes is read in a time in
    // proportion to its length, not to its square.
    if (pezzo.righe) {
      const aCapo = pezzo.byte.subarray(da, fino).indexOf(10);
      if (aCapo >= 0) {
        fino = da + aCapo + 1;
      }
    }
    const byte = pezzo.byte.subarray(da, fino);
    if (pezzo.righe) {
      suRiga(byte);
    }
    da = fino;
    presi += byte.length;
    inCoda -= byte.length;
    if (da >= pezzo.byte.length) {
      pezzi[testa++] = null;
      da = 0;
      if (testa === pezzi.length) {
        pezzi = [];
        testa = 0;
      }
    }
    if (riprendi !== null && inCoda < RISERVA / 2) {
      const dopo = riprendi;
      riprendi = null;
      dopo();
    }
    return byte;
  }

  function metti(pezzo) {
    pezzi.push(pezzo);
    if (attesa !== null) {
      const risveglia = attesa;
      attesa = null;
      risveglia();
    }
  }

  return {
    presente,
    prendi,
    // Bytes handed over: typed (righe, read a line at a time) or a file's.
    consegna(byte, righe) {
      dati += byte.length;
      inCoda += byte.length;
      metti({ byte, righe });
    },
    // A read that fails, where the input stops.
    guasta(errore) {
      metti({ errore });
    },
    // `risveglia` is called when the next piece comes.
    aspetta(risveglia) {
      attesa = risveglia;
    },
    // Whether more than RISERVA bytes wait; then `dopo` is called once
    // the program has read down to half of it.
    piena(dopo) {
      if (inCoda > RISERVA) {
        riprendi = dopo;
        return true;
      }
      return false;
    },
    presi: () => presi,
    dati: () => dati,
  };
}
