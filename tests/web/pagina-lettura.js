// The page reads what was typed as the program reads it, in Chromium and
// Firefox ESR, typed key by key at the program's prompts: a line holding a
// character that cannot be seen (a no-break space, a byte order mark, an
// ideographic space; a tab, which is white space to the program, as the
// control) and «Come si fa» read back, true each time to the native
// program's answer; a line of spaced groups, its notice beside the
// transcript read back, the transcript a terminal's view byte for byte.
//
//   node tests/web/pagina-lettura.js PAGE.html --programma PROGRAM
//
// TRAVASIO_BROWSER=Chromium (or Firefox) runs one browser.
"use strict";
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const puppeteer = require("puppeteer-core");
const { OpzioniChromium, OpzioniFirefox } = require("./navigatori.js");

const argomenti = process.argv.slice(2);
const pagina = argomenti[0];
const programma = argomenti[argomenti.indexOf("--programma") + 1];
if (!pagina || !fs.existsSync(pagina) || !argomenti.includes("--programma")) {
  console.error("usage: pagina-lettura.js PAGE.html --programma PROGRAM");
  process.exit(2);
}
const guasti = [];
const SCELTA = { decimale: "1", binario: "2" };
const TITOLI = {
  binario: /^1\. Conversione di .*₁₀ in base due$/,
  decimale: /^1\. Conversione di .*₂ in base dieci$/,
  domanda: /^1\. Numero decimale rifiutato$/,
  cifre: /^1\. Numero binario rifiutato$/,
  lungo: /^1\. Numero binario rifiutato$/,
};

// What a terminal shows for these lines typed one at a time: the program's
// output up to each read, each line echoed with its line end. The native
// program is given the lines so far and then the end of the input, which
// it meets at a prompt, where it puts one line end of its own.
function terminale(righe) {
  let vista = "";
  let finora = "";
  for (let k = 0; k <= righe.length; k++) {
    const ingresso = righe
      .slice(0, k)
      .map((r) => r + "\n")
      .join("");
    let uscita = spawnSync(programma, [], { input: Buffer.from(ingresso, "utf8") }).stdout.toString("utf8");
    if (uscita.endsWith(": \n")) {
      uscita = uscita.slice(0, -1);
    }
    vista += uscita.slice(finora.length) + (k < righe.length ? righe[k] + "\n" : "");
    finora = uscita;
  }
  return vista;
}

const nativo = (ingresso) => spawnSync(programma, [], { input: Buffer.from(ingresso, "utf8") }).stdout.toString("utf8");

const attendiStato = (scheda, voluti) =>
  scheda.waitForFunction((v) => v.includes(document.body.dataset.stato), { timeout: 10000 }, voluti);

// Typed key by key, then Enter, as a person does; the page then waits for
// the next line, or the program has ended.
async function scrivi(scheda, testo) {
  await scheda.keyboard.type(testo);
  await scheda.keyboard.press("Enter");
  await attendiStato(scheda, ["attesa", "finito"]);
}

async function apri(scheda, url) {
  await scheda.goto(url);
  await attendiStato(scheda, ["attesa"]);
  await scheda.click("#come summary");
  await scheda.focus("#riga");
}

const trascrizione = (scheda) => scheda.$eval("#trascrizione", (e) => e.textContent);

// Each invisible character, and a tab as the control, before and after the
// number at each prompt.
const CARATTERI = ["\u00a0", "\ufeff", "\u3000", "\t"];
const INVISIBILI = CARATTERI.flatMap((c) => [
  ["decimale", c + "5"],
  ["decimale", "5" + c],
  ["binario", "101" + c],
  ["binario", c + "101"],
]);

async function invisibili(scheda, url, dove, lettura) {
  const guai = [];
  for (const [domanda, riga] of INVISIBILI) {
    const caso = `${domanda} ${JSON.stringify(riga)}`;
    await apri(scheda, url);
    await scrivi(scheda, SCELTA[domanda]);
    await scrivi(scheda, riga);
    await scheda.waitForFunction(() => document.querySelector("#calcoli section"), { timeout: 3000 }).catch(() => {});
    // Each base as it shows: the style's, so that a copied number has none.
    const [titolo, testo, detto] = await scheda.evaluate(() => {
      const s = document.querySelector("#calcoli section")?.cloneNode(true);
      for (const b of s?.querySelectorAll(".base") ?? []) {
        b.textContent = b.dataset.base;
      }
      return [
        s?.querySelector("h3").textContent,
        s?.textContent ?? "",
        s?.querySelector(".invisibili")?.textContent ?? null,
      ];
    });
    // The program's own answer to the line.
    const prima = lettura.risposte(nativo(`${SCELTA[domanda]}\n${riga}\n0\n0\n`))[0];
    const scritta = lettura.senzaSpazi(riga);
    const atteso = lettura.dettoInvisibili(scritta, domanda);
    if (!TITOLI[prima.tipo].test(titolo ?? "")) {
      guai.push(`${caso}: the program answered ${prima.tipo}, «Come si fa» is headed ${JSON.stringify(titolo)}`);
    }
    if (riga.includes("\t")) {
      if (detto !== null || /U\+/.test(testo)) {
        guai.push(`${caso}: a tab is white space to the program, and «Come si fa» says ${JSON.stringify(detto)}`);
      }
    } else {
      const codice = "U+" + riga.replace(/[0-9]/g, "").codePointAt(0).toString(16).toUpperCase().padStart(4, "0");
      if (detto !== atteso || !detto.includes(codice)) {
        guai.push(`${caso}: «Come si fa» says ${JSON.stringify(detto)}, not ${JSON.stringify(atteso)}`);
      }
      // The number alone is never what it says was typed.
      if (/Hai scritto (?:5|101)\./.test(testo)) {
        guai.push(`${caso}: «Come si fa» says ${JSON.stringify(testo.slice(0, 160))}`);
      }
      if (
        prima.tipo !== "binario" &&
        prima.tipo !== "decimale" &&
        !testo.includes(`Hai scritto ${lettura.visibile(scritta)}.`)
      ) {
        guai.push(`${caso}: «Come si fa» does not show the line as ${lettura.visibile(scritta)}`);
      }
    }
    const vista = terminale([SCELTA[domanda], riga]);
    const vista2 = await trascrizione(scheda);
    if (vista2 !== vista) {
      guai.push(`${caso}: the transcript is ${JSON.stringify(vista2)}, a terminal shows ${JSON.stringify(vista)}`);
    }
  }
  if (guai.length > 0) {
    throw new Error(`${dove}: ${guai.length} faults over ${INVISIBILI.length} lines: ${guai.join("; ")}`);
  }
}

// Lines of spaced groups, and the line after them: the notice beside the
// transcript says what the program read and left, and goes at the next
// line read whole.
const SPAZIATE = [
  ["binario", "1111 1101", "2"],
  ["binario", "1 0 1", null],
  ["binario", "10 1", "7"],
  ["decimale", "1 000", null],
  ["decimale", "1 0 1", null],
  ["decimale", "24.931", "0"],
  ["decimale", "-1 5", "0"],
];

async function spaziate(scheda, url, dove, lettura) {
  const guai = [];
  const avviso = () =>
    scheda.evaluate(() => {
      const e = document.getElementById("lettura");
      return e && !e.hidden && e.getClientRects().length > 0 ? e.textContent : null;
    });
  // The notice in sight once the page has laid out its answer, with the
  // line while the program waits for it; on a screen the height of a
  // laptop's.
  const inVista = () =>
    scheda.evaluate(async () => {
      await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
      const attesa = document.body.dataset.stato === "attesa";
      return ["lettura", ...(attesa ? ["riga"] : [])].every((id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return r.top >= 0 && r.bottom <= innerHeight;
      });
    });
  for (const [domanda, riga, dopo] of SPAZIATE) {
    const caso = `${domanda} ${JSON.stringify(riga)}`;
    await apri(scheda, url);
    await scrivi(scheda, SCELTA[domanda]);
    await scrivi(scheda, riga);
    const atteso = "Il programma non ha letto tutta la riga. " + lettura.avviso(riga, domanda).testo;
    const visto = await avviso();
    if (visto !== atteso) {
      guai.push(`${caso}: the notice is ${JSON.stringify(visto)}, not ${JSON.stringify(atteso)}`);
    } else if (!(await inVista())) {
      guai.push(`${caso}: the notice or the line is out of sight`);
    }
    const righe = [SCELTA[domanda], riga];
    if (dopo !== null) {
      await scrivi(scheda, dopo);
      righe.push(dopo);
      const ancora = await avviso();
      if (ancora !== null) {
        guai.push(`${caso}, then ${dopo}: the notice stays, ${JSON.stringify(ancora)}`);
      }
    }
    const vista = terminale(righe);
    const vista2 = await trascrizione(scheda);
    if (vista2 !== vista) {
      guai.push(`${caso}: the transcript is ${JSON.stringify(vista2)}, a terminal shows ${JSON.stringify(vista)}`);
    }
  }
  if (guai.length > 0) {
    throw new Error(`${dove}: ${guai.join("; ")}`);
  }
}

// Lines pasted at once at the menu: each read at the prompt the one before
// left the program at; the notice names the last line that held more, and
// the transcript shows the lines echoed first, then the answers.
const INCOLLATE = [
  ["2", "1111 1101"],
  ["1", "1 000"],
  ["1", "5 1", "7"],
];

// A paste as the browser gives it to the page; where a browser gives a
// page's own paste event no data (Firefox), through its editor.
function incolla(scheda, testo) {
  return scheda.evaluate((t) => {
    const dati = new DataTransfer();
    dati.setData("text/plain", t);
    const evento = new ClipboardEvent("paste", { clipboardData: dati, bubbles: true, cancelable: true });
    if (document.getElementById("riga").dispatchEvent(evento)) {
      document.execCommand("insertText", false, t);
    }
  }, testo);
}

async function incollate(scheda, url, dove, lettura) {
  const guai = [];
  for (const righe of INCOLLATE) {
    const caso = JSON.stringify(righe);
    await apri(scheda, url);
    await incolla(scheda, righe.map((r) => r + "\n").join(""));
    await attendiStato(scheda, ["attesa", "finito"]);
    let domanda = "scelta";
    let atteso = null;
    for (const r of righe) {
      atteso = lettura.avviso(r, domanda, true) ?? atteso;
      domanda = lettura.seguente(r, domanda);
    }
    const visto = await scheda.evaluate(() => {
      const e = document.getElementById("lettura");
      return e.hidden ? null : e.textContent;
    });
    if (visto !== "Il programma non ha letto tutta la riga. " + atteso.testo) {
      guai.push(`${caso}: the notice is ${JSON.stringify(visto)}, not ${JSON.stringify(atteso.testo)}`);
    }
    const prima = terminale([]);
    const dopo = nativo(righe.map((r) => r + "\n").join("")).replace(/: \n$/, ": ");
    const vista = prima + righe.map((r) => r + "\n").join("") + dopo.slice(prima.length);
    const vista2 = await trascrizione(scheda);
    if (vista2 !== vista) {
      guai.push(`${caso}: the transcript is ${JSON.stringify(vista2)}, a terminal shows ${JSON.stringify(vista)}`);
    }
  }
  if (guai.length > 0) {
    throw new Error(`${dove}: ${guai.join("; ")}`);
  }
}

const BROWSER = [
  ["Chromium", () => OpzioniChromium(fs.mkdtempSync(path.join(os.tmpdir(), "pagina-chromium-")))],
  ["Firefox ESR", OpzioniFirefox],
];

async function browser(nome, opzioni, lettura) {
  const inizio = Date.now();
  const o = opzioni();
  const istanza = await puppeteer.launch(o);
  const url = pathToFileURL(path.resolve(pagina)).href;
  const voci = [];
  try {
    const scheda = await istanza.newPage();
    scheda.on("console", (m) => ["error", "warn"].includes(m.type()) && voci.push(m.text()));
    scheda.on("pageerror", (e) => voci.push(String(e)));
    await scheda.setViewport({ width: 760, height: 640 });
    for (const [cosa, prova] of [
      ["invisible characters", invisibili],
      ["spaced lines", spaziate],
      ["lines pasted at once", incollate],
    ]) {
      await prova(scheda, url, `${nome}, ${cosa}`, lettura).catch((e) => guasti.push(`${nome}, ${cosa}: ${e.message}`));
    }
  } finally {
    await istanza.close();
    if (o.userDataDir) {
      fs.rmSync(o.userDataDir, { recursive: true, force: true });
    }
  }
  for (const v of new Set(voci)) {
    guasti.push(`${nome}: the page's console says: ${v}`);
  }
  console.log(`pagina-lettura.js: ${nome}: done in ${((Date.now() - inizio) / 1000).toFixed(1)} s`);
}

async function principale() {
  const web = path.join(__dirname, "..", "..", "web");
  const lettura = {
    ...(await import(pathToFileURL(path.join(web, "lettura.js")).href)),
    ...(await import(pathToFileURL(path.join(web, "programma.js")).href)),
  };
  for (const [nome, opzioni] of BROWSER.filter(
    ([n]) => !process.env.TRAVASIO_BROWSER || n.startsWith(process.env.TRAVASIO_BROWSER),
  )) {
    await browser(nome, opzioni, lettura).catch((e) => guasti.push(`${nome}: ${e.stack}`));
  }
  for (const g of guasti) {
    console.error(`pagina-lettura.js: ${g}`);
  }
  process.exit(guasti.length > 0 ? 1 : 0);
}

principale();
