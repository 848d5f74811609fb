// The shipped module through the host, in this process, against the native
// program: sessions handed over in pieces of every size, each piece given at
// once or only after a pause (a Promise), must give the native program's
// bytes and exit status. make wasm-test names both programs:
//
//   TRAVASIO_MODULO=build-wasm/travasio.wasm TRAVASIO_NATIVO=build/travasio node --test tests/web/host-modulo.test.js
"use strict";

const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const test = require("node:test");

const TravasioWasi = require("../../web/wasi.js");

const sessioni = [
  "1\n10\n0\n",
  "7\n-1\nx\n0\n",
  "1\n1073741823\n1\n1073741824\n-5\n+5\n0\n",
  "2\n1010\n2\n0101012\n2\n1111111111111111111111111111111\n2\n111111111111111111111111111111\n0\n",
  "1\n5 7\n2000000000 3\n0\n",
  "2\n+101\n2\n-1\n0\n",
  "1\r\n12\r\n0\r\n",
  "1\n",
  "2\n10",
  "",
  "1\n10\n1\n20\n1\n30\n2\n11\n2\n100\n0\n",
];
const pezzi = [1, 2, 3, 7, 8, 9, 65536];

// Hands `testo` over in pieces of `misura`, every other one after a pause;
// what is written is kept, copied.
function Canale(testo, misura, pausa) {
  const byte = Buffer.from(testo, "latin1");
  let dove = 0;
  let volta = 0;
  const canale = {
    uscita: [],
    leggi(quanti) {
      const parte = byte.subarray(dove, dove + Math.min(quanti, misura));
      dove += parte.length;
      volta++;
      if (pausa && volta % 2 === 1) {
        return new Promise((fatto) => setImmediate(() => fatto(parte)));
      }
      return parte;
    },
    scrivi(bytes) {
      canale.uscita.push(Buffer.from(bytes));
    },
    pronto: () => dove < byte.length && !pausa,
  };
  return canale;
}

test("the module through the host answers every session in pieces as the native program does", async (t) => {
  const percorso = process.env.TRAVASIO_MODULO;
  const nativo = process.env.TRAVASIO_NATIVO;
  if (!percorso || !nativo) {
    t.skip("TRAVASIO_MODULO and TRAVASIO_NATIVO name no programs (make wasm-test sets them)");
    return;
  }
  const modulo = await WebAssembly.compile(fs.readFileSync(percorso));
  for (const testo of sessioni) {
    const atteso = spawnSync(nativo, [], { input: Buffer.from(testo, "latin1") });
    for (const misura of pezzi) {
      for (const pausa of [false, true]) {
        const canale = Canale(testo, misura, pausa);
        const stato = await TravasioWasi.esegui(modulo, canale);
        const riga = `input=${JSON.stringify(testo)} pieces=${misura} pause=${pausa}`;
        assert.equal(stato, atteso.status, riga);
        assert.equal(Buffer.concat(canale.uscita).toString("latin1"), atteso.stdout.toString("latin1"), riga);
      }
    }
  }
});

// The module in a process of its own, on a channel that says EAGAIN to each
// read, as a descriptor left non-blocking does, until input comes: with
// `caso` 'poi-pronto', as soon as the program asks whether it is at hand;
// with 'mai-pronto', never; with 'nessun-evento', never, and the host's
// poll_oneoff answers no event where it would say ENOTSUP, as a host that
// cannot wait might. The process is ended after 20 s.
const figlio = `'use strict';
const fs = require('node:fs');
const TravasioWasi = require(process.env.HOST);
const caso = process.env.CASO;
if (caso === 'nessun-evento') {
    const istanzia = WebAssembly.instantiate;
    WebAssembly.instantiate = async (modulo, importazioni) => {
        const wasi = importazioni.wasi_snapshot_preview1;
        const poll = wasi.poll_oneoff;
        let istanza = null;
        wasi.poll_oneoff = (ingresso, uscita, quante, eventi) => {
            const errore = poll(ingresso, uscita, quante, eventi);
            if (errore !== 58) {
                return errore;
            }
            new DataView(istanza.exports.memory.buffer).setUint32(eventi, 0, true);
            return 0;
        };
        istanza = await istanzia(modulo, importazioni);
        return istanza;
    };
}
const dato = Buffer.from(process.env.INGRESSO, 'latin1');
let dove = 0;
let chiesto = false;
let giunto = false;
const canale = {
    leggi(quanti) {
        if (!giunto) {
            chiesto = true;
            throw { wasiErrno: 6 };
        }
        const parte = dato.subarray(dove, dove + quanti);
        dove += parte.length;
        return parte;
    },
    scrivi: (bytes) => fs.writeSync(1, bytes),
    errori: (bytes) => fs.writeSync(2, bytes),
    pronto() {
        giunto ||= chiesto && caso === 'poi-pronto';
        return giunto;
    },
};
TravasioWasi.esegui(new WebAssembly.Module(fs.readFileSync(process.env.MODULO)), canale)
    .then((stato) => { process.exitCode = stato; });
`;

test("a read that finds no input ready waits for it where the host can say, and fails where it cannot wait", (t) => {
  const percorso = process.env.TRAVASIO_MODULO;
  const nativo = process.env.TRAVASIO_NATIVO;
  if (!percorso || !nativo) {
    t.skip("TRAVASIO_MODULO and TRAVASIO_NATIVO name no programs (make wasm-test sets them)");
    return;
  }
  const ingresso = "1\n10\n0\n";
  const atteso = spawnSync(nativo, [], { input: ingresso });
  const casi = [
    { caso: "poi-pronto", stato: atteso.status, errori: "", uscita: atteso.stdout.toString("latin1") },
    { caso: "mai-pronto", stato: 2, errori: "travasio: errore di lettura: Operation not supported\n" },
    { caso: "nessun-evento", stato: 2, errori: "travasio: errore di lettura: Resource temporarily unavailable\n" },
  ];
  for (const c of casi) {
    const corsa = spawnSync(process.execPath, ["-e", figlio], {
      env: {
        ...process.env,
        HOST: require.resolve("../../web/wasi.js"),
        MODULO: percorso,
        CASO: c.caso,
        INGRESSO: ingresso,
      },
      timeout: 20000,
    });
    assert.equal(corsa.signal, null, `${c.caso}: the program went round its wait without end`);
    assert.equal(corsa.status, c.stato, c.caso);
    assert.equal(corsa.stderr.toString("latin1"), c.errori, c.caso);
    if (c.uscita !== undefined) {
      assert.equal(corsa.stdout.toString("latin1"), c.uscita, c.caso);
    }
  }
});
