// The page's first prompt in Chromium and Firefox ESR: the time from the
// navigation's start to «Scelta: » in the transcript, and to the end of the
// frame that shows it; with --confronta, the same for a second page (the
// page of an earlier commit), the two loaded in turn, and both medians and
// their ratio. A first prompt in the transcript more than 10% later than
// the other page's fails (the frame's end adds the wait for the screen's
// next refresh, which is not the page's). --solo-avvio stops there.
// Then the page's answer time in Chromium after 10, 1,000 and 10,000 lines typed,
// and its memory on the way. The lines are pasted in runs up to each mark,
// then a few are typed key by key; for each typed line, the time from its
// Enter to the answer laid out in the transcript (the work, which must fit
// in a frame of 16 ms) and to the end of the frame that shows it.
// Then, in Chromium and Firefox ESR, pastes of requests from 312.5 KB to
// 5 MB at once: the time to the last answer, the frames painted meanwhile
// and the longest time between two of them. The time must grow as the size
// does: a time per byte at 5 MB more than twice that at 1.25 MB fails.
// Then one long line pasted and opened as a file, at 40 and 160 MB.
//
//   node bench/pagina-tempi.js PAGE.html [--confronta OTHER.html] [--solo-avvio]
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const puppeteer = require("puppeteer-core");
const { OpzioniChromium, OpzioniFirefox } = require("../tests/web/navigatori.js");
const { Mediana: mediana } = require("./mediana.js");

const argomenti = process.argv.slice(2);
const pagina = argomenti[0];
const confronto = argomenti.includes("--confronta") ? argomenti[argomenti.indexOf("--confronta") + 1] : null;
if (!pagina || !fs.existsSync(pagina) || (confronto !== null && !fs.existsSync(confronto ?? ""))) {
  console.error("usage: pagina-tempi.js PAGE.html [--confronta OTHER.html] [--solo-avvio]");
  process.exit(2);
}

const SEGNI = [10, 1000, 10000];
const DIGITATE = 20;
const RICHIESTA = ["1", "1073741823"];
const RUN = 200;

async function pronta(scheda) {
  await scheda.waitForFunction(() => document.body.dataset.stato === "attesa", { timeout: 60000 });
}

// Lines sent so far, and the next of them: a choice, then its number.
let inviate = 0;
const prossima = () => RICHIESTA[inviate++ % 2];

// The largest of what memoria gave, sampled after each run of lines.
let picco = { heap: 0, nodi: 0 };
const campiona = (ora) => {
  picco = { heap: Math.max(picco.heap, ora.heap), nodi: Math.max(picco.nodi, ora.nodi) };
  return ora;
};

async function incolla(scheda, cdp, quante) {
  while (quante > 0) {
    const n = Math.min(RUN, quante);
    let testo = "";
    for (let i = 0; i < n; i++) {
      testo += prossima() + "\n";
    }
    await scheda.evaluate((t) => document.execCommand("insertText", false, t), testo);
    await pronta(scheda);
    campiona(await memoria(cdp, scheda));
    quante -= n;
  }
}

// Records, for the next Enter, when the answer is laid out and when the
// frame that shows it has ended.
async function misuraInvio(scheda) {
  await scheda.evaluate(() => {
    const trascrizione = document.getElementById("trascrizione");
    const riga = document.getElementById("riga");
    globalThis.tempo = new Promise((fatto) => {
      const invio = (evento) => {
        if (evento.key !== "Enter") {
          return;
        }
        riga.removeEventListener("keydown", invio, true);
        const inizio = evento.timeStamp;
        const osserva = new MutationObserver(() => {
          if (!trascrizione.lastChild.lastChild.data.endsWith(": ")) {
            return;
          }
          osserva.disconnect();
          void trascrizione.scrollHeight;
          const lavoro = performance.now() - inizio;
          requestAnimationFrame(() => setTimeout(() => fatto([lavoro, performance.now() - inizio]), 0));
        });
        osserva.observe(trascrizione, { childList: true, subtree: true });
      };
      riga.addEventListener("keydown", invio, true);
    });
  });
}

async function digita(scheda) {
  await misuraInvio(scheda);
  await scheda.keyboard.type(prossima());
  await scheda.keyboard.press("Enter");
  const tempo = await scheda.evaluate(() => globalThis.tempo);
  await pronta(scheda);
  return tempo;
}

const massimo = (v) => Math.max(...v);
const ms = (x) => x.toFixed(1).padStart(6);

// The JavaScript heap, as Chromium counts it, and the nodes in the document
// (Chromium's own count of nodes holds those removed and not yet collected).
async function memoria(cdp, scheda) {
  const { metrics } = await cdp.send("Performance.getMetrics");
  const heap = metrics.find((m) => m.name === "JSHeapUsedSize").value;
  const nodi = await scheda.evaluate(() => {
    const passo = document.createTreeWalker(document, NodeFilter.SHOW_ALL);
    let n = 0;
    while (passo.nextNode()) {
      n++;
    }
    return n;
  });
  return { heap, nodi };
}

const MEGA = [0.3125, 0.625, 1.25, 2.5, 5];
const VOLTE = 3;
// A paste that has not ended by then is reported as never ending.
const LUNGA_MS = 60000;

// One paste of `testo` into a page just opened: milliseconds to the last
// answer, frames painted, the longest gap between frames.
async function incollaUna(scheda, url, testo) {
  await scheda.goto(url);
  await pronta(scheda);
  await scheda.focus("#riga");
  return scheda.evaluate(
    (t, LUNGA_MS) => {
      const riga = document.getElementById("riga");
      let quadri = 0;
      let buco = 0;
      let prima = performance.now();
      let via = true;
      const conta = (ora) => {
        if (via) {
          quadri++;
          buco = Math.max(buco, ora - prima);
          prima = ora;
          requestAnimationFrame(conta);
        }
      };
      const inizio = performance.now();
      prima = inizio;
      requestAnimationFrame(conta);
      // Where the browser gives a page's own paste event no data (Firefox),
      // the text goes in through its editor, as a paste left to it does.
      const dati = new DataTransfer();
      dati.setData("text/plain", t);
      if (riga.dispatchEvent(new ClipboardEvent("paste", { clipboardData: dati, bubbles: true, cancelable: true }))) {
        document.execCommand("insertText", false, t);
      }
      return new Promise((fatto) => {
        const guarda = () => {
          const fine = document.body.dataset.stato === "attesa";
          if (fine || performance.now() - inizio > LUNGA_MS) {
            via = false;
            fatto({
              ms: fine ? performance.now() - inizio : -1,
              quadri,
              buco: Math.max(buco, performance.now() - prima),
            });
          } else {
            setTimeout(guarda, 5);
          }
        };
        guarda();
      });
    },
    testo,
    LUNGA_MS,
  );
}

const fuori = (ms) => (ms === Infinity ? `> ${LUNGA_MS / 1000} s` : `${ms.toFixed(0)} ms`);

async function incollature(nome, opzioni) {
  const istanza = await puppeteer.launch(opzioni);
  const url = pathToFileURL(path.resolve(pagina)).href;
  const perByte = {};
  try {
    const scheda = await istanza.newPage();
    await scheda.setViewport({ width: 760, height: 640 });
    console.log(`${nome}: paste    median    frames  longest gap`);
    for (const mega of MEGA) {
      const testo = "1\n1073741823\n".repeat(Math.round((mega * 1e6) / 13));
      const prove = [];
      for (let i = 0; i < VOLTE; i++) {
        const prova = await incollaUna(scheda, url, testo);
        prove.push({ ...prova, ms: prova.ms < 0 ? Infinity : prova.ms });
      }
      const ms = mediana(prove.map((p) => p.ms));
      const scelta = prove.find((p) => p.ms === ms);
      perByte[mega] = ms / mega;
      console.log(
        `${String(mega).padStart(8)} MB ${fuori(ms).padStart(9)} ${String(scelta.quadri).padStart(6)} ${scelta.buco.toFixed(0).padStart(8)} ms`,
      );
      if (ms === Infinity) {
        break;
      }
    }
  } finally {
    await istanza.close();
    if (opzioni.userDataDir) {
      fs.rmSync(opzioni.userDataDir, { recursive: true, force: true });
    }
  }
  const crescita = (perByte[5] ?? Infinity) / perByte[1.25];
  console.log(`${nome}: time per byte at 5 MB / at 1.25 MB: ${crescita.toFixed(2)}`);
  if (!(crescita <= 2)) {
    console.error(
      `pagina-tempi.js: ${nome}: a paste's time grows faster than its size (${crescita.toFixed(2)} times the time per byte at 5 MB as at 1.25 MB)`,
    );
    return false;
  }
  return true;
}

// Loads of each page timed, after one not counted; the pages in turn, the
// one first in a round second in the next.
const AVVII = 31;
const PIU_LENTO = 1.1;

// Set before the page's own scripts run: when «Scelta: » is first in the
// transcript, and when the frame that shows it has ended, on the page's own
// clock, whose zero is the navigation's start.
function osservaPrompt() {
  globalThis.primoPrompt = new Promise((fatto) => {
    const guarda = new MutationObserver(() => {
      const trascrizione = document.getElementById("trascrizione");
      if (trascrizione === null || !trascrizione.textContent.includes("Scelta: ")) {
        return;
      }
      guarda.disconnect();
      const mostrato = performance.now();
      requestAnimationFrame(() => setTimeout(() => fatto([mostrato, performance.now()]), 0));
    });
    guarda.observe(document, { childList: true, subtree: true, characterData: true });
  });
}

async function avvii(nome, opzioni) {
  const pagine = [pagina, ...(confronto !== null ? [confronto] : [])];
  const tempi = pagine.map(() => ({ dom: [], quadro: [] }));
  const istanza = await puppeteer.launch(opzioni);
  let piuLento = false;
  try {
    const scheda = await istanza.newPage();
    await scheda.setViewport({ width: 760, height: 640 });
    await scheda.evaluateOnNewDocument(osservaPrompt);
    const carica = async (i) => {
      await scheda.goto(pathToFileURL(path.resolve(pagine[i])).href);
      return scheda.evaluate(() => globalThis.primoPrompt);
    };
    for (const i of pagine.keys()) {
      await carica(i);
    }
    for (let giro = 0; giro < AVVII; giro++) {
      const ordine = giro % 2 === 0 ? [...pagine.keys()] : [...pagine.keys()].reverse();
      for (const i of ordine) {
        const [dom, quadro] = await carica(i);
        tempi[i].dom.push(dom);
        tempi[i].quadro.push(quadro);
      }
    }
  } finally {
    await istanza.close();
    if (opzioni.userDataDir) {
      fs.rmSync(opzioni.userDataDir, { recursive: true, force: true });
    }
  }
  const mediane = tempi.map((t) => [mediana(t.dom), mediana(t.quadro)]);
  console.log(`${nome}: first prompt, median of ${AVVII} loads   in the transcript   shown`);
  const largo = Math.max(30, ...pagine.map((p) => p.length));
  for (const [i, p] of pagine.entries()) {
    console.log(`  ${p.padEnd(largo)} ${ms(mediane[i][0])} ms ${ms(mediane[i][1])} ms`);
  }
  if (confronto !== null) {
    const rapporti = [0, 1].map((k) => mediane[0][k] / mediane[1][k]);
    console.log(
      `  ${"ratio, this page / the other".padEnd(largo)} ${rapporti.map((r) => r.toFixed(2).padStart(6)).join("    ")}`,
    );
    piuLento = rapporti[0] > PIU_LENTO;
    if (piuLento) {
      console.error(
        `pagina-tempi.js: ${nome}: the first prompt reaches the transcript ${rapporti[0].toFixed(2)} times as late as on ${confronto}`,
      );
    }
  }
  return !piuLento;
}

// One long line, as a person pastes a number of megabytes or opens it as a
// file: `1`, then the line (which the program refuses), then `5`. Each
// size in both ways, from a page just opened, the text made in the page:
// milliseconds to the answer of 5. A paste is read as a file is, in a time
// in proportion to its length: a paste's time per byte at the larger size
// more than twice that at the smaller fails, and so does a paste that takes
// more than a few times (DIVARIO) the same bytes' file.
const LUNGHE = [40, 160];
const DIVARIO = 4;

async function lungaUna(scheda, url, mega, come) {
  await scheda.goto(url);
  await pronta(scheda);
  await scheda.focus("#riga");
  return scheda.evaluate(
    (n, come, LUNGA_MS) => {
      const testo = "1\n" + "7".repeat(n) + "\n5\n";
      const riga = document.getElementById("riga");
      const fatto = () =>
        come === "file"
          ? document.body.dataset.stato === "finito" && document.querySelector("#trascrizione .ripresa") !== null
          : document.body.dataset.stato === "attesa";
      let inizio;
      if (come === "file") {
        const dati = new DataTransfer();
        dati.items.add(new File([testo], "lunga.txt", { type: "text/plain" }));
        const scelta = document.getElementById("file");
        scelta.files = dati.files;
        inizio = performance.now();
        scelta.dispatchEvent(new Event("change"));
      } else {
        const dati = new DataTransfer();
        dati.setData("text/plain", testo);
        const evento = new ClipboardEvent("paste", { clipboardData: dati, bubbles: true, cancelable: true });
        inizio = performance.now();
        if (riga.dispatchEvent(evento)) {
          document.execCommand("insertText", false, testo);
        }
      }
      return new Promise((fine) => {
        const guarda = () => {
          if (fatto()) {
            const risposta = document.getElementById("trascrizione").textContent.includes("binario e': 101 **");
            fine(risposta ? performance.now() - inizio : -2);
          } else if (performance.now() - inizio > LUNGA_MS) {
            fine(-1);
          } else {
            setTimeout(guarda, 5);
          }
        };
        guarda();
      });
    },
    mega * 1e6,
    come,
    LUNGA_MS,
  );
}

async function righeLunghe(nome, opzioni) {
  const istanza = await puppeteer.launch(opzioni);
  const url = pathToFileURL(path.resolve(pagina)).href;
  const tempi = {};
  let bene = true;
  try {
    const scheda = await istanza.newPage();
    await scheda.setViewport({ width: 760, height: 640 });
    console.log(`${nome}: one long line   pasted   as a file   pasted / file`);
    for (const mega of LUNGHE) {
      const [incollata, file] = [[], []];
      for (let i = 0; i < VOLTE; i++) {
        incollata.push(await lungaUna(scheda, url, mega, "incolla"));
        file.push(await lungaUna(scheda, url, mega, "file"));
      }
      if ([...incollata, ...file].some((ms) => ms < 0)) {
        console.error(
          `pagina-tempi.js: ${nome}: a line of ${mega} MB ${[...incollata, ...file].includes(-2) ? "was not answered" : `took more than ${LUNGA_MS / 1000} s`}`,
        );
        return false;
      }
      tempi[mega] = { incollata: mediana(incollata), file: mediana(file) };
      const { incollata: i, file: f } = tempi[mega];
      console.log(
        `${String(mega).padStart(13)} MB ${fuori(i).padStart(9)} ${fuori(f).padStart(11)} ${(i / f).toFixed(2).padStart(15)}`,
      );
      if (i > DIVARIO * f) {
        console.error(
          `pagina-tempi.js: ${nome}: a pasted line of ${mega} MB takes ${(i / f).toFixed(1)} times the file's time, more than ${DIVARIO}`,
        );
        bene = false;
      }
    }
  } finally {
    await istanza.close();
    if (opzioni.userDataDir) {
      fs.rmSync(opzioni.userDataDir, { recursive: true, force: true });
    }
  }
  const [piccola, grande] = LUNGHE;
  const crescita = tempi[grande].incollata / grande / (tempi[piccola].incollata / piccola);
  console.log(`${nome}: a pasted line's time per byte at ${grande} MB / at ${piccola} MB: ${crescita.toFixed(2)}`);
  if (!(crescita <= 2)) {
    console.error(
      `pagina-tempi.js: ${nome}: a pasted line's time grows faster than its length (${crescita.toFixed(2)} times the time per byte at ${grande} MB as at ${piccola} MB)`,
    );
    bene = false;
  }
  return bene;
}

async function principale() {
  let fallito = false;
  for (const [nome, opzioni] of [
    ["Chromium", OpzioniChromium(fs.mkdtempSync(path.join(os.tmpdir(), "pagina-tempi-")))],
    ["Firefox ESR", OpzioniFirefox()],
  ]) {
    if (!(await avvii(nome, opzioni))) {
      fallito = true;
    }
  }
  if (argomenti.includes("--solo-avvio")) {
    process.exit(fallito ? 1 : 0);
  }
  const dati = fs.mkdtempSync(path.join(os.tmpdir(), "pagina-tempi-"));
  const istanza = await puppeteer.launch(OpzioniChromium(dati));
  try {
    const scheda = await istanza.newPage();
    await scheda.setViewport({ width: 760, height: 640 });
    const cdp = await scheda.createCDPSession();
    await cdp.send("Performance.enable");
    await scheda.goto(pathToFileURL(path.resolve(pagina)).href);
    await pronta(scheda);
    campiona(await memoria(cdp, scheda));
    console.log("lines typed   work: median  max   frame: median  max   JS heap  nodes");
    for (const segno of SEGNI) {
      await incolla(scheda, cdp, segno - inviate);
      const lavori = [];
      const quadri = [];
      for (let i = 0; i < DIGITATE; i++) {
        const [lavoro, quadro] = await digita(scheda);
        lavori.push(lavoro);
        quadri.push(quadro);
      }
      const ora = campiona(await memoria(cdp, scheda));
      console.log(
        `${String(segno).padStart(11)}   ${ms(mediana(lavori))} ms ${ms(massimo(lavori))}      ` +
          `${ms(mediana(quadri))} ms ${ms(massimo(quadri))}   ${(ora.heap / 1048576).toFixed(1).padStart(5)} MiB ${String(ora.nodi).padStart(6)}`,
      );
      if (segno === 1000 && mediana(lavori) > 16) {
        console.error(
          `pagina-tempi.js: after 1,000 lines an answer takes ${mediana(lavori).toFixed(1)} ms, more than a frame (16 ms)`,
        );
        fallito = true;
      }
    }
    await cdp.send("HeapProfiler.collectGarbage");
    const dopo = await memoria(cdp, scheda);
    console.log(
      `peak JS heap ${(picco.heap / 1048576).toFixed(1)} MiB, ${picco.nodi} nodes in the document; ` +
        `${(dopo.heap / 1048576).toFixed(1)} MiB after a collection; ` +
        `transcript ${await scheda.$eval("#trascrizione", (e) => e.textContent.length)} characters`,
    );
  } finally {
    await istanza.close();
    fs.rmSync(dati, { recursive: true, force: true });
  }
  const chromium = OpzioniChromium(fs.mkdtempSync(path.join(os.tmpdir(), "pagina-tempi-")));
  for (const [nome, opzioni] of [
    ["Chromium", chromium],
    ["Firefox ESR", OpzioniFirefox()],
  ]) {
    if (!(await incollature(nome, opzioni))) {
      fallito = true;
    }
  }
  for (const [nome, opzioni] of [
    ["Chromium", OpzioniChromium(fs.mkdtempSync(path.join(os.tmpdir(), "pagina-tempi-")))],
    ["Firefox ESR", OpzioniFirefox()],
  ]) {
    if (!(await righeLunghe(nome, opzioni))) {
      fallito = true;
    }
  }
  process.exit(fallito ? 1 : 0);
}

principale();
