// The page as an outside checker reads it: axe-core, run through
// @axe-core/puppeteer in Chromium and Firefox ESR, on the page as a person
// leaves it, 760 and 360 pixels wide: fresh; after a session typed; with
// «Come si fa» open; in «Esercitati» after a wrong answer; with a worksheet
// prepared and its key open. Axe's default rules and its target size (24
// pixels, off by default) must find no violation. In each state the page is
// given, at the end of its main part, one fault for each of four rules (an
// image without a text, a field without a name, a heading that skips
// levels, two targets too small and too close): axe must name each, and
// nothing else.
//
// axe-core is the one pinned at the top of the tree (node_modules/axe-core),
// handed to @axe-core/puppeteer as its source, so both browsers run the same.
//
//   node tests/web/pagina-axe.js PAGE.html
//
// TRAVASIO_BROWSER=Chromium (or Firefox) runs one browser.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const puppeteer = require("puppeteer-core");
const { AxePuppeteer } = require("@axe-core/puppeteer");
const { OpzioniChromium, OpzioniFirefox } = require("./navigatori.js");

const pagina = process.argv[2];
if (!pagina || !fs.existsSync(pagina)) {
  console.error("usage: pagina-axe.js PAGE.html");
  process.exit(2);
}
const AXE = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
const LARGHEZZE = [760, 360];
const guasti = [];

const attendi = (scheda, condizione, ...argomenti) =>
  scheda.waitForFunction(condizione, { timeout: 10000 }, ...argomenti);

// A disclosure opened from the keyboard, as a person opens it.
async function apri(scheda, selettore) {
  await scheda.focus(selettore);
  await scheda.keyboard.press("Enter");
  await attendi(scheda, (s) => document.querySelector(s).parentElement.open, selettore);
}

// The states, each reached from the one before on the same page; the last
// has all the page's sections open.
const STATI = [
  [
    "fresh",
    async (scheda, url) => {
      await scheda.goto(url);
      await attendi(scheda, () => document.body.dataset.stato === "attesa");
    },
  ],
  [
    "after a session",
    async (scheda) => {
      await scheda.focus("#riga");
      for (const riga of ["1", "10", "2", "101"]) {
        await scheda.keyboard.type(riga);
        await scheda.keyboard.press("Enter");
      }
      await attendi(scheda, () => {
        const testo = document.getElementById("trascrizione").textContent;
        return (
          document.body.dataset.stato === "attesa" &&
          testo.includes("Il numero binario e': 1010 **") &&
          testo.includes("Il numero decimale e': 5 **") &&
          testo.endsWith("Scelta: ")
        );
      });
    },
  ],
  [
    "with «Come si fa» open",
    async (scheda) => {
      await apri(scheda, "#come > summary");
      await attendi(scheda, () => document.querySelectorAll("#calcoli .procedimento").length === 2);
    },
  ],
  [
    "in «Esercitati» after a wrong answer",
    async (scheda) => {
      // «Come si fa» closed, so that the practice's working is read in its
      // own section alone.
      await scheda.focus("#come > summary");
      await scheda.keyboard.press("Enter");
      await attendi(scheda, () => !document.getElementById("come").open);
      await apri(scheda, "#esercitati > summary");
      // "1" is wrong but for the exercise 1 (decimal to binary, the
      // direction the page starts with), after which comes the next.
      for (let volte = 0; ; volte++) {
        await attendi(
          scheda,
          () => !document.getElementById("risposta").disabled && document.getElementById("risposta").value === "",
        );
        await scheda.focus("#risposta");
        await scheda.keyboard.type("1");
        await scheda.keyboard.press("Enter");
        await attendi(scheda, () => document.getElementById("esito").textContent !== "");
        if (await scheda.$eval("#esito", (e) => e.textContent.startsWith("Non è giusto"))) {
          break;
        }
        if (volte === 5) {
          throw new Error(`«1» was marked ${await scheda.$eval("#esito", (e) => e.textContent)} five times`);
        }
        await scheda.click("#prossimo");
      }
      await attendi(scheda, () => document.querySelector("#esercitati .procedimento") !== null);
    },
  ],
  [
    "with a worksheet and its key",
    async (scheda) => {
      await apri(scheda, "#schede > summary");
      await attendi(scheda, () => !document.getElementById("prepara").disabled);
      await scheda.focus("#prepara");
      await scheda.keyboard.press("Enter");
      await attendi(scheda, () => document.getElementById("stato-scheda").textContent.startsWith("Scheda pronta"));
      await apri(scheda, "#chiave > summary");
      await attendi(scheda, () => document.querySelectorAll("#soluzioni li").length > 0);
    },
  ],
];

// The faults given to the page: the rule that must name them, and the
// elements it must name. The heading comes last in the page, so that it
// hides no fault of the page's own headings.
const PIANTATI = {
  "image-alt": ["#piantato-immagine"],
  label: ["#piantato-campo"],
  "heading-order": ["#piantato-titolo"],
  "target-size": ["#piantato-uno", "#piantato-due"],
};

const pianta = (scheda) =>
  scheda.evaluate(() => {
    const dove = document.createElement("div");
    dove.id = "piantati";
    const immagine = document.createElement("img");
    immagine.id = "piantato-immagine";
    immagine.src = "data:image/gif;base64,R0lGODlhAQABAAAAACw=";
    const campo = document.createElement("input");
    campo.id = "piantato-campo";
    const titolo = document.createElement("h6");
    titolo.id = "piantato-titolo";
    titolo.textContent = "Titolo piantato";
    const piccoli = ["uno", "due"].map((n) => {
      const b = document.createElement("button");
      b.id = `piantato-${n}`;
      b.textContent = n;
      b.style.cssText = "font-size: 6px; width: 12px; height: 12px; padding: 0; margin: 0; border: 0";
      return b;
    });
    dove.append(immagine, campo, ...piccoli, titolo);
    document.querySelector("main").append(dove);
  });

const togli = (scheda) => scheda.evaluate(() => document.getElementById("piantati").remove());

async function controlla(scheda, dove) {
  await pianta(scheda);
  const risultati = await new AxePuppeteer(scheda, AXE)
    .options({ rules: { "target-size": { enabled: true } } })
    .analyze();
  await togli(scheda);
  const visti = new Set();
  for (const v of risultati.violations) {
    for (const n of v.nodes) {
      const bersaglio = n.target.join(" ");
      if ((PIANTATI[v.id] ?? []).includes(bersaglio)) {
        visti.add(`${v.id} ${bersaglio}`);
      } else {
        guasti.push(
          `${dove}: ${v.id} (${v.impact}): ${v.help}: ${bersaglio}: ${n.failureSummary.replace(/\s+/g, " ")}`,
        );
      }
    }
  }
  for (const [regola, attesi] of Object.entries(PIANTATI)) {
    const mancano = attesi.filter((t) => !visti.has(`${regola} ${t}`));
    if (mancano.length > 0) {
      guasti.push(`${dove}: axe does not name the planted fault ${regola} in ${mancano.join(", ")}`);
    }
  }
  return risultati;
}

async function browser(nome, opzioni) {
  const inizio = Date.now();
  const o = opzioni();
  const istanza = await puppeteer.launch(o);
  const url = pathToFileURL(path.resolve(pagina)).href;
  let motore = "";
  try {
    const scheda = await istanza.newPage();
    scheda.on("pageerror", (e) => guasti.push(`${nome}: the page says: ${e}`));
    for (const [stato, fai] of STATI) {
      await scheda.setViewport({ width: LARGHEZZE[0], height: 640 });
      try {
        await fai(scheda, url);
      } catch (e) {
        guasti.push(`${nome}, ${stato}: not reached: ${e.message}`);
        break;
      }
      for (const larghezza of LARGHEZZE) {
        await scheda.setViewport({ width: larghezza, height: 640 });
        const r = await controlla(scheda, `${nome}, ${stato}, ${larghezza} px`);
        motore = `${r.testEngine.name} ${r.testEngine.version}`;
      }
    }
  } finally {
    await istanza.close();
    if (o.userDataDir) {
      fs.rmSync(o.userDataDir, { recursive: true, force: true });
    }
  }
  console.log(
    `pagina-axe.js: ${nome}: ${motore}, ${STATI.length} states, done in ${((Date.now() - inizio) / 1000).toFixed(1)} s`,
  );
}

const BROWSER = [
  ["Chromium", () => OpzioniChromium(fs.mkdtempSync(path.join(os.tmpdir(), "pagina-axe-")))],
  ["Firefox ESR", OpzioniFirefox],
];

async function principale() {
  for (const [nome, opzioni] of BROWSER.filter(
    ([n]) => !process.env.TRAVASIO_BROWSER || n.startsWith(process.env.TRAVASIO_BROWSER),
  )) {
    await browser(nome, opzioni).catch((e) => guasti.push(`${nome}: ${e.stack}`));
  }
  for (const g of guasti) {
    console.error(`pagina-axe.js: ${g}`);
  }
  process.exit(guasti.length > 0 ? 1 : 0);
}

principale();
