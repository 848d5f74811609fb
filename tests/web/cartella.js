// The web folder in Chromium and Firefox ESR, served over http as a school
// site serves it (python3's http.server, its log read back for every
// request): visited once, the page must take its service worker, pass
// Chromium's own check of what an installable app needs, and ask for the
// folder's files alone; then, with the server stopped, the page reloaded and
// the folder's own address opened anew must start, and a conversion typed
// there must show what a terminal shows for the native program; so must the
// page opened from the disk, where it can have no worker.
//
//   node tests/web/cartella.js FOLDER --programma PROGRAM
"use strict";
const { spawn, spawnSync } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const puppeteer = require("puppeteer-core");
const { OpzioniChromium, OpzioniFirefox } = require("./navigatori.js");

const argomenti = process.argv.slice(2);
const cartella = argomenti[0];
const i = argomenti.indexOf("--programma");
const programma = i < 0 ? null : argomenti[i + 1];
if (!cartella || !fs.existsSync(path.join(cartella, "index.html")) || !programma) {
  console.error("usage: cartella.js FOLDER --programma PROGRAM");
  process.exit(2);
}
const file = fs.readdirSync(cartella).sort();
const guasti = [];

// What a terminal shows for these lines typed one after another: the
// program's output up to each read, the line echoed there, and the rest.
// Its output with the first k lines and then the end of the input is what
// came before the (k+1)th read, and the line end written at the end.
function trascrizione(linee) {
  const uscita = (k) =>
    spawnSync(programma, [], { input: linee.slice(0, k).map((l) => l + "\n").join(""), encoding: "utf8" }).stdout;
  let testo = "";
  let fatto = "";
  for (let k = 0; k <= linee.length; k++) {
    const prima = k < linee.length ? uscita(k).replace(/\n$/, "") : uscita(k);
    testo += prima.slice(fatto.length) + (k < linee.length ? linee[k] + "\n" : "");
    fatto = prima;
  }
  return testo;
}

// python3's http.server on a free port; each request's path, from its log.
function Servente() {
  const figlio = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", cartella, "0"], {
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
        servente.url = `http://127.0.0.1:${porta[1]}/`;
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
    await scheda.waitForFunction((f) => document.getElementById("trascrizione").textContent.endsWith(f), { timeout: 15000 }, fine);
  } catch {
    const visto = await scheda.$eval("#trascrizione", (e) => e.textContent);
    throw new Error(`${dove}: the transcript does not come to ${JSON.stringify(fine)}; it ends ${JSON.stringify(visto.slice(-120))}`);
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
    await scheda.waitForFunction((a) => document.getElementById("trascrizione").textContent.includes(a), { timeout: 15000 }, attesa);
  } catch {
    const visto = await scheda.$eval("#trascrizione", (e) => e.textContent);
    throw new Error(`${dove}: typed 1, 10 and 0, the transcript is ${JSON.stringify(visto)}, not ${JSON.stringify(attesa)}`);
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
      ["the page reloaded", async () => {
        await scheda.reload();
        return scheda;
      }],
      ["the folder's address in a new tab", async () => {
        const nuova = await istanza.newPage();
        osserva(nuova, "the new tab");
        await nuova.goto(servente.url);
        return nuova;
      }],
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

async function principale() {
  for (const b of BROWSER) {
    const prima = guasti.length;
    await prova(b).catch((e) => guasti.push(`${b.nome}: ${e.stack}`));
    if (guasti.length === prima) {
      console.log(`cartella.js: ${b.nome}: started offline after one visit` + (b.installabile ? ", and installable" : ""));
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
