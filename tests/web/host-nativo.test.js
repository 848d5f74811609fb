// The module under node where the descriptors fail, against the native
// program: through web/esegui.js, which must end as the native program does,
// and through node's own WASI as the README runs it, which must end as the
// README says beside its line. A terminal that goes away under the program
// (python3's pty), /dev/null given in each way a caller gives it, a closed
// input or output, a reader that goes away with SIGPIPE ignored or not; and
// the reasons the module tells, in the words of the native C library. make wasm-test names both programs:
//
//   TRAVASIO_MODULO=build-wasm/travasio.wasm TRAVASIO_NATIVO=build/travasio node --test tests/web/host-nativo.test.js
"use strict";

const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const test = require("node:test");

const TravasioWasi = require("../../web/wasi.js");

const modulo = process.env.TRAVASIO_MODULO;
const nativo = process.env.TRAVASIO_NATIVO;
const radice = path.join(__dirname, "..", "..");
const cartella = fs.mkdtempSync(path.join(os.tmpdir(), "host-nativo-"));
process.on("exit", () => fs.rmSync(cartella, { recursive: true, force: true }));

// The README's node line, with the module's path in place of the release
// file's name.
function RigaReadme() {
  const riga = fs
    .readFileSync(path.join(radice, "README.md"), "utf8")
    .split("\n")
    .find((r) => r.startsWith("      node ") && r.includes("require('node:wasi')"));
  assert.ok(riga, "README.md has no indented node line of the WASI module");
  return riga.trim().replace(/travasio-[0-9.]+-wasm32-wasi\.wasm/, path.resolve(modulo));
}

function Programmi() {
  return {
    nativo: [nativo],
    esegui: [process.execPath, "--no-warnings", path.join(radice, "web", "esegui.js"), modulo],
    readme: ["bash", "-c", RigaReadme()],
  };
}

const mancano =
  !modulo || !nativo ? "TRAVASIO_MODULO and TRAVASIO_NATIVO name no programs (make wasm-test sets them)" : false;

// Runs `comando` in bash with the program as "$@"; its status, and standard
// output and error as text.
function Shell(comando, programma) {
  const fatto = spawnSync("bash", ["-c", comando, "bash", ...programma], { encoding: "latin1" });
  return { stato: fatto.status, segnale: fatto.signal, uscita: fatto.stdout, errori: fatto.stderr };
}

// Starts the program on a pty, types 1 at the menu, and closes the pty's
// master under the read of the number. Standard error is a pipe, or the pty.
const TERMINALE = String.raw`
import json, os, pty, select, subprocess, sys, time
padrone, servo = pty.openpty()
errori = subprocess.PIPE if sys.argv[1] == 'tubo' else servo
figlio = subprocess.Popen(sys.argv[2:], stdin=servo, stdout=servo, stderr=errori)
os.close(servo)
def attendi(fine):
    visto = b''
    limite = time.time() + 20
    while not visto.endswith(fine) and time.time() < limite:
        if select.select([padrone], [], [], 0.5)[0]:
            visto += os.read(padrone, 4096)
    return visto.endswith(fine)
pronto = attendi(b'Scelta: ')
os.write(padrone, b'1\n')
pronto = pronto and attendi(b'convertire: ')
time.sleep(0.2)
os.close(padrone)
detto = figlio.stderr.read().decode('latin1') if figlio.stderr else ''
print(json.dumps({'pronto': pronto, 'stato': figlio.wait(), 'errori': detto}))
`;

function Terminale(programma, errori) {
  const fatto = spawnSync("python3", ["-c", TERMINALE, errori, ...programma], { encoding: "utf8", timeout: 60000 });
  assert.equal(fatto.status, 0, fatto.stderr);
  return JSON.parse(fatto.stdout);
}

test("a terminal that goes away under a read ends the module as it ends the native program", { skip: mancano }, () => {
  const p = Programmi();
  const lettura = "travasio: errore di lettura: Input/output error\n";
  assert.deepEqual(Terminale(p.nativo, "tubo"), { pronto: true, stato: 2, errori: lettura });
  assert.deepEqual(Terminale(p.esegui, "tubo"), { pronto: true, stato: 2, errori: lettura }, "through esegui.js");
  // node's own WASI does not wait inside its read, and may find the
  // terminal gone as the end of the input; then the line end written after
  // it fails.
  const readme = Terminale(p.readme, "tubo");
  assert.match(
    readme.errori,
    /^travasio: errore di (lettura|scrittura): Input\/output error\n$/,
    "through the README's node line",
  );
  assert.deepEqual([readme.pronto, readme.stato], [true, 2], "through the README's node line");
  // With standard error on the terminal too, nothing can be told; node must
  // still end with the program's status, not abort on the terminal.
  for (const [nome, programma] of Object.entries(p)) {
    assert.deepEqual(Terminale(programma, "terminale"), { pronto: true, stato: 2, errori: "" }, nome);
  }
});

// Standard input or output on /dev/null, each way a caller gives it: a
// shell's < and >, a shell's <> (for reading and writing), Python's
// subprocess.DEVNULL and node's stdio 'ignore', which open it for reading
// and writing too but for node's standard input.
const DEVNULL = [
  { nome: "< /dev/null", comando: '"$@" < /dev/null' },
  { nome: "0<> /dev/null", comando: '"$@" 0<> /dev/null' },
  { nome: "> /dev/null", comando: 'printf "1\\n10\\n0\\n" | "$@" > /dev/null' },
  { nome: "1<> /dev/null", comando: 'printf "1\\n10\\n0\\n" | "$@" 1<> /dev/null' },
  {
    nome: "Python's DEVNULL as input",
    comando: `python3 -c 'import subprocess, sys; sys.exit(subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL).returncode)' "$@"`,
  },
  {
    nome: "Python's DEVNULL as output",
    comando: `python3 -c 'import subprocess, sys; sys.exit(subprocess.run(sys.argv[1:], input=b"1\\n10\\n0\\n", stdout=subprocess.DEVNULL).returncode)' "$@"`,
  },
  {
    nome: "node's 'ignore' as input",
    comando: `node -e 'process.exitCode = require("node:child_process").spawnSync(process.argv[1], process.argv.slice(2), { stdio: ["ignore", "inherit", "inherit"] }).status' "$@"`,
  },
  {
    nome: "node's 'ignore' as output",
    comando: `node -e 'process.exitCode = require("node:child_process").spawnSync(process.argv[1], process.argv.slice(2), { input: "1\\n10\\n0\\n", stdio: ["pipe", "ignore", "inherit"] }).status' "$@"`,
  },
];

test(
  "standard input or output on /dev/null, however opened, ends the module as the native program, with 0",
  { skip: mancano },
  () => {
    const p = Programmi();
    for (const caso of DEVNULL) {
      const atteso = Shell(caso.comando, p.nativo);
      assert.deepEqual([atteso.stato, atteso.errori], [0, ""], `${caso.nome}, natively`);
      assert.deepEqual(Shell(caso.comando, p.esegui), atteso, `${caso.nome} through esegui.js`);
      assert.deepEqual(Shell(caso.comando, p.readme), atteso, `${caso.nome} through the README's node line`);
    }
  },
);

test(
  "a closed standard input or output, or a full disk, ends the module as node leaves it to",
  { skip: mancano },
  () => {
    const p = Programmi();
    const casi = [
      { comando: '"$@" <&-', motivo: "lettura: Bad file descriptor", node: "a /dev/null" },
      { comando: 'printf "1\\n10\\n0\\n" | "$@" >&-', motivo: "scrittura: Bad file descriptor", node: "a /dev/null" },
      {
        comando: 'printf "1\\n10\\n0\\n" | "$@" > /dev/full',
        motivo: "scrittura: No space left on device",
        node: "the same",
      },
    ];
    for (const caso of casi) {
      const atteso = Shell(caso.comando, p.nativo);
      assert.equal(atteso.stato, 2, caso.comando);
      assert.equal(atteso.errori, `travasio: errore di ${caso.motivo}\n`, caso.comando);
      // node opens /dev/null, for reading and writing, on a descriptor that
      // its caller closed, before any script of its own runs: the module
      // reads nothing or writes into nothing, and ends with 0, as the
      // README says.
      for (const [nome, programma] of [
        ["esegui.js", p.esegui],
        ["the README's node line", p.readme],
      ]) {
        const visto = Shell(caso.comando, programma);
        if (caso.node === "the same") {
          assert.deepEqual(visto, atteso, `${caso.comando} through ${nome}`);
        } else {
          assert.deepEqual([visto.stato, visto.errori], [0, ""], `${caso.comando} through ${nome}`);
        }
      }
    }
  },
);

test("a reader that goes away ends the module quietly with 141, SIGPIPE ignored or not", { skip: mancano }, () => {
  const p = Programmi();
  const molte = path.join(cartella, "molte");
  fs.writeFileSync(molte, "1\n1073741823\n".repeat(20000) + "0\n");
  const corsa = (prima, programma) => {
    const comando = `( ${prima} "$@" < ${molte} 2> ${cartella}/errori; echo $? > ${cartella}/stato ) | head -c 100 > /dev/null`;
    assert.equal(Shell(comando, programma).stato, 0);
    return [fs.readFileSync(`${cartella}/stato`, "latin1"), fs.readFileSync(`${cartella}/errori`, "latin1")];
  };
  for (const [nome, programma] of Object.entries(p)) {
    assert.deepEqual(corsa("", programma), ["141\n", ""], nome);
  }
  // The native program sees the ignored SIGPIPE; node resets it before the
  // module runs, and the README says so.
  assert.deepEqual(corsa("trap '' PIPE;", p.nativo), ["2\n", "travasio: errore di scrittura: Broken pipe\n"]);
  assert.deepEqual(corsa("trap '' PIPE;", p.esegui), ["141\n", ""], "through esegui.js");
  assert.deepEqual(corsa("trap '' PIPE;", p.readme), ["141\n", ""], "through the README's node line");
});

// Every error that WASI numbers, from wasi-libc's own header, and one beyond,
// but EAGAIN and EINTR, after which the program writes again, and EPIPE,
// after which it ends quietly; the native C library's words for the same
// name, through python3.
function Errori() {
  const api = fs.readFileSync("/usr/include/wasm32-wasi/wasi/api.h", "utf8");
  const errori = [...api.matchAll(/^#define __WASI_ERRNO_([A-Z0-9]+) \(UINT16_C\((\d+)\)\)/gm)]
    .map((m) => ({ nome: `E${m[1]}`, numero: Number(m[2]) }))
    .filter((e) => e.numero > 0 && !["EAGAIN", "EINTR", "EPIPE"].includes(e.nome));
  const nomi = JSON.stringify(errori.map((e) => e.nome));
  const fatto = spawnSync(
    "python3",
    [
      "-c",
      `import errno, json, os; print(json.dumps([os.strerror(getattr(errno, n)) if hasattr(errno, n) else None for n in ${nomi}] + [os.strerror(200)]))`,
    ],
    { encoding: "utf8" },
  );
  assert.equal(fatto.status, 0, fatto.stderr);
  const testi = JSON.parse(fatto.stdout);
  errori.push({ nome: "beyond", numero: 200 });
  return errori.map((e, i) => ({ ...e, testo: testi[i] })).filter((e) => e.testo !== null);
}

test("the module tells each failure's reason in the native C library's words", { skip: mancano }, async () => {
  const compilato = await WebAssembly.compile(fs.readFileSync(modulo));
  const errori = Errori();
  assert.ok(errori.length > 70, `only ${errori.length} errors found`);
  for (const { nome, numero, testo } of errori) {
    let detto = "";
    const canale = {
      leggi: () => new TextEncoder().encode("1\n10\n0\n"),
      scrivi() {
        throw { wasiErrno: numero };
      },
      errori(bytes) {
        detto += Buffer.from(bytes).toString("latin1");
      },
      pronto: () => true,
    };
    assert.equal(await TravasioWasi.esegui(compilato, canale), 2, nome);
    assert.equal(detto, `travasio: errore di scrittura: ${testo}\n`, nome);
  }
});
