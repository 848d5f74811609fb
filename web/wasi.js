// The host of travasio.wasm: the WASI calls that the module imports, each
// over a channel of the caller's, as src/Sistema.cpp gives the program the
// system's. The page imports this module and node runs it; neither builds it.
//
//   esegui(modulo, canale) -> Promise of the exit status
//
// canale.leggi(quanti): a Uint8Array of at most quanti bytes, empty at the end
//   of the input, or a Promise of one while nothing is at hand yet: the module
//   is then paused inside its read (asyncify) and resumed when it settles.
// canale.scrivi(bytes): standard output; bytes views the module's memory.
// canale.errori(bytes), if there is one: standard error; else scrivi has it.
// canale.pronto(): whether a read would find input without waiting.
// A leggi or scrivi that throws fails the call with the WASI error number in
// the thrown value's wasiErrno, or EIO.
const SUCCESSO = 0;
const EBADF = 8;
const EINVAL = 28;
const EIO = 29;
const ESPIPE = 70;
const ENOTSUP = 58;

const OROLOGIO = 0;
const LETTURA = 1;
const SCRITTURA = 2;

// One page of memory beyond the program's, for the saved stack of a
// paused read. The program allocates nothing, so nothing else is there.
const PAGINA = 65536;

// What proc_exit throws to end the run, caught in esegui alone.
class Uscita {
  constructor(stato) {
    this.stato = stato;
  }
}

function numeroErrore(errore) {
  if (errore instanceof Uscita) {
    throw errore;
  }
  return errore !== null && typeof errore === "object" && Number.isInteger(errore.wasiErrno) ? errore.wasiErrno : EIO;
}

function ospite(canale) {
  const host = {
    istanza: null,
    attesa: null, // the Promise that a paused read waits on
    giunti: null, // what it gave, handed over when the read is made again
    riavvolta: false,
    pila: 0, // where the paused read's stack is saved, in the host's page
  };
  const memoria = () => host.istanza.exports.memory;
  const vista = () => new DataView(memoria().buffer);
  const byte = (dove, quanti) => new Uint8Array(memoria().buffer, dove, quanti);

  // Scatters what was read over the iovecs, in order.
  function Distribuisci(v, iovec, quanti, letti) {
    let fatti = 0;
    for (let i = 0; i < quanti && fatti < letti.length; i++) {
      const dove = v.getUint32(iovec + 8 * i, true);
      const misura = v.getUint32(iovec + 8 * i + 4, true);
      const parte = letti.subarray(fatti, fatti + misura);
      byte(dove, parte.length).set(parte);
      fatti += parte.length;
    }
    return fatti;
  }

  function Capienza(v, iovec, quanti) {
    let totale = 0;
    for (let i = 0; i < quanti; i++) {
      totale += v.getUint32(iovec + 8 * i + 4, true);
    }
    return totale;
  }

  // A read that finds nothing yet unwinds the module's stack into the
  // host's page; the same call, made again as the stack is rewound,
  // takes what the Promise gave.
  function fd_read(fd, iovec, quanti, letti) {
    const esportate = host.istanza.exports;
    let presi;
    if (host.riavvolta) {
      esportate.asyncify_stop_rewind();
      host.riavvolta = false;
      presi = host.giunti;
      host.giunti = null;
    } else {
      if (fd !== 0) {
        return EBADF;
      }
      try {
        presi = canale.leggi(Capienza(vista(), iovec, quanti));
      } catch (errore) {
        return numeroErrore(errore);
      }
      if (presi instanceof Promise) {
        if (typeof esportate.asyncify_start_unwind !== "function") {
          return ENOTSUP;
        }
        host.attesa = presi;
        const v = vista();
        v.setUint32(host.pila, host.pila + 8, true);
        v.setUint32(host.pila + 4, host.pila + PAGINA, true);
        esportate.asyncify_start_unwind(host.pila);
        return SUCCESSO;
      }
    }
    if (typeof presi === "number") {
      return presi;
    }
    const v = vista();
    v.setUint32(letti, Distribuisci(v, iovec, quanti, presi), true);
    return SUCCESSO;
  }

  function fd_write(fd, iovec, quanti, scritti) {
    const verso = fd === 1 ? canale.scrivi : fd === 2 ? canale.errori || canale.scrivi : null;
    if (verso === null) {
      return EBADF;
    }
    const v = vista();
    let totale = 0;
    try {
      for (let i = 0; i < quanti; i++) {
        const dove = v.getUint32(iovec + 8 * i, true);
        const misura = v.getUint32(iovec + 8 * i + 4, true);
        if (misura > 0) {
          verso.call(canale, byte(dove, misura));
          totale += misura;
        }
      }
    } catch (errore) {
      return numeroErrore(errore);
    }
    vista().setUint32(scritti, totale, true);
    return SUCCESSO;
  }

  function fd_close(fd) {
    return fd >= 0 && fd <= 2 ? SUCCESSO : EBADF;
  }

  // Standard input and output are streams.
  function fd_seek(fd) {
    return fd >= 0 && fd <= 2 ? ESPIPE : EBADF;
  }

  // Answers at once what holds now: input at hand for descriptor 0,
  // output always ready, a descriptor of neither, a clock of timeout 0
  // (the program's poll asks no other). Where nothing holds, WASI would
  // have the call wait, and only fd_read can pause: it fails with
  // ENOTSUP, since an answer of no event would send a caller waiting
  // for input round to ask again without end.
  function poll_oneoff(ingresso, uscita, quante, eventi) {
    if (quante === 0) {
      return EINVAL;
    }
    const v = vista();
    let fatti = 0;
    for (let i = 0; i < quante; i++) {
      const sub = ingresso + 48 * i;
      const tipo = v.getUint8(sub + 8);
      const fd = v.getUint32(sub + 16, true);
      let errore = SUCCESSO;
      if (tipo === LETTURA) {
        if (fd !== 0) {
          errore = EBADF;
        } else if (!canale.pronto()) {
          continue;
        }
      } else if (tipo === SCRITTURA) {
        errore = fd === 1 || fd === 2 ? SUCCESSO : EBADF;
      } else if (tipo === OROLOGIO) {
        if (v.getBigUint64(sub + 24, true) !== 0n) {
          continue;
        }
      } else {
        return EINVAL;
      }
      const ev = uscita + 32 * fatti++;
      byte(ev, 32).fill(0);
      v.setBigUint64(ev, v.getBigUint64(sub, true), true);
      v.setUint16(ev + 8, errore, true);
      v.setUint8(ev + 10, tipo);
    }
    if (fatti === 0) {
      return ENOTSUP;
    }
    v.setUint32(eventi, fatti, true);
    return SUCCESSO;
  }

  function proc_exit(stato) {
    throw new Uscita(stato);
  }

  host.importazioni = {
    wasi_snapshot_preview1: { fd_read, fd_write, fd_close, fd_seek, poll_oneoff, proc_exit },
  };
  return host;
}

// Runs _start until it returns for good: each time it returns with a
// read paused, waits for that read's bytes and rewinds into it.
export async function esegui(modulo, canale) {
  const host = ospite(canale);
  host.istanza = await WebAssembly.instantiate(modulo, host.importazioni);
  const esportate = host.istanza.exports;
  host.pila = esportate.memory.grow(1) * PAGINA;
  try {
    esportate._start();
    while (host.attesa !== null) {
      esportate.asyncify_stop_unwind();
      const attesa = host.attesa;
      host.attesa = null;
      try {
        host.giunti = await attesa;
      } catch (errore) {
        host.giunti = numeroErrore(errore);
      }
      host.riavvolta = true;
      esportate.asyncify_start_rewind(host.pila);
      esportate._start();
    }
  } catch (errore) {
    if (errore instanceof Uscita) {
      return errore.stato;
    }
    throw errore;
  }
  return 0;
}
