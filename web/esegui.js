// Runs travasio.wasm under node through the project's host (web/wasi.js), on
// the process's own standard input and output, as the native program runs:
//
//   node web/esegui.js travasio.wasm
//
// Its exit status is the program's. A failed read or write goes back to the
// program as the WASI error it is, and the program tells it on standard error
// and ends with 2, as it does natively; a reader that went away (EPIPE: node
// ignores SIGPIPE) ends it quietly with 141, as SIGPIPE ends the native
// program, also where the caller ignores SIGPIPE, which node cannot see.
// A standard descriptor on /dev/null reads as empty and takes every write, as
// natively, however the caller opened it (for reading and writing too, as
// Python's subprocess.DEVNULL, node's stdio 'ignore' and a shell's <>
// open it). node opens /dev/null in just that way on a descriptor that its
// caller closed, before anything of the runner's runs, and leaves no trace
// of which it was: the runner reads and writes it as the /dev/null it is, as
// node's own WASI does. A terminal that went away is closed before node
// ends, which would otherwise restore its settings, fail, and abort.
import fs from "node:fs";
import tty from "node:tty";
import { esegui } from "./wasi.js";

// node's names of the system's errors, as WASI numbers them.
const ERRNO = {
  E2BIG: 1,
  EACCES: 2,
  EAGAIN: 6,
  EBADF: 8,
  EBUSY: 10,
  EDQUOT: 19,
  EFAULT: 21,
  EFBIG: 22,
  EINTR: 27,
  EINVAL: 28,
  EIO: 29,
  EISDIR: 31,
  ENODEV: 43,
  ENOENT: 44,
  ENOMEM: 48,
  ENOSPC: 51,
  ENOSYS: 52,
  ENOTCONN: 53,
  ENOTDIR: 54,
  ENOTSUP: 58,
  ENXIO: 60,
  EPERM: 63,
  EPIPE: 64,
  EROFS: 69,
  ESPIPE: 70,
  ETIMEDOUT: 73,
  ECONNRESET: 15,
};

// A descriptor left non-blocking says EAGAIN until it is ready; node cannot
// wait on it, so the runner sleeps a little and tries again.
const PAUSA_MS = 2;
const sonno = new Int32Array(new SharedArrayBuffer(4));

function guasto(errore) {
  return { wasiErrno: ERRNO[errore.code] || ERRNO.EIO };
}

// The terminals among the standard descriptors, at the start; any that is a
// terminal no more at the end was hung up under the program.
const terminali = [0, 1, 2].filter((fd) => tty.isatty(fd));
process.on("exit", () => {
  for (const fd of terminali) {
    if (!tty.isatty(fd)) {
      try {
        fs.closeSync(fd);
      } catch {
        // Closed already.
      }
    }
  }
});

function canale() {
  let riserva = new Uint8Array(1 << 16);
  let file = null;

  function leggi(quanti) {
    if (riserva.length < quanti) {
      riserva = new Uint8Array(quanti);
    }
    try {
      return riserva.subarray(0, fs.readSync(0, riserva, 0, quanti, null));
    } catch (errore) {
      if (errore.code === "EAGAIN" || errore.code === "EWOULDBLOCK") {
        return new Promise((fatto) => setTimeout(fatto, PAUSA_MS)).then(() => leggi(quanti));
      }
      if (errore.code === "EOF") {
        return riserva.subarray(0, 0);
      }
      throw guasto(errore);
    }
  }

  function scrivi(fd, bytes) {
    let fatti = 0;
    while (fatti < bytes.length) {
      try {
        fatti += fs.writeSync(fd, bytes, fatti, bytes.length - fatti);
      } catch (errore) {
        if (errore.code === "EAGAIN" || errore.code === "EWOULDBLOCK") {
          Atomics.wait(sonno, 0, 0, PAUSA_MS);
          continue;
        }
        throw guasto(errore);
      }
    }
  }

  // A file is always at hand; of a pipe or a terminal node cannot say, so
  // the program sends its output out before each of their reads.
  function pronto() {
    if (file === null) {
      try {
        file = fs.fstatSync(0).isFile();
      } catch {
        file = false;
      }
    }
    return file;
  }

  return {
    leggi,
    scrivi: (bytes) => scrivi(1, bytes),
    errori: (bytes) => {
      try {
        scrivi(2, bytes);
      } catch {
        // Nowhere left to tell it.
      }
    },
    pronto,
  };
}

async function principale(percorso) {
  if (percorso === undefined) {
    process.stderr.write("uso: node esegui.js travasio.wasm\n");
    return 2;
  }
  const modulo = await WebAssembly.compile(fs.readFileSync(percorso));
  return esegui(modulo, canale());
}

principale(process.argv[2]).then(
  (stato) => {
    process.exitCode = stato;
  },
  (errore) => {
    process.stderr.write(`esegui.js: ${errore && errore.message ? errore.message : errore}\n`);
    process.exitCode = 70;
  },
);
