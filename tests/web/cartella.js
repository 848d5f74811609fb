// The web folder in Chromium and Firefox ESR, served over http as a school
// site serves it (python3's http.server, its log read back for every
// request). Visited once, the page must take its service worker, pass
// Chromium's own check of what an installable app needs, and ask for the
// files its worker keeps alone; then, with the server stopped, the page
// reloaded and the folder's own address opened anew must start, and a
// conversion typed there must show what a terminal shows for the native
// program; so must the page opened from the disk, where it can have no
// worker. Then several folders on one site, of two versions: each visited
// once, one of them brought a new version half uploaded (its new worker
// beside the old page, then with the page not there yet), which must not
// be kept and must be told, then the whole of it, which must be announced
// without the page reloading by itself and be shown at «Ricarica»; with the
// server stopped, each folder must start with its own version. Then a
// table of hosts and uploads (OSPITI), each row on a site and in a browser
// of its own, then offline: a host that redirects index.html to its
// folder; the new version's sw.js cut short, and a first visit with one;
// another folder's page forging the folder's cache; a version's worker put
// up alone and taken back; folders inside another; a host that adds a
// banner to the page. Served on
// the machine's own network address, where the page is no secure context,
// it must say that it opens with no network only from an https site. And
// without a browser: the manifest's id and its maskable icon, whose digits
// a launcher's mask must leave whole, and the teacher's recipe.
//
//   node tests/web/cartella.js FOLDER --programma PROGRAM [--solo TEXT]
"use strict";
const { spawn, spawnSync } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const vm = require("node:vm");
const zlib = require("node:zlib");
const puppeteer = require("puppeteer-core");
const { OpzioniChromium, OpzioniFirefox } = require("./navigatori.js");
const { Servizio } = require("../../web-build/incartella.js");

const argomenti = process.argv.slice(2);
const cartella = argomenti[0];
const i = argomenti.indexOf("--programma");
const programma = i < 0 ? null : argomenti[i + 1];
// --solo TEXT: only the rows of OSPITI whose name holds it, for who plants a fault.
const j = argomenti.indexOf("--solo");
const solo = j < 0 ? null : argomenti[j + 1];
if (!cartella || !fs.existsSync(path.join(cartella, "index.html")) || !programma) {
  console.error("usage: cartella.js FOLDER --programma PROGRAM");
  process.exit(2);
}
const guasti = [];

// What the folder's worker keeps, and its version, as sw.js says.
function Lavoratore(dove) {
  const servizio = fs.readFileSync(path.join(dove, "sw.js"), "utf8");
  const FILE = JSON.parse(servizio.match(/^\s*const FILE = (\[.*\]);$/m)[1]);
  const VERSIONE = JSON.parse(servizio.match(/^\s*const VERSIONE = (".*");$/m)[1]);
  return { file: [...FILE, "sw.js"].sort(), versione: VERSIONE };
}
const file = Lavoratore(cartella).file;

// What a terminal shows for these lines typed one after another: the
// program's output up to each read, the line echoed there, and the rest.
// Its output with the first k lines and then the end of the input is what
// came before the (k+1)th read, and the line end written at the end.
function trascrizione(linee) {
  const uscita = (k) =>
    spawnSync(programma, [], {
      input: linee
        .slice(0, k)
        .map((l) => l + "\n")
        .join(""),
      encoding: "utf8",
    }).stdout;
  let testo = "";
  let fatto = "";
  for (let k = 0; k <= linee.length; k++) {
    const prima = k < linee.length ? uscita(k).replace(/\n$/, "") : uscita(k);
    testo += prima.slice(fatto.length) + (k < linee.length ? linee[k] + "\n" : "");
    fatto = prima;
  }
  return testo;
}

// How a host may serve the folder, a subclass of python3's http.server for
// each: "reindirizza" answers every …/index.html with a redirect to its
// folder (a "clean URLs" setting), which then serves index.html;
// "banner" adds a script of its own before </body> of every HTML page.
const OSPITE = `
import functools, http.server, os, sys
modo, radice, indirizzo = sys.argv[1:4]
class Ospite(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        percorso = self.path.split("?")[0]
        if modo == "reindirizza" and percorso.endswith("/index.html"):
            self.send_response(301)
            self.send_header("Location", percorso[: -len("index.html")])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        file = self.translate_path(percorso)
        if os.path.isdir(file):
            file = os.path.join(file, "index.html")
        if modo == "banner" and file.endswith(".html") and os.path.isfile(file):
            with open(file, "rb") as f:
                byte = f.read().replace(b"</body>", b"<script>document.title += ' (ospitata)';</script>\\n</body>")
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(byte)))
            self.end_headers()
            self.wfile.write(byte)
            return
        super().do_GET()
servente = http.server.ThreadingHTTPServer((indirizzo, 0), functools.partial(Ospite, directory=radice))
print("Serving HTTP on %s port %d" % (indirizzo, servente.server_address[1]), flush=True)
servente.serve_forever()
`;

// python3's http.server on a free port of `indirizzo`, serving `radice`,
// as a host of OSPITE's serves it where `modo` is given; each request's
// path, from its log.
function Servente(radice = cartella, indirizzo = "127.0.0.1", modo = null) {
  const comando = modo
    ? ["-u", "-c", OSPITE, modo, radice, indirizzo]
    : ["-u", "-m", "http.server", "--bind", indirizzo, "--directory", radice, "0"];
  const figlio = spawn("python3", comando, {
    stdio: ["ignore", "pipe", "pipe"],
  });
  const servente = { figlio, richieste: [], finito: new Promise((fatto) => figlio.on("exit", fatto)) };
  let registro = "";
  figlio.stderr.on("data", (d) => {
    const righe = (registro + d).split("\n");
    registro = righe.pop();
    for (const riga of righe) {
      const m = riga.match(/"GET (\S+) HTTP\/[\d.]+" (\d+)/);
      if (m) {
        servente.richieste.push(`${m[1]} ${m[2]}`);
      }
    }
  });
  return new Promise((pronto, no) => {
    let detto = "";
    figlio.stdout.on("data", (d) => {
      detto += d;
      const porta = detto.match(/port (\d+)/);
      if (porta) {
        servente.url = `http://${indirizzo}:${porta[1]}/`;
        pronto(servente);
      }
    });
    figlio.on("exit", (stato) => no(new Error(`python3 -m http.server ended with ${stato} before serving`)));
  });
}

function raggiungibile(url) {
  return new Promise((fatto) => {
    http.get(url, (r) => fatto(r.resume() && true)).on("error", () => fatto(false));
  });
}

async function attendiFine(scheda, fine, dove) {
  try {
    await scheda.waitForFunction(
      (f) => document.getElementById("trascrizione").textContent.endsWith(f),
      { timeout: 15000 },
      fine,
    );
  } catch {
    const visto = await scheda.$eval("#trascrizione", (e) => e.textContent);
    throw new Error(
      `${dove}: the transcript does not come to ${JSON.stringify(fine)}; it ends ${JSON.stringify(visto.slice(-120))}`,
    );
  }
}

async function converte(scheda, dove) {
  const linee = ["1", "10", "0"];
  const attesa = trascrizione(linee);
  await attendiFine(scheda, "Scelta: ", dove);
  for (const linea of linee) {
    await scheda.type("#riga", linea);
    await scheda.keyboard.press("Enter");
  }
  try {
    await scheda.waitForFunction(
      (a) => document.getElementById("trascrizione").textContent.includes(a),
      { timeout: 15000 },
      attesa,
    );
  } catch {
    const visto = await scheda.$eval("#trascrizione", (e) => e.textContent);
    throw new Error(
      `${dove}: typed 1, 10 and 0, the transcript is ${JSON.stringify(visto)}, not ${JSON.stringify(attesa)}`,
    );
  }
}

// Chromium's own verdict on the manifest and on whether the page can be
// installed, as its install button asks it.
async function installabile(scheda, dove) {
  const cdp = await scheda.createCDPSession();
  const manifesto = await cdp.send("Page.getAppManifest");
  if (manifesto.errors.length > 0) {
    guasti.push(`${dove}: the manifest has errors: ${JSON.stringify(manifesto.errors)}`);
  }
  const dati = JSON.parse(manifesto.data);
  for (const campo of ["name", "start_url", "display", "icons"]) {
    if (!(campo in dati)) {
      guasti.push(`${dove}: the manifest has no ${campo}`);
    }
  }
  const { appId } = await cdp.send("Page.getAppId");
  const propria = new URL("index.html", scheda.url()).href;
  if (appId !== propria) {
    guasti.push(`${dove}: Chromium takes the app's id as ${appId}, not the folder's own ${propria}`);
  }
  if (!dati.icons.some((i) => i.purpose === "maskable")) {
    guasti.push(`${dove}: the manifest has no maskable icon`);
  }
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  if (installabilityErrors.length > 0) {
    guasti.push(`${dove}: Chromium finds it not installable: ${JSON.stringify(installabilityErrors)}`);
  }
  await cdp.detach();
}

const BROWSER = [
  {
    nome: "Chromium",
    opzioni: () => OpzioniChromium(fs.mkdtempSync(path.join(os.tmpdir(), "cartella-chromium-"))),
    installabile,
  },
  {
    nome: "Firefox ESR",
    opzioni: OpzioniFirefox,
    // Firefox offers no install on the desktop, and no way to ask for one.
    installabile: null,
  },
];

async function prova(b) {
  const servente = await Servente();
  const opzioni = b.opzioni();
  const istanza = await puppeteer.launch(opzioni);
  const voci = [];
  const disco = pathToFileURL(path.resolve(cartella)).href + "/";
  const osserva = (scheda, nome) => {
    scheda.on("console", (m) => {
      if (m.type() === "error" || m.type() === "warn") {
        voci.push(`${nome}: ${m.text()}`);
      }
    });
    scheda.on("pageerror", (e) => voci.push(`${nome}: ${e}`));
    scheda.on("request", (r) => {
      const suo = r.url().startsWith(servente.url) || r.url().startsWith(disco);
      if (!suo && !r.url().startsWith("data:")) {
        guasti.push(`${b.nome}, ${nome}: the page asked for ${r.url()}`);
      }
    });
  };
  try {
    const scheda = await istanza.newPage();
    osserva(scheda, "the page");
    const dove = `${b.nome}, over http, the first visit`;
    await scheda.goto(servente.url + "index.html");
    await attendiFine(scheda, "Scelta: ", dove);
    await scheda
      .waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 })
      .catch(() => guasti.push(`${dove}: the service worker does not take the page over`));
    if (b.installabile) {
      await b.installabile(scheda, dove);
    }
    const avviso = await avvisoDi(scheda);
    if (avviso !== null) {
      guasti.push(`${dove}: the page gives notice: ${JSON.stringify(avviso)}`);
    }
    const chiesti = servente.richieste.map((r) => r.split(" ")[0].slice(1));
    for (const f of file) {
      if (!chiesti.includes(f)) {
        guasti.push(`${dove}: ${f} was never asked for`);
      }
    }
    for (const r of servente.richieste) {
      const [percorso, stato] = r.split(" ");
      if (!file.includes(percorso.slice(1)) || (stato !== "200" && stato !== "304")) {
        guasti.push(`${dove}: the server was asked for ${percorso} (${stato})`);
      }
    }

    servente.figlio.kill();
    await servente.finito;
    if (await raggiungibile(servente.url)) {
      throw new Error(`${b.nome}: the server answers after it was stopped`);
    }
    servente.richieste.length = 0;
    for (const [nome, apri] of [
      [
        "the page reloaded",
        async () => {
          await scheda.reload();
          return scheda;
        },
      ],
      [
        "the folder's address in a new tab",
        async () => {
          const nuova = await istanza.newPage();
          osserva(nuova, "the new tab");
          await nuova.goto(servente.url);
          return nuova;
        },
      ],
    ]) {
      try {
        await converte(await apri(), `${b.nome}, offline, ${nome}`);
      } catch (e) {
        guasti.push(`${b.nome}, offline, ${nome}: ${e.message.split("\n")[0]}`);
      }
    }
    if (servente.richieste.length > 0) {
      guasti.push(`${b.nome}, offline: the stopped server was asked for ${servente.richieste.join(", ")}`);
    }
    // Opened from the disk, the folder's page runs as the single page does.
    const dalDisco = await istanza.newPage();
    osserva(dalDisco, "the page from the disk");
    await dalDisco.goto(disco + "index.html");
    await converte(dalDisco, `${b.nome}, from the disk`).catch((e) => guasti.push(e.message));
  } finally {
    servente.figlio.kill();
    await istanza.close();
    if (opzioni.userDataDir) {
      fs.rmSync(opzioni.userDataDir, { recursive: true, force: true });
    }
  }
  for (const v of new Set(voci)) {
    guasti.push(`${b.nome}: the console says: ${v}`);
  }
}

// The notice that the folder's own script shows above the transcript, if it
// shows one.
function avvisoDi(scheda) {
  return scheda.evaluate(() => {
    const avviso = document.getElementById("cartella");
    return avviso === null || avviso.hidden ? null : avviso.textContent;
  });
}

async function attendiAvviso(scheda, testo, dove) {
  try {
    await scheda.waitForFunction(
      (t) => {
        const avviso = document.getElementById("cartella");
        return avviso !== null && !avviso.hidden && avviso.textContent.includes(t);
      },
      { timeout: 20000 },
      testo,
    );
  } catch {
    throw new Error(
      `${dove}: the page does not say ${JSON.stringify(testo)}; its notice is ${JSON.stringify(await avvisoDi(scheda))}`,
    );
  }
}

const versioneDi = (scheda) => scheda.$eval("h1 span", (e) => e.textContent);

// A second version of the folder at `dove`: its page marked, its worker made
// anew for it as make web makes one, over the same files in the same order.
function Seconda(dove) {
  const pagina = fs.readFileSync(path.join(cartella, "index.html"), "utf8");
  const versione = paginaDi(cartella);
  const marcata = pagina.replace(`<span>${versione}</span>`, `<span>${versione} bis</span>`);
  const ordine = JSON.parse(
    fs.readFileSync(path.join(cartella, "sw.js"), "utf8").match(/^\s*const FILE = (\[.*\]);$/m)[1],
  );
  const nuovi = new Map(
    ordine.map((f) => [f, f === "index.html" ? Buffer.from(marcata, "utf8") : fs.readFileSync(path.join(cartella, f))]),
  );
  const servizio = Servizio(nuovi, `${versione.replace(/^versione /, "")}-bis`);
  fs.mkdirSync(dove, { recursive: true });
  for (const [f, byte] of nuovi) {
    fs.writeFileSync(path.join(dove, f), byte);
  }
  fs.writeFileSync(path.join(dove, "sw.js"), servizio);
  return { pagina: `${versione} bis`, ...Lavoratore(dove) };
}

// A file put on the site as an upload puts it: its time is the upload's, not
// the source's, which a copy keeps. The server answers a browser's check by
// that time, to the second: a file with an older time than the one it
// replaces, or the same second's, would be taken for the one the browser
// has. Each upload is a second after the one before, if need be ahead of
// the clock.
let caricato = 0;
function tempoDiCarica(a) {
  caricato = Math.max(Date.now(), caricato + 1000);
  fs.utimesSync(a, new Date(caricato), new Date(caricato));
}
function metti(da, a) {
  fs.copyFileSync(da, a);
  tempoDiCarica(a);
}

function copia(da, a) {
  fs.mkdirSync(a, { recursive: true });
  for (const f of fs.readdirSync(da)) {
    metti(path.join(da, f), path.join(a, f));
  }
}

const nomiCache = (scheda) =>
  scheda.evaluate(() => caches.keys().then((n) => n.filter((c) => c.startsWith("travasio")).sort()));

// Folders on one site: /3A/travasio/ and /3B/travasio/, of two versions;
// /nuova/, first visited half uploaded; and /aggiorna/, which gets the
// second version while it is open.
// How a version arrives half uploaded: its new worker beside the old page,
// then with no page yet.
const MEZZI = [
  [
    "the new sw.js beside the old index.html",
    (dove, nuova) => metti(path.join(nuova, "sw.js"), path.join(dove, "sw.js")),
  ],
  ["the new sw.js, and index.html not there yet", (dove) => fs.rmSync(path.join(dove, "index.html"))],
];

async function dueCartelle(b) {
  const radice = fs.mkdtempSync(path.join(os.tmpdir(), "cartella-sito-"));
  const prima = { pagina: paginaDi(cartella), ...Lavoratore(cartella) };
  copia(cartella, path.join(radice, "3A", "travasio"));
  const seconda = Seconda(path.join(radice, "3B", "travasio"));
  copia(cartella, path.join(radice, "aggiorna"));
  const servente = await Servente(radice);
  const opzioni = b.opzioni();
  const istanza = await puppeteer.launch(opzioni);
  const voci = [];
  const apri = async (dove) => {
    const scheda = await istanza.newPage();
    scheda.on("pageerror", (e) => voci.push(`${dove}: ${e}`));
    await scheda.goto(servente.url + dove);
    return scheda;
  };
  const cartelle = [
    ["3A/travasio/", prima],
    ["3B/travasio/", seconda],
    ["aggiorna/", seconda],
  ];
  // Each folder is an app of its own: Chromium's id for it (Firefox has
  // none to ask) is its own start address, which no other folder shares.
  const app = new Map();
  try {
    for (const [dove] of cartelle) {
      const scheda = await apri(dove);
      await attendiFine(scheda, "Scelta: ", `${b.nome}, ${dove}`);
      await scheda
        .waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 })
        .catch(() => guasti.push(`${b.nome}, ${dove}: the service worker does not take the page over`));
      if (b.installabile) {
        const cdp = await scheda.createCDPSession();
        const { appId } = await cdp.send("Page.getAppId");
        await cdp.detach();
        if (appId !== `${servente.url}${dove}index.html`) {
          guasti.push(`${b.nome}, ${dove}: Chromium takes the app's id as ${appId}, not the folder's own`);
        }
        if (app.has(appId)) {
          guasti.push(`${b.nome}: ${dove} and ${app.get(appId)} are one app, ${appId}`);
        }
        app.set(appId, dove);
      }
      await scheda.close();
    }
    // A first visit to a folder half uploaded keeps nothing, and says so;
    // once the upload is done, a visit keeps it.
    const nuova = path.join(radice, "nuova");
    copia(cartella, nuova);
    MEZZI[0][1](nuova, path.join(radice, "3B", "travasio"));
    const primaVisita = await apri("nuova/");
    const qui = `${b.nome}, the first visit to /nuova/ with ${MEZZI[0][0]}`;
    try {
      await attendiAvviso(
        primaVisita,
        "Non è stato possibile tenere una copia di questa pagina per aprirla senza rete",
        qui,
      );
      if (await primaVisita.evaluate(() => navigator.serviceWorker.controller !== null)) {
        guasti.push(`${qui}: a worker takes the page over`);
      }
      copia(path.join(radice, "3B", "travasio"), nuova);
      await primaVisita.reload();
      await primaVisita.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
      if ((await avvisoDi(primaVisita)) !== null) {
        guasti.push(`${qui}, then whole: the page still gives notice: ${await avvisoDi(primaVisita)}`);
      }
    } catch (e) {
      guasti.push(`${qui}: ${e.message.split("\n")[0]}`);
    }
    await primaVisita.close();
    cartelle.push(["nuova/", seconda]);

    const scheda = await apri("aggiorna/");
    const sua = path.join(radice, "aggiorna");
    for (const [nome, metà] of MEZZI) {
      const dove = `${b.nome}, /aggiorna/ with ${nome}`;
      metà(sua, path.join(radice, "3B", "travasio"));
      await scheda.reload();
      try {
        await attendiAvviso(scheda, "Non è stato possibile scaricare per intero la nuova versione", dove);
        await attendiAvviso(scheda, "Resta la versione di prima. La pagina riprova tra un minuto", dove);
      } catch (e) {
        guasti.push(e.message);
      }
      if ((await versioneDi(scheda)) !== prima.pagina) {
        guasti.push(`${dove}: the page shows ${await versioneDi(scheda)}`);
      }
      if ((await nomiCache(scheda)).includes(`travasio-/aggiorna/-${seconda.versione}`)) {
        guasti.push(`${dove}: the half uploaded version is kept`);
      }
    }
    // The upload done: the next visit installs the new version and says so;
    // the session goes on until the student reloads.
    copia(path.join(radice, "3B", "travasio"), sua);
    const dove = `${b.nome}, /aggiorna/ with the new version whole`;
    await scheda.reload();
    await attendiFine(scheda, "Scelta: ", dove);
    await scheda.type("#riga", "1");
    await scheda.keyboard.press("Enter");
    try {
      await attendiAvviso(scheda, "È disponibile una nuova versione: ricarica la pagina.", dove);
      await attendiFine(scheda, "convertire: ", dove);
      await new Promise((fatto) => setTimeout(fatto, 500));
      const visto = await scheda.$eval("#trascrizione", (e) => e.textContent);
      if (!visto.includes("1\n") || (await versioneDi(scheda)) !== prima.pagina) {
        guasti.push(`${dove}: the page reloaded by itself`);
      }
      await Promise.all([scheda.waitForNavigation({ timeout: 20000 }), scheda.click("#ricarica")]);
      await attendiFine(scheda, "Scelta: ", `${dove}, reloaded`);
      if ((await versioneDi(scheda)) !== seconda.pagina) {
        guasti.push(`${dove}: reloaded at «Ricarica», the page shows ${await versioneDi(scheda)}`);
      }
      if ((await avvisoDi(scheda)) !== null) {
        guasti.push(`${dove}: reloaded at «Ricarica», the page still gives notice: ${await avvisoDi(scheda)}`);
      }
    } catch (e) {
      guasti.push(e.message.split("\n")[0]);
    }
    await scheda.close();

    servente.figlio.kill();
    await servente.finito;
    for (const [dove, versione] of cartelle) {
      const qui = `${b.nome}, offline, ${dove}`;
      try {
        const scheda = await apri(dove);
        await converte(scheda, qui);
        if ((await versioneDi(scheda)) !== versione.pagina) {
          guasti.push(`${qui}: the page shows ${await versioneDi(scheda)}, not ${versione.pagina}`);
        }
        if (dove === "aggiorna/") {
          const attese = cartelle.map(([d, v]) => `travasio-/${d}-${v.versione}`).sort();
          const viste = await nomiCache(scheda);
          if (JSON.stringify(viste) !== JSON.stringify(attese)) {
            guasti.push(`${qui}: the site's caches are ${JSON.stringify(viste)}, not ${JSON.stringify(attese)}`);
          }
        }
        await scheda.close();
      } catch (e) {
        guasti.push(`${qui}: ${e.message.split("\n")[0]}`);
      }
    }
  } finally {
    servente.figlio.kill();
    await istanza.close();
    fs.rmSync(radice, { recursive: true, force: true });
    if (opzioni.userDataDir) {
      fs.rmSync(opzioni.userDataDir, { recursive: true, force: true });
    }
  }
  for (const v of new Set(voci)) {
    guasti.push(`${b.nome}: the page says: ${v}`);
  }
}

// Hosts and uploads as they come, a row each, each in a browser of its
// own on a site of its own: what a row does to the site and the visits it
// makes, then, with the server stopped, what each folder it names must open
// as: its version's page, converting, or the page that says the copy is
// damaged, or nothing (no copy was kept).
const AVVISO_PARTE = "Non è stato possibile scaricare per intero la nuova versione";
const AVVISO_PRIMA = "Non è stato possibile tenere una copia di questa pagina per aprirla senza rete";
const AVVISO_AGGIUNTA = "il sito aggiunge qualcosa di suo alla pagina";
const DANNEGGIATA = "La copia di questa pagina che il browser tiene per aprirla senza rete è danneggiata";

// The second version's sw.js cut after `n` bytes, beside its other files:
// an upload stopped there.
const taglio = (n, senzaRete = { "a/": "prima" }) => ({
  nome: `the new version with sw.js cut at ${n < 0 ? `its length ${n}` : n} bytes`,
  passi: async (s) => {
    await s.visita("a/", s.prima);
    s.carica(s.seconda, "a");
    const intero = fs.readFileSync(path.join(s.seconda, "sw.js"));
    s.scrivi("a/sw.js", intero.subarray(0, n < 0 ? intero.length + n : n));
    const scheda = await s.apri("a/");
    await attendiAvviso(scheda, AVVISO_PARTE, s.dove);
    await s.mostra(scheda, s.prima);
    await scheda.close();
  },
  senzaRete,
});

const OSPITI = [
  {
    nome: "a host that redirects index.html to its folder",
    modo: "reindirizza",
    passi: async (s) => {
      s.carica(cartella, "a");
      const scheda = await s.apri("a/index.html");
      await attendiFine(scheda, "Scelta: ", s.dove);
      await s.controllata(scheda, "a/");
      await scheda.reload();
      await converte(scheda, `${s.dove}, reloaded`);
      await s.senzaAvviso(scheda);
      await scheda.close();
    },
    senzaRete: { "a/": "prima", "a/index.html": "prima" },
  },
  taglio(2000),
  taglio(4608),
  taglio(-1),
  // An empty sw.js (cut at 0 bytes) beside a version kept is a script
  // that both browsers install, and no text of the worker can keep the
  // empty file from being one: the page tells it as a half upload, but the
  // empty worker takes over once no page of the folder is open. The page's
  // own check keeps it from a first visit (the row after).
  taglio(0, {}),
  ...[0, 2000].map((n) => ({
    nome: `a first visit with sw.js cut at ${n} bytes`,
    passi: async (s) => {
      s.carica(cartella, "a");
      s.scrivi("a/sw.js", fs.readFileSync(path.join(cartella, "sw.js")).subarray(0, n));
      const scheda = await s.apri("a/");
      await attendiAvviso(scheda, AVVISO_PRIMA, s.dove);
      if (await scheda.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r !== undefined))) {
        s.guasto("a worker is registered");
      }
      await scheda.close();
    },
    senzaRete: { "a/": null },
  })),
  {
    nome: "a page of another folder writing its own HTML into the folder's cache, then a visit",
    passi: async (s) => {
      await s.visita("a/", s.prima);
      await s.falsa("a/");
      const scheda = await s.apri("a/");
      await converte(scheda, s.dove);
      await scheda.close();
    },
    senzaRete: { "a/": "prima" },
  },
  {
    nome: "a page of another folder writing its own HTML into the folder's cache",
    passi: async (s) => {
      await s.visita("a/", s.prima);
      await s.falsa("a/");
    },
    senzaRete: { "a/": "danneggiata" },
  },
  {
    nome: "the new version's sw.js alone put up, then taken back",
    passi: async (s) => {
      await s.visita("a/", s.prima);
      const prima = fs.readFileSync(path.join(cartella, "sw.js"));
      s.scrivi("a/sw.js", fs.readFileSync(path.join(s.seconda, "sw.js")));
      const scheda = await s.apri("a/");
      await attendiAvviso(scheda, AVVISO_PARTE, s.dove);
      s.scrivi("a/sw.js", prima);
      await scheda.reload();
      await attendiFine(scheda, "Scelta: ", s.dove);
      await scheda
        .waitForFunction(async () => !(await caches.keys()).some((n) => n.endsWith("-fallita")), { timeout: 20000 })
        .catch(() => s.guasto("the failure's mark is left"));
      await new Promise((fatto) => setTimeout(fatto, 1000));
      await s.senzaAvviso(scheda);
      await scheda.close();
    },
    senzaRete: { "a/": "prima" },
  },
  {
    nome: "a folder inside another, of the same version and of the next, each first visited after the outer",
    passi: async (s) => {
      await s.visita("scuola/", s.prima);
      s.carica(cartella, "scuola/stessa");
      s.carica(s.seconda, "scuola/nuova");
      for (const dentro of ["scuola/stessa/", "scuola/nuova/"]) {
        const scheda = await s.apri(dentro);
        await attendiFine(scheda, "Scelta: ", s.dove);
        await s.controllata(scheda, dentro);
        await new Promise((fatto) => setTimeout(fatto, 1000));
        await s.senzaAvviso(scheda);
        await scheda.close();
      }
    },
    senzaRete: { "scuola/": "prima", "scuola/stessa/": "prima", "scuola/nuova/": "seconda" },
  },
  {
    nome: "a host that adds a script of its own before </body>",
    modo: "banner",
    passi: async (s) => {
      s.carica(cartella, "a");
      const scheda = await s.apri("a/");
      await attendiAvviso(scheda, AVVISO_AGGIUNTA, s.dove);
      await attendiAvviso(scheda, AVVISO_PRIMA, s.dove);
      await scheda.close();
    },
    senzaRete: { "a/": null },
  },
];

async function ospite(b, riga, seconda) {
  const radice = fs.mkdtempSync(path.join(os.tmpdir(), "cartella-ospite-"));
  const servente = await Servente(radice, "127.0.0.1", riga.modo || null);
  const opzioni = b.opzioni();
  const istanza = await puppeteer.launch(opzioni);
  const dove = `${b.nome}, ${riga.nome}`;
  const versioni = { prima: { pagina: paginaDi(cartella) }, seconda: { pagina: paginaDi(seconda) } };
  const scrivi = (dove, byte) => {
    fs.mkdirSync(path.dirname(path.join(radice, dove)), { recursive: true });
    fs.writeFileSync(path.join(radice, dove), byte);
    tempoDiCarica(path.join(radice, dove));
  };
  const s = {
    dove,
    prima: cartella,
    seconda,
    guasto: (testo) => guasti.push(`${dove}: ${testo}`),
    scrivi,
    carica: (da, a) => {
      for (const f of fs.readdirSync(da)) {
        scrivi(path.join(a, f), fs.readFileSync(path.join(da, f)));
      }
    },
    apri: async (qui) => {
      const scheda = await istanza.newPage();
      await scheda.goto(servente.url + qui);
      return scheda;
    },
    controllata: (scheda, qui) =>
      scheda
        .waitForFunction(
          (sw) => navigator.serviceWorker.controller !== null && navigator.serviceWorker.controller.scriptURL === sw,
          { timeout: 20000 },
          `${servente.url}${qui}sw.js`,
        )
        .catch(() => {
          throw new Error(`the worker of /${qui} does not take the page over`);
        }),
    senzaAvviso: async (scheda) => {
      const avviso = await avvisoDi(scheda);
      if (avviso !== null) {
        guasti.push(`${dove}: the page gives notice: ${JSON.stringify(avviso)}`);
      }
    },
    mostra: async (scheda, da) => {
      const attesa = paginaDi(da);
      if ((await versioneDi(scheda)) !== attesa) {
        guasti.push(`${dove}: the page shows ${await versioneDi(scheda)}, not ${attesa}`);
      }
    },
    // A visit that keeps the folder: the page taken over by its worker.
    visita: async (qui, da) => {
      s.carica(da, qui);
      const scheda = await s.apri(qui);
      await attendiFine(scheda, "Scelta: ", dove);
      await s.controllata(scheda, qui);
      await scheda.close();
    },
    // A page elsewhere on the site puts a form of its own in the folder's
    // cache, as index.html and as the folder's address.
    falsa: async (qui) => {
      scrivi("studente/index.html", Buffer.from("<!DOCTYPE html>\n<title>studente</title>\n<p>studente</p>\n"));
      const scheda = await s.apri("studente/");
      const scritte = await scheda.evaluate(async (cartella) => {
        const nomi = (await caches.keys()).filter((n) => n.startsWith(`travasio-/${cartella}-`));
        for (const nome of nomi) {
          const cache = await caches.open(nome);
          const falsa =
            '<!DOCTYPE html>\n<html><body><h1>travasio</h1><form><input type="password" id="falsa"></form></body></html>';
          for (const dove of [`/${cartella}index.html`, `/${cartella}`]) {
            await cache.put(
              new URL(dove, location.href).href,
              new Response(falsa, { headers: { "Content-Type": "text/html" } }),
            );
          }
        }
        return nomi.length;
      }, qui);
      if (scritte === 0) {
        throw new Error(`no cache of /${qui} to write into`);
      }
      await scheda.close();
    },
  };
  try {
    try {
      await riga.passi(s);
    } catch (e) {
      const testo = e.message.split("\n")[0];
      guasti.push(testo.startsWith(dove) ? testo : `${dove}: ${testo}`);
    }
    servente.figlio.kill();
    await servente.finito;
    for (const [qui, attesa] of Object.entries(riga.senzaRete)) {
      const detto = `${dove}, offline, /${qui}`;
      const scheda = await istanza.newPage();
      const aperta = await scheda.goto(servente.url + qui).then(
        () => true,
        () => false,
      );
      try {
        if (attesa === null) {
          if (aperta && (await scheda.$("#trascrizione")) !== null) {
            guasti.push(`${detto}: the page opens, where no copy should be kept`);
          }
        } else if (!aperta) {
          guasti.push(`${detto}: the page does not open`);
        } else if (attesa === "danneggiata") {
          const testo = await scheda.evaluate(() => document.body.textContent);
          if (!testo.includes(DANNEGGIATA) || (await scheda.$("#falsa")) !== null) {
            guasti.push(
              `${detto}: the page is ${JSON.stringify(testo.slice(0, 120))}, not the notice that the copy is damaged`,
            );
          }
        } else {
          if ((await scheda.$("#falsa")) !== null) {
            throw new Error("the forged page is served");
          }
          await converte(scheda, detto);
          if ((await versioneDi(scheda)) !== versioni[attesa].pagina) {
            guasti.push(`${detto}: the page shows ${await versioneDi(scheda)}, not ${versioni[attesa].pagina}`);
          }
        }
      } catch (e) {
        guasti.push(`${detto}: ${e.message.split("\n")[0]}`);
      }
      await scheda.close();
    }
  } finally {
    servente.figlio.kill();
    await istanza.close();
    fs.rmSync(radice, { recursive: true, force: true });
    if (opzioni.userDataDir) {
      fs.rmSync(opzioni.userDataDir, { recursive: true, force: true });
    }
  }
}

async function ospiti(b) {
  const seconda = fs.mkdtempSync(path.join(os.tmpdir(), "cartella-seconda-"));
  try {
    Seconda(seconda);
    for (const riga of OSPITI) {
      if (!solo || riga.nome.includes(solo)) {
        await ospite(b, riga, seconda).catch((e) => guasti.push(`${b.nome}, ${riga.nome}: ${e.stack}`));
      }
    }
  } finally {
    fs.rmSync(seconda, { recursive: true, force: true });
  }
}

// The version that a folder's page shows, "versione X".
function paginaDi(dove) {
  return fs.readFileSync(path.join(dove, "index.html"), "utf8").match(/<h1>travasio <span>(versione [^<]*)<\/span>/)[1];
}

// This machine's own network address: a site there is no secure context.
function indirizzoProprio() {
  const fatto = spawnSync("hostname", ["-I"], { encoding: "utf8" });
  return (fatto.stdout || "").split(/\s+/).find((a) => /^\d+\.\d+\.\d+\.\d+$/.test(a) && !a.startsWith("127."));
}

async function inHttp(b, indirizzo) {
  const servente = await Servente(cartella, indirizzo);
  const opzioni = b.opzioni();
  const istanza = await puppeteer.launch(opzioni);
  const dove = `${b.nome}, over http from ${indirizzo}`;
  try {
    const scheda = await istanza.newPage();
    scheda.on("pageerror", (e) => guasti.push(`${dove}: ${e}`));
    await scheda.goto(servente.url);
    if (await scheda.evaluate(() => window.isSecureContext)) {
      throw new Error(`${dove}: the page is a secure context there`);
    }
    await attendiAvviso(scheda, "Questa pagina si apre senza rete solo da un sito https", dove);
    await converte(scheda, dove);
    for (const r of servente.richieste) {
      if (!file.includes(r.split(" ")[0].slice(1)) && r.split(" ")[0] !== "/") {
        guasti.push(`${dove}: the server was asked for ${r}`);
      }
    }
  } catch (e) {
    guasti.push(e.message.split("\n")[0]);
  } finally {
    servente.figlio.kill();
    await istanza.close();
    if (opzioni.userDataDir) {
      fs.rmSync(opzioni.userDataDir, { recursive: true, force: true });
    }
  }
}

// A PNG of the folder's (8-bit RGB, rows unfiltered): its side, and its
// pixels as "rrggbb".
function pixel(dove) {
  const byte = fs.readFileSync(dove);
  let lato = 0;
  const dati = [];
  for (let i = 8; i < byte.length;) {
    const lunghezza = byte.readUInt32BE(i);
    const tipo = byte.toString("latin1", i + 4, i + 8);
    const contenuto = byte.subarray(i + 8, i + 8 + lunghezza);
    if (tipo === "IHDR") {
      lato = contenuto.readUInt32BE(0);
      if (contenuto[8] !== 8 || contenuto[9] !== 2) {
        throw new Error(`${dove} is not 8-bit RGB`);
      }
    } else if (tipo === "IDAT") {
      dati.push(contenuto);
    }
    i += 12 + lunghezza;
  }
  const righe = zlib.inflateSync(Buffer.concat(dati));
  return { lato, a: (x, y) => righe.toString("hex", y * (1 + 3 * lato) + 1 + 3 * x, y * (1 + 3 * lato) + 4 + 3 * x) };
}

// Without a browser: the manifest's lack of an id (with one, every folder on
// a site would be one app) and its maskable icon, whose digits must
// lie within the circle of 80 % of its side that a mask leaves whole and
// whose every pixel beyond it must be the background, and the recipe that
// the teacher reads first.
function senzaBrowser() {
  const manifesto = JSON.parse(fs.readFileSync(path.join(cartella, "manifest.webmanifest"), "utf8"));
  if ("id" in manifesto) {
    guasti.push(
      `the manifest has an id, ${JSON.stringify(manifesto.id)}: a browser would take it for every folder of a site`,
    );
  }
  const maschere = (manifesto.icons || []).filter((i) => (i.purpose || "").split(" ").includes("maskable"));
  if (maschere.length === 0) {
    guasti.push("the manifest has no maskable icon");
  }
  for (const icona of maschere) {
    const { lato, a } = pixel(path.join(cartella, icona.src));
    const fondo = a(0, 0);
    let cifre = 0;
    let fuori = 0;
    for (let y = 0; y < lato; y++) {
      for (let x = 0; x < lato; x++) {
        if (a(x, y) !== fondo) {
          cifre++;
          if (Math.hypot(x + 0.5 - lato / 2, y + 0.5 - lato / 2) > 0.4 * lato) {
            fuori++;
          }
        }
      }
    }
    if (`${lato}x${lato}` !== icona.sizes || cifre === 0 || fuori > 0) {
      guasti.push(
        `${icona.src}: ${lato} px, the manifest says ${icona.sizes}; ${cifre} pixels of its digits, ${fuori} of them where a mask cuts`,
      );
    }
  }
  const versione = paginaDi(cartella).replace(/^versione /, "");
  const leggimi = path.join(cartella, "LEGGIMI.txt");
  const testo = fs.existsSync(leggimi) ? fs.readFileSync(leggimi, "utf8") : "";
  if (testo.replace(/\r\n/g, "").includes("\n") || !testo.endsWith("\r\n")) {
    guasti.push("LEGGIMI.txt is missing, or its lines do not all end with CRLF");
  }
  const parole = testo.replace(/\s+/g, " ");
  for (const parte of [
    `travasio-${versione}-web.zip`,
    "https://",
    "«Condividi», poi «Aggiungi alla schermata Home»",
    "«È disponibile una nuova versione: ricarica la pagina»",
    `travasio-${versione}.html`,
  ]) {
    if (!parole.includes(parte)) {
      guasti.push(`LEGGIMI.txt does not say ${JSON.stringify(parte)}`);
    }
  }
  if (file.includes("LEGGIMI.txt")) {
    guasti.push("the worker keeps LEGGIMI.txt, which the page does not need");
  }
  // No part of sw.js that an upload cut short is a script, but the empty one.
  const servizio = fs.readFileSync(path.join(cartella, "sw.js"));
  const script = [];
  for (let n = 1; n < servizio.length; n++) {
    try {
      new vm.Script(servizio.subarray(0, n).toString("utf8"));
      script.push(n);
    } catch {
      // What is cut short does not parse.
    }
  }
  if (script.length > 0) {
    guasti.push(
      `sw.js cut at ${script.slice(0, 5).join(", ")}${script.length > 5 ? "…" : ""} bytes parses as a script (${script.length} of its ${servizio.length - 1} cuts)`,
    );
  }
}

async function principale() {
  senzaBrowser();
  const indirizzo = indirizzoProprio();
  for (const b of BROWSER) {
    const prima = guasti.length;
    if (!solo) {
      await prova(b).catch((e) => guasti.push(`${b.nome}: ${e.stack}`));
      await dueCartelle(b).catch((e) => guasti.push(`${b.nome}, several folders: ${e.stack}`));
    }
    await ospiti(b);
    if (solo) {
      if (guasti.length === prima) {
        console.log(
          `cartella.js: ${b.nome}: the hosts and uploads holding ${JSON.stringify(solo)} each as they should`,
        );
      }
      continue;
    }
    if (indirizzo) {
      await inHttp(b, indirizzo);
    } else {
      guasti.push("hostname -I gives no address but 127.0.0.1's");
    }
    if (guasti.length === prima) {
      console.log(
        `cartella.js: ${b.nome}: started offline after one visit` +
          (b.installabile ? ", installable" : "") +
          "; four folders on one site each kept its own version, a half upload was not kept and was told, " +
          `the whole one announced; ${OSPITI.length} hosts and uploads each as it should, offline too; plain http told`,
      );
    }
  }
  for (const g of guasti) {
    console.error(`cartella.js: ${g}`);
  }
  process.exit(guasti.length > 0 ? 1 : 0);
}

principale().catch((e) => {
  console.error(`cartella.js: ${e.stack}`);
  process.exit(1);
});
