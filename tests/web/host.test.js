// The host's WASI calls, each driven by a small module written here in the
// text format, assembled by wat2wasm and, where it pauses, made able to by
// binaryen's asyncify as the shipped module is: node --test tests/web/
"use strict";

const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const test = require("node:test");

const TravasioWasi = require("../../web/wasi.js");

const cartella = fs.mkdtempSync(path.join(os.tmpdir(), "host-test-"));
process.on("exit", () => fs.rmSync(cartella, { recursive: true, force: true }));

// Each module's _start runs `corpo` with these at hand: $iov writes an iovec
// at an address, and the memory is large enough for a write of 1 MiB.
function Modulo(corpo, pausa) {
  const testo = `(module
  (import "wasi_snapshot_preview1" "fd_read" (func $fd_read (param i32 i32 i32 i32) (result i32)))
  (import "wasi_snapshot_preview1" "fd_write" (func $fd_write (param i32 i32 i32 i32) (result i32)))
  (import "wasi_snapshot_preview1" "poll_oneoff" (func $poll (param i32 i32 i32 i32) (result i32)))
  (import "wasi_snapshot_preview1" "proc_exit" (func $exit (param i32)))
  (memory (export "memory") 20)
  (global $volte (mut i32) (i32.const 0))
  (func $iov (param $dove i32) (param $buf i32) (param $misura i32)
    (i32.store (local.get $dove) (local.get $buf))
    (i32.store offset=4 (local.get $dove) (local.get $misura)))
  (func (export "_start") (local i32) ${corpo}))`;
  const nome = path.join(cartella, `m${Modulo.contati++}`);
  fs.writeFileSync(`${nome}.wat`, testo);
  execFileSync("wat2wasm", [`${nome}.wat`, "-o", `${nome}.wasm`]);
  if (pausa) {
    execFileSync("wasm-opt", [
      "-O2",
      "--asyncify",
      "--pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read",
      `${nome}.wasm`,
      "-o",
      `${nome}.wasm`,
    ]);
  }
  return new WebAssembly.Module(fs.readFileSync(`${nome}.wasm`));
}
Modulo.contati = 0;

// A channel that hands over `letture` in turn (a string, or a Promise of
// one) and keeps what is written, copied.
function Canale(letture, pronto = false) {
  const canale = {
    chiesti: [],
    uscita: [],
    leggi(quanti) {
      canale.chiesti.push(quanti);
      const prossima = letture.length > 0 ? letture.shift() : "";
      const byte = (s) => new TextEncoder().encode(s);
      return prossima instanceof Promise ? prossima.then(byte) : byte(prossima);
    },
    scrivi(bytes) {
      canale.uscita.push(Buffer.from(bytes));
    },
    pronto: () => pronto,
  };
  return canale;
}
const Testo = (pezzi) => Buffer.concat(pezzi).toString("latin1");

// Reads once over three iovecs, 2, 0 and 5 bytes at 100, 200 and 300, then
// writes the first and the third back and ends with the count read.
const treIovec = `
    (call $iov (i32.const 0) (i32.const 100) (i32.const 2))
    (call $iov (i32.const 8) (i32.const 200) (i32.const 0))
    (call $iov (i32.const 16) (i32.const 300) (i32.const 5))
    (drop (call $fd_read (i32.const 0) (i32.const 0) (i32.const 3) (i32.const 40)))
    (call $iov (i32.const 48) (i32.const 100) (i32.const 2))
    (call $iov (i32.const 56) (i32.const 300) (i32.const 5))
    (drop (call $fd_write (i32.const 1) (i32.const 48) (i32.const 2) (i32.const 44)))
    (call $exit (i32.load (i32.const 40)))`;

test("a read over several iovecs asks for them all and fills them in order", async () => {
  const modulo = Modulo(treIovec, false);
  const casi = [
    { dato: "abcdefg", uscita: "abcdefg", stato: 7 },
    { dato: "xyz", uscita: "xyz\0\0\0\0", stato: 3 },
    { dato: "ab", uscita: "ab\0\0\0\0\0", stato: 2 },
    { dato: "a", uscita: "a\0\0\0\0\0\0", stato: 1 },
  ];
  for (const c of casi) {
    const canale = Canale([c.dato]);
    assert.equal(await TravasioWasi.esegui(modulo, canale), c.stato, `dato=${c.dato}`);
    assert.deepEqual(canale.chiesti, [7], `dato=${c.dato}`);
    assert.equal(Testo(canale.uscita), c.uscita, `dato=${c.dato}`);
  }
});

test("the end of the input reads 0 bytes", async () => {
  const canale = Canale([""]);
  assert.equal(await TravasioWasi.esegui(Modulo(treIovec, false), canale), 0);
  assert.equal(Testo(canale.uscita), "\0".repeat(7));
});

// Writes `misura` bytes of 'w' from 65536, in iovecs of `pezzi` bytes with
// an empty one among them, to descriptor `fd`; ends with the count written,
// or with the error.
function Scrittura(fd, misura, pezzi) {
  const iovec = [];
  for (let fatto = 0, i = 0; fatto < misura; i++) {
    const parte = Math.min(pezzi, misura - fatto);
    iovec.push(`(call $iov (i32.const ${8 * i}) (i32.const ${65536 + fatto}) (i32.const ${parte}))`);
    fatto += parte;
  }
  iovec.push(`(call $iov (i32.const ${8 * iovec.length}) (i32.const 0) (i32.const 0))`);
  return `
    (memory.fill (i32.const 65536) (i32.const 119) (i32.const ${misura}))
    ${iovec.join("\n")}
    (local.set 0 (call $fd_write (i32.const ${fd}) (i32.const 0) (i32.const ${iovec.length}) (i32.const 60000)))
    (if (local.get 0) (then (call $exit (i32.add (i32.const 1000) (local.get 0)))))
    (call $exit (i32.load (i32.const 60000)))`;
}

test("a write of any size, in any number of iovecs, goes out whole and counted", async () => {
  const casi = [
    { misura: 1, pezzi: 1 },
    { misura: 7, pezzi: 3 },
    { misura: 65535, pezzi: 65536 },
    { misura: 65536, pezzi: 65536 },
    { misura: 65537, pezzi: 65536 },
    { misura: 1 << 20, pezzi: 1 << 20 },
    { misura: 1000, pezzi: 10 },
  ];
  for (const c of casi) {
    const modulo = Modulo(Scrittura(1, c.misura, c.pezzi), false);
    const canale = Canale([]);
    assert.equal(await TravasioWasi.esegui(modulo, canale), c.misura, `misura=${c.misura}`);
    assert.equal(Testo(canale.uscita), "w".repeat(c.misura), `misura=${c.misura}`);
  }
});

test("standard error goes to errori where the channel has it, else to scrivi; no other descriptor", async () => {
  const errore = [];
  const con = Canale([]);
  con.errori = (bytes) => errore.push(Buffer.from(bytes));
  assert.equal(await TravasioWasi.esegui(Modulo(Scrittura(2, 5, 2), false), con), 5);
  assert.equal(Testo(errore), "wwwww");
  assert.equal(con.uscita.length, 0);

  const senza = Canale([]);
  assert.equal(await TravasioWasi.esegui(Modulo(Scrittura(2, 3, 2), false), senza), 3);
  assert.equal(Testo(senza.uscita), "www");

  const altro = Canale([]);
  assert.equal(await TravasioWasi.esegui(Modulo(Scrittura(7, 3, 2), false), altro), 1008, "EBADF");
  assert.equal(altro.uscita.length, 0);
});

test("a write that the channel refuses fails with the error it names, or EIO", async () => {
  const modulo = Modulo(Scrittura(1, 10, 4), false);
  for (const [lancio, errno] of [
    [{ wasiErrno: 51 }, 51],
    [new Error("no"), 29],
  ]) {
    const canale = Canale([]);
    canale.scrivi = () => {
      throw lancio;
    };
    assert.equal(await TravasioWasi.esegui(modulo, canale), 1000 + errno);
  }
});

// Writes two bytes (zeros, a prompt of sorts), reads twice into 100, the
// second read after the first one's bytes, and writes back what came; ends
// with 100 * the runs of its tail (1: each run is new) + 10 * the first
// count + the second.
const dueLetture = `
    (call $iov (i32.const 0) (i32.const 500) (i32.const 2))
    (drop (call $fd_write (i32.const 1) (i32.const 0) (i32.const 1) (i32.const 60)))
    (call $iov (i32.const 0) (i32.const 100) (i32.const 8))
    (drop (call $fd_read (i32.const 0) (i32.const 0) (i32.const 1) (i32.const 40)))
    (local.set 0 (i32.load (i32.const 40)))
    (call $iov (i32.const 0) (i32.add (i32.const 100) (local.get 0)) (i32.const 8))
    (drop (call $fd_read (i32.const 0) (i32.const 0) (i32.const 1) (i32.const 44)))
    (global.set $volte (i32.add (global.get $volte) (i32.const 1)))
    (call $iov (i32.const 0) (i32.const 100) (i32.add (local.get 0) (i32.load (i32.const 44))))
    (drop (call $fd_write (i32.const 1) (i32.const 0) (i32.const 1) (i32.const 60)))
    (call $exit (i32.add (i32.mul (global.get $volte) (i32.const 100))
                         (i32.add (i32.mul (local.get 0) (i32.const 10)) (i32.load (i32.const 44)))))`;

test("a read that finds nothing yet pauses the module and resumes the same read", async () => {
  const modulo = Modulo(dueLetture, true);
  const Poi = (testo) => new Promise((fatto) => setTimeout(() => fatto(testo), 5));
  const casi = [
    { letture: ["ab", "cde"], uscita: "abcde", stato: 123 },
    { letture: [Poi("ab"), "cde"], uscita: "abcde", stato: 123 },
    { letture: ["ab", Poi("cde")], uscita: "abcde", stato: 123 },
    { letture: [Poi("1234"), Poi("5")], uscita: "12345", stato: 141 },
    { letture: [Poi(""), ""], uscita: "", stato: 100 },
    { letture: [Promise.resolve("x"), Promise.resolve("")], uscita: "x", stato: 110 },
  ];
  for (const c of casi) {
    const canale = Canale(c.letture.slice());
    let primaDellaPausa = null;
    const leggi = canale.leggi;
    canale.leggi = (quanti) => {
      primaDellaPausa ??= Testo(canale.uscita);
      return leggi(quanti);
    };
    const stato = await TravasioWasi.esegui(modulo, canale);
    const righe = `letture=${c.letture.length} uscita=${c.uscita}`;
    assert.equal(stato, c.stato, righe);
    assert.equal(primaDellaPausa, "\0\0", `the prompt is out before the read: ${righe}`);
    assert.deepEqual(canale.chiesti, [8, 8], `each read asks once: ${righe}`);
    assert.equal(Testo(canale.uscita), `\0\0${c.uscita}`, righe);
  }
});

test("a read that fails, at once or after a pause, fails with its error", async () => {
  const modulo = Modulo(
    `
    (call $iov (i32.const 0) (i32.const 100) (i32.const 8))
    (call $exit (call $fd_read (i32.const 0) (i32.const 0) (i32.const 1) (i32.const 40)))`,
    true,
  );
  const casi = [
    {
      leggi: () => {
        throw { wasiErrno: 31 };
      },
      stato: 31,
    },
    { leggi: () => Promise.reject({ wasiErrno: 8 }), stato: 8 },
    { leggi: () => Promise.reject(new Error("x")), stato: 29 },
  ];
  for (const c of casi) {
    const canale = Canale([]);
    canale.leggi = c.leggi;
    assert.equal(await TravasioWasi.esegui(modulo, canale), c.stato);
  }
  const altro = Modulo(
    `
    (call $iov (i32.const 0) (i32.const 100) (i32.const 8))
    (call $exit (call $fd_read (i32.const 3) (i32.const 0) (i32.const 1) (i32.const 40)))`,
    false,
  );
  assert.equal(await TravasioWasi.esegui(altro, Canale(["a"])), 8, "EBADF");
});

test("a module that cannot pause is told so, and the run is not lost", async () => {
  const modulo = Modulo(
    `
    (call $iov (i32.const 0) (i32.const 100) (i32.const 8))
    (call $exit (call $fd_read (i32.const 0) (i32.const 0) (i32.const 1) (i32.const 40)))`,
    false,
  );
  assert.equal(await TravasioWasi.esegui(modulo, Canale([Promise.resolve("a")])), 58, "ENOTSUP");
});

// Polls once with `sottoscrizioni` ({ tipo, fd } or { tipo: OROLOGIO, attesa }
// in nanoseconds), each with 100 + its place as userdata; writes the count of
// events and the events as they lie in memory, and ends with the error.
const OROLOGIO = 0;
const LETTURA = 1;
const SCRITTURA = 2;
function Interroga(sottoscrizioni) {
  const scritte = sottoscrizioni.map((s, i) => {
    const sub = 1000 + 48 * i;
    const campo =
      s.tipo === OROLOGIO
        ? `(i64.store (i32.const ${sub + 24}) (i64.const ${s.attesa}))`
        : `(i32.store (i32.const ${sub + 16}) (i32.const ${s.fd}))`;
    return `(i64.store (i32.const ${sub}) (i64.const ${100 + i}))
    (i32.store8 (i32.const ${sub + 8}) (i32.const ${s.tipo}))
    ${campo}`;
  });
  const quante = sottoscrizioni.length;
  return `
    ${scritte.join("\n    ")}
    (local.set 0 (call $poll (i32.const 1000) (i32.const 3000) (i32.const ${quante}) (i32.const 2996)))
    (call $iov (i32.const 0) (i32.const 2996) (i32.const ${4 + 32 * quante}))
    (drop (call $fd_write (i32.const 1) (i32.const 0) (i32.const 1) (i32.const 60)))
    (call $exit (local.get 0))`;
}

// The events as [userdata, type, error], or the error of the call.
function Eventi(stato, uscita) {
  if (stato !== 0) {
    return stato;
  }
  const byte = Buffer.concat(uscita);
  const eventi = [];
  for (let k = 0; k < byte.readUInt32LE(0); k++) {
    const ev = 4 + 32 * k;
    eventi.push([Number(byte.readBigUInt64LE(ev)), byte[ev + 10], byte.readUInt16LE(ev + 8)]);
  }
  return eventi;
}

test("poll_oneoff answers what holds at once, and what would have to wait fails with ENOTSUP", async () => {
  const leggi = { tipo: LETTURA, fd: 0 };
  const subito = { tipo: OROLOGIO, attesa: 0 };
  const poi = { tipo: OROLOGIO, attesa: 1000000 };
  const EBADF = 8;
  const EINVAL = 28;
  const ENOTSUP = 58;
  const casi = [
    {
      nome: "input at hand, and a clock of 0",
      sub: [leggi, subito],
      pronto: true,
      atteso: [
        [100, LETTURA, 0],
        [101, OROLOGIO, 0],
      ],
    },
    { nome: "no input, and a clock of 0", sub: [leggi, subito], pronto: false, atteso: [[101, OROLOGIO, 0]] },
    { nome: "input at hand, no clock", sub: [leggi], pronto: true, atteso: [[100, LETTURA, 0]] },
    { nome: "no input, no clock: it would wait", sub: [leggi], pronto: false, atteso: ENOTSUP },
    { nome: "no input, a clock of 1 ms: it would wait", sub: [leggi, poi], pronto: false, atteso: ENOTSUP },
    { nome: "input at hand, a clock of 1 ms", sub: [poi, leggi], pronto: true, atteso: [[101, LETTURA, 0]] },
    {
      nome: "no input, output ready",
      sub: [leggi, { tipo: SCRITTURA, fd: 1 }],
      pronto: false,
      atteso: [[101, SCRITTURA, 0]],
    },
    {
      nome: "descriptors of neither",
      sub: [
        { tipo: LETTURA, fd: 3 },
        { tipo: SCRITTURA, fd: 0 },
      ],
      pronto: false,
      atteso: [
        [100, LETTURA, EBADF],
        [101, SCRITTURA, EBADF],
      ],
    },
    { nome: "nothing to wait for", sub: [], pronto: true, atteso: EINVAL },
    { nome: "an event of no kind", sub: [subito, { tipo: 7, fd: 0 }], pronto: true, atteso: EINVAL },
  ];
  for (const c of casi) {
    const canale = Canale([], c.pronto);
    const stato = await TravasioWasi.esegui(Modulo(Interroga(c.sub), false), canale);
    assert.deepEqual(Eventi(stato, canale.uscita), c.atteso, c.nome);
  }
});

test("proc_exit ends the run with its status; a _start that returns gives 0; each run is new", async () => {
  const casi = [
    { corpo: "(call $exit (i32.const 3)) (call $exit (i32.const 4))", stato: 3 },
    { corpo: "(nop)", stato: 0 },
    {
      corpo: "(global.set $volte (i32.add (global.get $volte) (i32.const 1))) (call $exit (global.get $volte))",
      stato: 1,
    },
  ];
  for (const c of casi) {
    const modulo = Modulo(c.corpo, false);
    assert.equal(await TravasioWasi.esegui(modulo, Canale([])), c.stato, c.corpo);
    assert.equal(await TravasioWasi.esegui(modulo, Canale([])), c.stato, `again: ${c.corpo}`);
  }
});
