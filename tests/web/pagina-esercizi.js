// The page as a school tool, in Chromium and Firefox ESR: the working as a
// school book writes it against the native program's answers, what a copy
// of it gives and what a screen reader hears; a student practising by
// keyboard, marked by the program, with the score; a short screen, with a
// worksheet opened from its link (the worksheet itself is
// tests/web/pagina-scheda.js's). Every request the page makes must be for
// the page itself.
//
//   node tests/web/pagina-esercizi.js PAGE.html --programma PROGRAM
//
// TRAVASIO_BROWSER=Chromium (or Firefox) runs one browser.
"use strict";
// The working's own page (tests/web/moduli.js) sets its module on globalThis.
/* global TravasioProcedimento */
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const puppeteer = require("puppeteer-core");
const { Servente } = require("./pagina-servente.js");
const { OpzioniChromium, OpzioniFirefox } = require("./navigatori.js");
const { paginaDiModuli } = require("./moduli.js");

const argomenti = process.argv.slice(2);
const pagina = argomenti[0];
const programma = argomenti[argomenti.indexOf("--programma") + 1];
if (!pagina || !fs.existsSync(pagina) || !argomenti.includes("--programma")) {
  console.error("usage: pagina-esercizi.js PAGE.html --programma PROGRAM");
  process.exit(2);
}
const guasti = [];
const SCELTA = { "decimale-binario": "1", "binario-decimale": "2" };
const PEDICE = { "decimale-binario": ["₁₀", "₂"], "binario-decimale": ["₂", "₁₀"] };

// The native program's answers to the requests, in their order.
function nativo(esercizi) {
  const ingresso = esercizi.map(([verso, domanda]) => `${SCELTA[verso]}\n${domanda}\n`).join("") + "0\n";
  const uscita = spawnSync(programma, [], { input: ingresso, encoding: "latin1" }).stdout;
  return [...uscita.matchAll(/^\*\* Il numero (?:binario|decimale) e': (\d+) \*\*$/gm)].map((m) => m[1]);
}

const attendi = (scheda, condizione, ...argomenti) =>
  scheda.waitForFunction(condizione, { timeout: 5000 }, ...argomenti);

// The working both ways at the borders of the domain and with leading
// zeros, for the native program's answer, on a page of its module alone: it must reach that answer, and it
// must say so when it is given a wrong one. Copied, it is plain text;
// read aloud (Chromium's accessibility tree), it says powers and bases in
// words.
const PROCEDIMENTI = [
  ["decimale-binario", "0"],
  ["decimale-binario", "1"],
  ["decimale-binario", "2"],
  ["decimale-binario", "0010"],
  ["decimale-binario", "1073741823"],
  ["binario-decimale", "0"],
  ["binario-decimale", "1"],
  ["binario-decimale", "0001"],
  ["binario-decimale", "1".repeat(30)],
  ["binario-decimale", "1" + "0".repeat(29)],
];

async function procedimenti(scheda, url, dove, browser) {
  await scheda.goto(url);
  const risposte = nativo(PROCEDIMENTI);
  for (const [i, [verso, digitato]] of PROCEDIMENTI.entries()) {
    const giusta = risposte[i];
    const sbagliata =
      verso === "decimale-binario"
        ? giusta.slice(0, -1) + (giusta.endsWith("1") ? "0" : "1")
        : String(Number(giusta) + 1);
    const riga = `${dove}, the working of ${verso} ${digitato}`;
    const [buono, guasto] = await scheda.evaluate(
      (verso, risposta, digitato, sbagliata) => {
        const fatti = (risposta) => {
          const s = TravasioProcedimento.procedimento({ verso, risposta, digitato });
          document.querySelector("main").append(s);
          getSelection().selectAllChildren(s);
          const copia = getSelection().toString();
          getSelection().removeAllRanges();
          return {
            concorda: s.dataset.concorda,
            risultato: s.querySelector(".risultato").textContent,
            copia,
            testo: s.textContent,
          };
        };
        return [fatti(risposta), fatti(sbagliata)];
      },
      verso,
      giusta,
      digitato,
      sbagliata,
    );
    const [da, a] = PEDICE[verso];
    const partenza = verso === "decimale-binario" ? String(Number(digitato)) : digitato;
    const voluto = `${partenza}${da} = ${giusta}${a}`;
    const parole =
      verso === "decimale-binario"
        ? ["Dividendo", "Quoziente", "Resto", "Si leggono i resti dal basso verso l'alto", "Prova:", "2^0"]
        : ["Posizione", "Peso", "Forma polinomiale", `2^${digitato.length - 1}`, "Prova:"];
    const mancano = parole.filter((p) => !buono.copia.includes(p));
    if (buono.concorda !== "si" || buono.risultato !== voluto || mancano.length > 0) {
      guasti.push(
        `${riga}: it ${buono.concorda === "si" ? "agrees" : "does not agree"} with the program's ${giusta}, ` +
          `ends ${JSON.stringify(buono.risultato)}, not ${JSON.stringify(voluto)}, lacks ${JSON.stringify(mancano)}`,
      );
    }
    // What is read aloud, were it copied, would follow a base: 5₁₀5 in base dieci.
    if (/elevato|alla|[₀-₉]\d/.test(buono.copia)) {
      guasti.push(`${riga}: copied, it gives ${JSON.stringify(buono.copia.slice(0, 200))}`);
    }
    if (guasto.concorda !== "no" || !guasto.testo.includes("ma il programma ha risposto")) {
      guasti.push(`${riga}: given the wrong answer ${sbagliata}, it does not say that it reaches ${giusta}`);
    }
  }
  if (browser !== "Chromium") {
    return;
  }
  const sezione = await scheda.evaluateHandle(() => {
    const s = TravasioProcedimento.procedimento({ verso: "binario-decimale", risposta: "5", digitato: "101" });
    document.querySelector("main").append(s);
    return s;
  });
  const detti = [];
  (function giro(n) {
    if (n.name && ["StaticText", "text"].includes(n.role)) {
      detti.push(n.name);
    }
    (n.children || []).forEach(giro);
  })(await scheda.accessibility.snapshot({ root: sezione, interestingOnly: false }));
  const udito = detti.join(" ");
  for (const voluto of ["2 elevato alla 2", "1 per 2 elevato alla 2", "1 0 1 in base due", "5 in base dieci"]) {
    if (!udito.includes(voluto)) {
      guasti.push(`${dove}: a screen reader does not hear «${voluto}» in ${JSON.stringify(udito.slice(0, 300))}`);
    }
  }
  if (/\^|₁₀|₂|·/.test(udito)) {
    guasti.push(`${dove}: a screen reader hears the signs as shown: ${JSON.stringify(udito.slice(0, 300))}`);
  }
}

// A student practising by keyboard. Each row: the direction and size
// chosen, then what the student does on the exercises drawn. "giusta" types
// the native program's answer; "sbagliata" one with its third digit changed
// (a binary answer) or one more (a decimal one); "manca" a binary answer
// without its last digit; "gruppi" the right one with leading zeros and a
// blank every four digits; "lettere" a word with a digit of the wrong base.
const PRATICA = [
  ["decimale-binario", 4, ["giusta", "prossimo"]],
  ["decimale-binario", 8, ["sbagliata", "riprova", "giusta", "prossimo"]],
  ["decimale-binario", 16, ["manca", "prossimo"]],
  ["decimale-binario", 30, ["gruppi", "prossimo"]],
  ["binario-decimale", 4, ["lettere", "giusta", "prossimo"]],
  ["binario-decimale", 8, ["sbagliata", "riprova", "giusta"]],
  ["binario-decimale", 30, ["giusta", "prossimo"]],
  ["entrambi", 16, ["giusta", "prossimo", "sbagliata"]],
];

// A new exercise shown, the field empty; with the focus in it, unless the
// student has just chosen with the mouse, and then clicks in it.
async function pronto(scheda, cliccato = false) {
  await attendi(
    scheda,
    (c) => {
      const campo = document.getElementById("risposta");
      return (
        !campo.disabled &&
        (c || document.activeElement === campo) &&
        campo.value === "" &&
        document.getElementById("domanda").dataset.domanda !== ""
      );
    },
    cliccato,
  );
  if (cliccato) {
    await scheda.click("#risposta");
  }
}

async function esercitati(scheda, url, dove) {
  await scheda.goto(url);
  await scheda.focus("#esercitati summary");
  await scheda.keyboard.press("Enter");
  await pronto(scheda);
  // The arrow keys move through the directions, each drawing anew, and the
  // focus stays with them.
  await scheda.focus('input[name="verso-esercizi"][value="decimale-binario"]');
  await scheda.keyboard.press("ArrowRight");
  try {
    await attendi(
      scheda,
      () =>
        document.getElementById("domanda").dataset.verso === "binario-decimale" &&
        !document.getElementById("risposta").disabled &&
        document.activeElement.value === "binario-decimale",
    );
  } catch {
    guasti.push(
      `${dove}: the arrow key moves the focus to ${await scheda.evaluate(() => document.activeElement.id || document.activeElement.value)}` +
        ` and draws ${await scheda.$eval("#domanda", (e) => e.dataset.verso)}`,
    );
  }
  let fatte = 0;
  let giuste = 0;
  for (const [verso, bit, mosse] of PRATICA) {
    await scheda.click(`input[name="verso-esercizi"][value="${verso}"]`);
    await scheda.select("#bit-esercizi", String(bit));
    await pronto(scheda, true);
    let contato = false;
    for (const mossa of mosse) {
      const [domanda, versoDato] = await scheda.$eval("#domanda", (e) => [e.dataset.domanda, e.dataset.verso]);
      const riga = `${dove}, ${verso} ${bit} bit, ${versoDato} ${domanda}, ${mossa}`;
      const misura = versoDato === "decimale-binario" ? Number(domanda).toString(2).length : domanda.length;
      if (misura > bit || misura < (bit === 4 ? 2 : bit - 3) || (verso !== "entrambi" && versoDato !== verso)) {
        guasti.push(`${riga}: the exercise is not of the direction and size chosen`);
      }
      const [giusta] = nativo([[versoDato, domanda]]);
      const binaria = versoDato === "decimale-binario";
      if (mossa === "riprova") {
        await scheda.keyboard.press("Enter");
        await pronto(scheda);
        if (await scheda.$eval("#correzione", (e) => e.childElementCount !== 0)) {
          guasti.push(`${riga}: the working stays after «Riprova»`);
        }
        continue;
      }
      if (mossa === "prossimo") {
        if ((await scheda.evaluate(() => document.activeElement.id)) === "riprova") {
          await scheda.keyboard.press("Tab");
        }
        await scheda.keyboard.press("Enter");
        await pronto(scheda);
        contato = false;
        continue;
      }
      const scritto = {
        giusta,
        sbagliata: binaria
          ? giusta.slice(0, 2) + (giusta[2] === "1" ? "0" : "1") + giusta.slice(3)
          : String(Number(giusta) + 1),
        manca: giusta.slice(0, -1),
        gruppi: ("00" + giusta).replace(/\B(?=(\d{4})+$)/g, " "),
        lettere: binaria ? "102" : "1a",
      }[mossa];
      await scheda.keyboard.type(scritto);
      await scheda.keyboard.press("Enter");
      const destra = ["giusta", "gruppi"].includes(mossa);
      if (mossa !== "lettere" && !contato) {
        contato = true;
        fatte++;
        giuste += destra ? 1 : 0;
      }
      const fuocoVoluto = mossa === "lettere" ? "risposta" : destra ? "prossimo" : "riprova";
      try {
        await attendi(
          scheda,
          (f) => document.activeElement.id === f && document.getElementById("esito").textContent !== "",
          fuocoVoluto,
        );
      } catch {
        guasti.push(
          `${riga}: after Enter the focus is on ${await scheda.evaluate(() => document.activeElement.id)}, not ${fuocoVoluto}`,
        );
        continue;
      }
      const visto = await scheda.evaluate(() => {
        const c = document.querySelector("#correzione .correzione");
        const m = c && c.querySelector("mark");
        // The digits shown before the mark.
        let prima = null;
        if (m) {
          const r = document.createRange();
          r.setStart(m.closest("[aria-hidden]"), 0);
          r.setEndBefore(m);
          prima = r.toString();
        }
        const errata = document.querySelector("#correzione tr.errata");
        return {
          esito: document.getElementById("esito").textContent,
          punteggio: document.getElementById("punteggio").textContent,
          lavoro: document.querySelector("#correzione .procedimento")?.dataset.concorda ?? null,
          segnata: prima === null ? null : prima.length,
          manca: m ? m.classList.contains("manca") : false,
          riga: errata ? [Number(errata.dataset.esponente), errata.lastElementChild.textContent] : null,
        };
      });
      const attesi = {
        esito:
          mossa === "lettere"
            ? binaria
              ? "In base due si scrivono solo le cifre 0 e 1."
              : "In base dieci si scrivono solo le cifre da 0 a 9."
            : destra
              ? "Giusto!"
              : "Non è giusto.",
        punteggio: `Giuste: ${giuste} su ${fatte}`,
        lavoro: destra || mossa === "lettere" ? null : "si",
        // The first wrong digit, from the left, and the division whose
        // remainder it is, counted from the first division.
        segnata: !binaria || destra || mossa === "lettere" ? null : mossa === "manca" ? giusta.length - 1 : 2,
        manca: binaria && mossa === "manca",
        riga:
          !binaria || destra || mossa === "lettere"
            ? null
            : mossa === "manca"
              ? [0, giusta.slice(-1)]
              : [giusta.length - 3, giusta[2]],
      };
      const diversi = Object.keys(attesi).filter((k) =>
        k === "esito" ? !visto.esito.startsWith(attesi.esito) : JSON.stringify(visto[k]) !== JSON.stringify(attesi[k]),
      );
      if (diversi.length > 0) {
        guasti.push(
          `${riga}: typed ${scritto}, the page shows ${JSON.stringify(visto)}, not ${JSON.stringify(attesi)}`,
        );
      }
      if (mossa === "lettere") {
        await scheda.keyboard.down("Control");
        await scheda.keyboard.press("a");
        await scheda.keyboard.up("Control");
        await scheda.keyboard.press("Backspace");
      }
    }
  }
}

// A phone held sideways, and a phone's narrow screen: the answer field, and
// the button the focus moves to, in sight; the page no wider than the
// screen with the widest working, a student's answer of thirty digits and
// a sheet of thirty-digit words open; a sheet opened from its link in sight
// once the program has started above it.
const SCHERMI = [
  [740, 360, true],
  [320, 640, false],
];

async function schermoBasso(scheda, url, dove, browser) {
  for (const [width, height, telefono] of SCHERMI) {
    const schermo = `${dove}, a screen of ${width} by ${height}`;
    await scheda.setViewport({
      width,
      height,
      isMobile: telefono && browser === "Chromium",
      hasTouch: telefono && browser === "Chromium",
    });
    await scheda.goto(url);
    await scheda.click("#esercitati summary");
    await pronto(scheda);
    for (const [verso, scritto] of [
      ["decimale-binario", "10".repeat(15)],
      ["binario-decimale", "1"],
    ]) {
      await scheda.click(`input[name="verso-esercizi"][value="${verso}"]`);
      await scheda.select("#bit-esercizi", "30");
      await pronto(scheda, true);
      const campoInVista = await scheda.evaluate(() => {
        const r = document.getElementById("risposta").getBoundingClientRect();
        return r.top >= 0 && r.bottom <= innerHeight;
      });
      await scheda.keyboard.type(scritto);
      await scheda.keyboard.press("Enter");
      await attendi(scheda, () => document.activeElement.id === "riprova");
      const fatti = await scheda.evaluate(async () => {
        await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
        const r = document.getElementById("riprova").getBoundingClientRect();
        return { pulsante: r.top >= 0 && r.bottom <= innerHeight, larghezza: document.documentElement.scrollWidth };
      });
      if (!campoInVista || !fatti.pulsante || fatti.larghezza > width) {
        guasti.push(
          `${schermo}, ${verso}: the field is ${campoInVista ? "" : "not "}in sight, ` +
            `«Riprova» ${fatti.pulsante ? "" : "not "}in sight, the page ${fatti.larghezza} px wide`,
        );
      }
    }
    await scheda.goto("about:blank");
    await scheda.goto(
      url + "#scheda=" + Array.from({ length: 10 }, () => "b" + "10".repeat(15)).join("-") + "&chiave=si",
    );
    await attendi(
      scheda,
      () =>
        document.getElementById("stato-scheda").textContent.startsWith("Scheda pronta") &&
        document.body.dataset.stato === "attesa",
    );
    await scheda.evaluate(() => {
      document.getElementById("chiave").open = true;
      return new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
    });
    const [larghezza, alto] = await scheda.evaluate(() => [
      document.documentElement.scrollWidth,
      document.getElementById("scheda").getBoundingClientRect().top,
    ]);
    if (larghezza > width || alto < 0 || alto >= height) {
      guasti.push(
        `${schermo}: with a sheet of 30-bit words and its key, opened from its link, the page is ` +
          `${larghezza} px wide, the sheet's top at ${Math.round(alto)} px`,
      );
    }
  }
  await scheda.setViewport({ width: 760, height: 640 });
}

const BROWSER = [
  ["Chromium", () => OpzioniChromium(fs.mkdtempSync(path.join(os.tmpdir(), "pagina-chromium-")))],
  ["Firefox ESR", OpzioniFirefox],
];

// The working's own page, with its module set on globalThis.
const moduli = paginaDiModuli(fs.mkdtempSync(path.join(os.tmpdir(), "pagina-moduli-")), {
  TravasioProcedimento: "procedimento.js",
});

async function browser(nome, opzioni, servente) {
  const inizio = Date.now();
  const o = opzioni();
  const istanza = await puppeteer.launch(o);
  const indirizzi = [
    ["from the disk", pathToFileURL(path.resolve(pagina)).href],
    ["over http", servente.url],
  ];
  const voci = [];
  const richieste = [];
  const osserva = (scheda) => {
    scheda.on("request", (r) => richieste.push(r.url()));
    scheda.on("console", (m) => ["error", "warn"].includes(m.type()) && voci.push(m.text()));
    scheda.on("pageerror", (e) => voci.push(String(e)));
  };
  istanza.on("targetcreated", async (t) => {
    const p = await t.page().catch(() => null);
    if (p) {
      osserva(p);
    }
  });
  try {
    const scheda = await istanza.newPage();
    osserva(scheda);
    await scheda.setViewport({ width: 760, height: 640 });
    const prove = [
      ["the working", () => procedimenti(scheda, moduli, `${nome}, the working`, nome)],
      ["practice", () => esercitati(scheda, indirizzi[0][1], `${nome}, practice`)],
      ["a short screen", () => schermoBasso(scheda, indirizzi[1][1], `${nome}, a short screen`, nome)],
    ];
    for (const [cosa, prova] of prove) {
      await prova().catch((e) => guasti.push(`${nome}, ${cosa}: ${e.message}`));
    }
  } finally {
    await istanza.close();
    if (o.userDataDir) {
      fs.rmSync(o.userDataDir, { recursive: true, force: true });
    }
  }
  const pagine = [...indirizzi.map(([, u]) => u), moduli];
  const altre = richieste.filter((r) => !pagine.some((u) => r.split("#")[0] === u) && !r.startsWith("data:"));
  if (altre.length > 0) {
    guasti.push(`${nome}: the page asked for ${[...new Set(altre)].join(", ")}`);
  }
  for (const v of new Set(voci)) {
    guasti.push(`${nome}: the page's console says: ${v}`);
  }
  console.log(`pagina-esercizi.js: ${nome}: done in ${((Date.now() - inizio) / 1000).toFixed(1)} s`);
}

async function principale() {
  const servente = await Servente(pagina);
  try {
    for (const [nome, opzioni] of BROWSER.filter(
      ([n]) => !process.env.TRAVASIO_BROWSER || n.startsWith(process.env.TRAVASIO_BROWSER),
    )) {
      await browser(nome, opzioni, servente).catch((e) => guasti.push(`${nome}: ${e.stack}`));
    }
  } finally {
    await servente.chiudi();
  }
  const estranee = servente.richieste.filter((r) => r !== servente.percorso);
  if (estranee.length > 0) {
    guasti.push(`http: the server was asked for ${[...new Set(estranee)].join(", ")}`);
  }
  for (const g of guasti) {
    console.error(`pagina-esercizi.js: ${g}`);
  }
  process.exit(guasti.length > 0 ? 1 : 0);
}

principale();
