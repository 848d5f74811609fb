// The page's answer time in Chromium after 10, 1,000 and 10,000 lines typed,
// and its memory on the way. The lines are pasted in runs up to each mark,
// then a few are typed key by key; for each typed line, the time from its
// Enter to the answer laid out in the transcript (the work, which must fit
// in a frame of 16 ms) and to the end of the frame that shows it.
//
//   node web/test/pagina-tempi.js PAGE.html
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const puppeteer = require("puppeteer-core");
const { OpzioniChromium } = require("./pagina-chromium.js");

const pagina = process.argv[2];
if (!pagina || !fs.existsSync(pagina)) {
  console.error("usage: pagina-tempi.js PAGE.html");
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

const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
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

async function principale() {
  const dati = fs.mkdtempSync(path.join(os.tmpdir(), "pagina-tempi-"));
  const istanza = await puppeteer.launch(OpzioniChromium(dati));
  let fallito = false;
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
        console.error(`pagina-tempi.js: after 1,000 lines an answer takes ${mediana(lavori).toFixed(1)} ms, more than a frame (16 ms)`);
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
  process.exit(fallito ? 1 : 0);
}

principale();
