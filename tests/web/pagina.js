// Drives the page as a user does, in Chromium and in Firefox ESR, opened from
// the disk and over http: keystrokes and pasted lines into its input line,
// then the transcript read back and compared byte for byte with what a
// terminal shows for the same typing. Every request the page makes, seen by
// the browser and by the server, must be for the page itself.
//
//   node tests/web/pagina.js PAGE.html [--breve] [--foto FILE] [--programma PROGRAM]
//
// --breve runs a few sessions only (the page as shipped); --foto saves a
// picture of the page after the README's session; --programma first checks
// the sessions' answers against that program fed the same bytes on a pipe.
// While working on one check: TRAVASIO_BROWSER=Chromium (or Firefox) runs
// one browser, TRAVASIO_PROVE=calcoli,stampa only those of
// tests/web/pagina-scuola.js, TRAVASIO_TEMPI=1 prints the time of each.
"use strict";
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const puppeteer = require("puppeteer-core");
const { MENU, BINARIO, LUNGO, SESSIONI, eco, richieste, risposte } = require("./pagina-sessioni.js");
const { Servente } = require("./pagina-servente.js");
const { OpzioniChromium, OpzioniFirefox } = require("./navigatori.js");
const {
  avvisi,
  ripresa,
  incollaGrande,
  pulsante,
  rigaLunga,
  girata,
  calcoli,
  stampa,
  stampaLunga,
  fileRichieste,
} = require("./pagina-scuola.js");
const {
  answersInSight,
  workingFollows,
  workingNamesWhatWasTyped,
  lineEndAnywhere,
  filesInOrder,
  longWork,
  lesserPoints,
} = require("./pagina-fedele.js");

const argomenti = process.argv.slice(2);
const opzione = (nome) => {
  const i = argomenti.indexOf(nome);
  return i < 0 ? null : argomenti[i + 1];
};
const pagina = argomenti[0];
const breve = argomenti.includes("--breve");
const foto = opzione("--foto");
const programma = opzione("--programma");
if (!pagina || !fs.existsSync(pagina)) {
  console.error("usage: pagina.js PAGE.html [--breve] [--foto FILE] [--programma PROGRAM]");
  process.exit(2);
}

const MOTIVI = { 0: "tutto regolare", 1: "l'input è finito prima del numero da convertire" };
const BREVI = ["the README's session", "lines pasted at once", "Ctrl-D in a conversion", "the end and the start again"];
const sessioni = breve ? SESSIONI.filter((s) => BREVI.includes(s.nome)) : SESSIONI;
const guasti = [];
const tempi = [];

// Where two texts part, with a little of each from there.
function differenza(atteso, visto) {
  let i = 0;
  while (i < atteso.length && atteso[i] === visto[i]) {
    i++;
  }
  const pezzo = (t) => JSON.stringify(t.slice(Math.max(0, i - 30), i + 50));
  return (
    `they differ at byte ${i} of ${atteso.length} expected, ${visto.length} shown:\n` +
    `    expected ${pezzo(atteso)}\n    shown    ${pezzo(visto)}`
  );
}

// The bytes each run of the program is given, and what it answers, for the
// check against the program itself.
function percorsi(sessione) {
  const corse = [{ ingresso: "", uscita: MENU }];
  let resto = "";
  for (const [azione, risposta] of sessione.passi) {
    const corsa = corse[corse.length - 1];
    if (azione[0] === "ricomincia") {
      corse.push({ ingresso: "", uscita: MENU });
      continue;
    }
    const [mandato, dopo] = eco(azione, resto);
    if (azione[0] === "pulsante" || (azione[0] === "ctrl-d" && resto === "")) {
      corsa.chiuso = true;
    }
    resto = dopo;
    corsa.ingresso += mandato;
    corsa.uscita += risposta;
  }
  return corse;
}

function controllaTabelle() {
  for (const sessione of SESSIONI) {
    for (const corsa of percorsi(sessione)) {
      const fatto = spawnSync(programma, [], { input: corsa.ingresso, encoding: "latin1" });
      const uscita = Buffer.from(corsa.uscita, "utf8").toString("latin1");
      if (fatto.stdout !== uscita) {
        guasti.push(
          `${sessione.nome}: the table is not what ${programma} answers; ${differenza(uscita, fatto.stdout)}`,
        );
      }
    }
  }
}

// Whether `condizione` comes true in the page within two seconds.
function avviene(scheda, condizione) {
  return scheda.waitForFunction(condizione, { timeout: 2000 }).then(
    () => true,
    () => false,
  );
}

// What the transcript shows of the run going on: all after the line that
// marks its start, if an earlier run is above it. Evaluated in the page, so
// written out whole where it is used.
async function attendi(scheda, atteso, dove) {
  try {
    await scheda.waitForFunction(
      (a) => {
        let testo = "";
        let e = document.getElementById("trascrizione").lastElementChild;
        for (; e !== null && e.className !== "ripresa"; e = e.previousElementSibling) {
          testo = e.textContent + testo;
        }
        const stato = document.body.dataset.stato;
        return testo === a && (stato === "attesa" || stato === "finito");
      },
      { timeout: 10000 },
      atteso,
    );
  } catch {
    const [visto, stato] = await scheda.evaluate(() => {
      let testo = "";
      let e = document.getElementById("trascrizione").lastElementChild;
      for (; e !== null && e.className !== "ripresa"; e = e.previousElementSibling) {
        testo = e.textContent + testo;
      }
      return [testo, document.body.dataset.stato];
    });
    throw new Error(
      `${dove}: the page is ${stato}, and what it shows is not what a terminal shows; ${differenza(atteso, visto)}`,
    );
  }
}

async function ctrlD(scheda) {
  await scheda.keyboard.down("Control");
  await scheda.keyboard.press("d");
  await scheda.keyboard.up("Control");
}

async function fai(scheda, azione) {
  switch (azione[0]) {
    case "riga":
      await scheda.keyboard.type(azione[1]);
      await scheda.keyboard.press("Enter");
      break;
    case "scrivi":
      await scheda.keyboard.type(azione[1]);
      break;
    case "incolla":
      // A paste event carrying the text; where the browser gives a page's
      // own paste event no data (Firefox), the text goes in as a paste the
      // page leaves to the browser does, through its editor.
      await scheda.evaluate((testo) => {
        const dati = new DataTransfer();
        dati.setData("text/plain", testo);
        const evento = new ClipboardEvent("paste", { clipboardData: dati, bubbles: true, cancelable: true });
        if (document.activeElement.dispatchEvent(evento)) {
          document.execCommand("insertText", false, testo);
        }
      }, azione[1]);
      break;
    case "inserisci":
      await scheda.evaluate((testo) => document.execCommand("insertText", false, testo), azione[1]);
      break;
    case "ctrl-d":
      await ctrlD(scheda);
      break;
    case "pulsante":
      await scheda.click("#chiudi");
      break;
    case "ricomincia":
      await scheda.keyboard.press("Enter");
      break;
  }
}

async function sessione(scheda, url, s, dove, foto) {
  await scheda.goto(url);
  let atteso = MENU;
  let resto = "";
  await attendi(scheda, atteso, `${dove}, at the start`);
  for (const [n, [azione, risposta]] of s.passi.entries()) {
    const passo = `${dove}, step ${n + 1} (${JSON.stringify(azione).slice(0, 60)})`;
    await fai(scheda, azione);
    if (risposta === null) {
      atteso = MENU;
      resto = "";
    } else {
      const [mostrato, dopo] = eco(azione, resto);
      resto = dopo;
      atteso += mostrato + risposta;
    }
    await attendi(scheda, atteso, passo);
    const [stato, fuoco] = await scheda.evaluate(() => [document.body.dataset.stato, document.activeElement.id]);
    const ultimo = n === s.passi.length - 1 || s.passi[n + 1][0][0] === "ricomincia";
    if ((stato === "finito") !== ultimo) {
      throw new Error(`${passo}: the page is ${stato}`);
    }
    if (fuoco !== (ultimo ? "ricomincia" : "riga")) {
      throw new Error(`${passo}: the keyboard's focus is on "${fuoco}"`);
    }
    // The picture shows an answer and the prompt after it.
    if (foto && n === 1) {
      await scheda.screenshot({ path: foto, fullPage: true });
    }
  }
  // What is copied of the transcript is what it shows, but for a line end
  // at the very end, which a browser leaves out of a selection.
  const [copiato, mostrato] = await scheda.evaluate(() => {
    const trascrizione = document.getElementById("trascrizione");
    getSelection().selectAllChildren(trascrizione);
    const testo = getSelection().toString();
    getSelection().removeAllRanges();
    return [testo, trascrizione.textContent];
  });
  if (copiato !== mostrato && copiato + "\n" !== mostrato) {
    throw new Error(`${dove}: what is copied is not what is shown; ${differenza(mostrato, copiato)}`);
  }
  const detto = await scheda.$eval("#stato strong", (e) => e.textContent);
  const voluto = `Il programma è terminato con stato di uscita ${s.uscita}: ${MOTIVI[s.uscita]}.`;
  if (detto !== voluto) {
    throw new Error(`${dove}: at the end the page says ${JSON.stringify(detto)}, not ${JSON.stringify(voluto)}`);
  }
}

// What the page must be to anyone: Italian, its transcript a live log, its
// input labelled, and no wider than a phone's screen (or a window at 200 %).
async function forma(scheda, url, dove) {
  await scheda.setViewport({ width: 320, height: 640 });
  await scheda.goto(url);
  await attendi(scheda, MENU, `${dove}, on a narrow screen`);
  await fai(scheda, ["riga", "2"]);
  await fai(scheda, ["incolla", "1".repeat(200) + "\n"]);
  await attendi(scheda, MENU + "2\n" + BINARIO + "1".repeat(200) + "\n" + LUNGO, `${dove}, on a narrow screen`);
  // The line being typed stays in sight as the answers come.
  const rigaInVista = await avviene(scheda, () => {
    const r = document.getElementById("riga").getBoundingClientRect();
    // Within a pixel: a scroll leaves fractions of one.
    return r.top >= -1 && r.bottom <= innerHeight + 1;
  });
  const fatti = await scheda.evaluate(() => ({
    lingua: document.documentElement.lang,
    ruolo: document.getElementById("trascrizione").getAttribute("role"),
    etichetta: document.querySelector("label[for=riga]")?.textContent ?? "",
    larghezza: document.documentElement.scrollWidth,
    politica: document.querySelector("meta[http-equiv=Content-Security-Policy]")?.content ?? "",
    // The banner on one line: its text's boxes all on one row.
    righeTitolo: (() => {
      const testo = document.querySelector("#trascrizione div").firstChild;
      const intervallo = document.createRange();
      intervallo.setStart(testo, 0);
      intervallo.setEnd(testo, "** Programma di conversione di base **".length);
      return new Set([...intervallo.getClientRects()].map((r) => Math.round(r.top))).size;
    })(),
    licenza: document.querySelector("footer details > div")?.lang ?? "",
    // Ctrl+D is the line's: the button hands over the half-typed line first.
    chiudi: [
      document.getElementById("chiudi").textContent,
      document.getElementById("riga").getAttribute("aria-keyshortcuts"),
      document.getElementById("chiudi").getAttribute("aria-keyshortcuts"),
    ],
    // A transcript that holds blocks is itself a block, not a <pre>.
    contenitore: document.getElementById("trascrizione").tagName,
  }));
  // Ctrl-A in the transcript takes the transcript alone.
  await scheda.focus("#trascrizione");
  await scheda.keyboard.down("Control");
  await scheda.keyboard.press("a");
  await scheda.keyboard.up("Control");
  const [selezione, trascritto] = await scheda.evaluate(() => [
    getSelection().toString(),
    document.getElementById("trascrizione").textContent,
  ]);
  await scheda.setViewport({ width: 760, height: 640 });
  // Turned back to a narrow screen, as a phone turns or a window is zoomed,
  // with more lines than its view holds, the transcript keeps its last line
  // in sight.
  await scheda.focus("#riga");
  await fai(scheda, ["riga", "1"]);
  await fai(scheda, ["incolla", "5\n".repeat(12)]);
  await scheda.waitForFunction(
    () =>
      document.getElementById("trascrizione").textContent.split("Scelta errata.").length === 13 &&
      document.body.dataset.stato === "attesa",
    { timeout: 10000 },
  );
  const inFondo = () =>
    avviene(scheda, () => {
      const t = document.getElementById("trascrizione");
      return t.scrollHeight > t.clientHeight && t.scrollHeight - t.scrollTop - t.clientHeight < 4;
    });
  const dueQuadri = () =>
    scheda.evaluate(() => new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto))));
  // Each change starts from the wide screen with the last line in sight. A
  // lower screen always shortens the transcript's view, whatever the fonts.
  const schermi = [
    ["turned to a screen of 320 by 640", { width: 320, height: 640 }],
    ["turned to a screen of 640 by 320", { width: 640, height: 320 }],
    ["zoomed to 200 % in a window of 1280 by 1000", { width: 640, height: 500, deviceScaleFactor: 2 }],
  ];
  for (const [come, schermo] of schermi) {
    for (const tardi of [false, true]) {
      await scheda.setViewport({ width: 760, height: 640 });
      if (!(await inFondo())) {
        throw new Error(`${dove}: on a screen of 760 by 640, the transcript's last line is out of sight`);
      }
      if (tardi) {
        // The event of the page's own scroll can come late, after the layout
        // has changed under it: the reader has not scrolled back. The page
        // has put the view at the bottom itself once two frames have passed.
        await dueQuadri();
        await scheda.evaluate(() => {
          const t = document.getElementById("trascrizione");
          t.style.width = "40%";
          t.dispatchEvent(new Event("scroll"));
          t.style.width = "";
        });
      }
      await scheda.setViewport(schermo);
      if (!(await inFondo())) {
        await scheda.setViewport({ width: 760, height: 640 });
        const quando = tardi ? ", after a late event of the page's own scroll" : "";
        throw new Error(`${dove}: ${come}${quando}, the transcript's last line is out of sight`);
      }
    }
  }
  // A reader who has scrolled back to read what came before keeps the place.
  await scheda.setViewport({ width: 760, height: 640 });
  await inFondo();
  const riquadro = await (await scheda.$("#trascrizione")).boundingBox();
  await scheda.mouse.move(riquadro.x + riquadro.width / 2, riquadro.y + riquadro.height / 2);
  await scheda.mouse.wheel({ deltaY: -100000 });
  if (!(await avviene(scheda, () => document.getElementById("trascrizione").scrollTop === 0))) {
    throw new Error(`${dove}: the mouse wheel does not scroll the transcript back to the top`);
  }
  await dueQuadri();
  await scheda.setViewport({ width: 640, height: 320 });
  await dueQuadri();
  await dueQuadri();
  if ((await scheda.evaluate(() => document.getElementById("trascrizione").scrollTop)) !== 0) {
    await scheda.setViewport({ width: 760, height: 640 });
    throw new Error(`${dove}: scrolled back to the top, then turned, the transcript leaves the reader's place`);
  }
  await scheda.setViewport({ width: 760, height: 640 });
  if (selezione !== trascritto && selezione + "\n" !== trascritto) {
    throw new Error(`${dove}: Ctrl-A in the transcript selects ${JSON.stringify(selezione.slice(0, 80))}`);
  }
  if (fatti.lingua !== "it" || fatti.ruolo !== "log" || fatti.etichetta === "") {
    throw new Error(`${dove}: lang ${fatti.lingua}, transcript role ${fatti.ruolo}, input label "${fatti.etichetta}"`);
  }
  // Its policy says that it may fetch nothing from anywhere.
  if (!fatti.politica.startsWith("default-src 'none';") || /https?:|\*|'unsafe-inline'/.test(fatti.politica)) {
    throw new Error(`${dove}: the page's content security policy is "${fatti.politica}"`);
  }
  if (!rigaInVista) {
    throw new Error(`${dove}: after an answer, the input line is out of sight on a screen of 320 by 640`);
  }
  if (fatti.larghezza > 320) {
    throw new Error(`${dove}: the page is ${fatti.larghezza} px wide on a screen of 320`);
  }
  if (fatti.righeTitolo !== 1) {
    throw new Error(`${dove}: on a screen of 320 the banner takes ${fatti.righeTitolo} lines`);
  }
  if (
    fatti.licenza !== "en" ||
    /Ctrl/.test(fatti.chiudi[0]) ||
    fatti.chiudi[1] !== "Control+D" ||
    fatti.chiudi[2] !== null ||
    fatti.contenitore !== "DIV"
  ) {
    throw new Error(
      `${dove}: the licence's lang is "${fatti.licenza}", the end of input is "${fatti.chiudi[0]}" ` +
        `with the shortcut "${fatti.chiudi[1]}", the transcript is a ${fatti.contenitore}`,
    );
  }
}

// Beyond 200,000 characters the transcript loses whole lines from the top,
// a block of about 4096 characters at a time.
async function taglio(scheda, url, dove) {
  const LIMITE = 200000;
  await scheda.goto(url);
  await attendi(scheda, MENU, `${dove}, a long transcript`);
  // Pasted in runs: an editor takes a long time over one paste of many lines.
  for (let i = 0; i < 10; i++) {
    await fai(scheda, ["incolla", richieste(100)]);
    await scheda.waitForFunction(() => document.body.dataset.stato === "attesa", { timeout: 10000 });
  }
  const visto = await scheda.$eval("#trascrizione", (e) => e.textContent);
  const atteso = MENU + (richieste(100) + risposte(100)).repeat(10);
  const inizio = atteso.length - visto.length;
  if (
    !atteso.endsWith(visto) ||
    atteso[inizio - 1] !== "\n" ||
    visto.length > LIMITE ||
    visto.length < LIMITE - 2 * 4096
  ) {
    throw new Error(
      `${dove}: of a transcript of ${atteso.length} characters the page keeps ${visto.length}, ` +
        (atteso.endsWith(visto) ? `from byte ${inizio}` : "not its end"),
    );
  }
}

async function colori(scheda, url, dove) {
  const fondo = async (schema) => {
    await scheda.emulateMediaFeatures([{ name: "prefers-color-scheme", value: schema }]);
    await scheda.goto(url);
    return scheda.evaluate(() => getComputedStyle(document.body).backgroundColor);
  };
  const chiaro = await fondo("light");
  const scuro = await fondo("dark");
  await scheda.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
  if (chiaro === scuro) {
    throw new Error(`${dove}: the page looks the same in light and dark (${chiaro})`);
  }
}

// How each browser is started, and what it is started with for the checks
// of a page that cannot run; a folder of its own takes what the page saves.
const BROWSER = [
  {
    nome: "Chromium",
    opzioni: () => OpzioniChromium(fs.mkdtempSync(path.join(os.tmpdir(), "pagina-chromium-"))),
    colori: true,
    stampa: true,
    senzaWasm: { args: ["--js-flags=--jitless"] },
    senzaScript: { scriptSpento: true },
  },
  {
    nome: "Firefox ESR",
    opzioni: OpzioniFirefox,
    colori: false,
    stampa: false,
    senzaWasm: { prefs: { "javascript.options.wasm": false } },
    senzaScript: { prefs: { "javascript.enabled": false } },
  },
];

async function lancia(b, extra = {}) {
  const opzioni = b.opzioni();
  if (extra.args) {
    opzioni.args = [...opzioni.args, ...extra.args];
  }
  if (extra.prefs) {
    opzioni.extraPrefsFirefox = { ...(opzioni.extraPrefsFirefox || {}), ...extra.prefs };
  }
  const istanza = await puppeteer.launch(opzioni);
  const chiudi = istanza.close.bind(istanza);
  istanza.close = async () => {
    await chiudi();
    if (opzioni.userDataDir) {
      fs.rmSync(opzioni.userDataDir, { recursive: true, force: true });
    }
  };
  return istanza;
}

async function browser(b, servente, politiche) {
  const inizio = Date.now();
  const cartella = fs.mkdtempSync(path.join(os.tmpdir(), "pagina-file-"));
  const istanza = await lancia(b, {
    prefs: {
      "browser.download.folderList": 2,
      "browser.download.dir": cartella,
      "browser.download.useDownloadDir": true,
      "browser.download.always_ask_before_handling_new_types": false,
      "browser.helperApps.neverAsk.saveToDisk": "text/plain",
    },
  });
  let sessioniFatte = 0;
  const indirizzi = [
    ["file://", pathToFileURL(path.resolve(pagina)).href],
    ["http", servente.url],
  ];
  try {
    const scheda = await istanza.newPage();
    await scheda.setViewport({ width: 760, height: 640 });
    if (b.nome === "Chromium") {
      const cdp = await scheda.createCDPSession();
      await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: cartella });
    }
    const richieste = [];
    const voci = [];
    scheda.on("request", (r) => richieste.push(r.url()));
    scheda.on("console", (m) => {
      if (m.type() === "error" || m.type() === "warn") {
        voci.push(m.text());
      }
    });
    scheda.on("pageerror", (e) => voci.push(String(e)));
    const ambiente = { ...b, cartella, programma };
    for (const [via, url] of indirizzi) {
      const dove = `${b.nome}, ${via}`;
      richieste.length = 0;
      for (const s of sessioni) {
        try {
          const ritratto = b.nome === "Chromium" && via === "file://" && s === SESSIONI[0] ? foto : null;
          await sessione(scheda, url, s, `${dove}, ${s.nome}`, ritratto);
          sessioniFatte++;
        } catch (e) {
          guasti.push(e.message);
        }
      }
      if (!breve) {
        await forma(scheda, url, dove).catch((e) => guasti.push(e.message));
        await taglio(scheda, url, dove).catch((e) => guasti.push(e.message));
        if (b.colori) {
          await colori(scheda, url, dove).catch((e) => guasti.push(e.message));
        }
        // "Come si fa" both ways at every border and on numbers drawn anew
        // each run from the disk; over http, the highest borders and a few.
        ambiente.casuali = via === "file://" ? 20 : 5;
        ambiente.potenze = via === "file://";
        const prove = [
          ripresa,
          incollaGrande,
          pulsante,
          rigaLunga,
          girata,
          calcoli,
          stampa,
          stampaLunga,
          fileRichieste,
          answersInSight,
          workingFollows,
          workingNamesWhatWasTyped,
          lineEndAnywhere,
          filesInOrder,
          longWork,
          lesserPoints,
        ];
        for (const prova of prove.filter(
          (p) => !process.env.TRAVASIO_PROVE || process.env.TRAVASIO_PROVE.split(",").includes(p.name),
        )) {
          const quando = Date.now();
          await prova(scheda, url, dove, ambiente).catch((e) =>
            guasti.push(e.message.startsWith(dove) ? e.message : `${dove}, ${prova.name}: ${e.message}`),
          );
          tempi.push(`${dove}, ${prova.name}: ${((Date.now() - quando) / 1000).toFixed(1)} s`);
        }
      }
      // A saved session is a blob of the page's own.
      const altre = richieste.filter((r) => r !== url && !r.startsWith("data:") && !r.startsWith("blob:"));
      if (altre.length > 0) {
        guasti.push(`${dove}: the page asked for ${[...new Set(altre)].join(", ")}`);
      }
    }
    for (const v of new Set(voci)) {
      guasti.push(`${b.nome}: the page's console says: ${v}`);
    }
  } finally {
    await istanza.close();
    fs.rmSync(cartella, { recursive: true, force: true });
  }
  if (!breve) {
    await avvisi((extra) => lancia(b, extra), b, indirizzi, politiche, guasti).catch((e) =>
      guasti.push(`${b.nome}: ${e.stack}`),
    );
  }
  console.log(
    `pagina.js: ${b.nome}: ${sessioniFatte} sessions passed in ${((Date.now() - inizio) / 1000).toFixed(1)} s`,
  );
}

async function principale() {
  if (programma) {
    controllaTabelle();
  }
  const servente = await Servente(pagina);
  // A site's own policy over the page's: one that allows only what comes
  // from the site, so not the page's script, and one that allows the
  // script by its hash but no WebAssembly.
  const suo = fs.readFileSync(pagina, "utf8").match(/script-src ('sha256-[^']+')/)[1];
  const stessa = await Servente(pagina, { "Content-Security-Policy": "default-src 'self'" });
  const senzaWasm = await Servente(pagina, { "Content-Security-Policy": `script-src ${suo}` });
  const politiche = { stessa: stessa.url, senzaWasm: senzaWasm.url };
  try {
    for (const b of BROWSER.filter(
      (b) => !process.env.TRAVASIO_BROWSER || b.nome.startsWith(process.env.TRAVASIO_BROWSER),
    )) {
      await browser(b, servente, politiche).catch((e) => guasti.push(`${b.nome}: ${e.stack}`));
    }
  } finally {
    await servente.chiudi();
    await stessa.chiudi();
    await senzaWasm.chiudi();
  }
  if (process.env.TRAVASIO_TEMPI) {
    console.log(tempi.join("\n"));
  }
  const estranee = servente.richieste.filter((r) => r !== servente.percorso);
  if (estranee.length > 0) {
    guasti.push(`http: the server was asked for ${[...new Set(estranee)].join(", ")}`);
  }
  for (const g of guasti) {
    console.error(`pagina.js: ${g}`);
  }
  process.exit(guasti.length > 0 ? 1 : 0);
}

principale();
