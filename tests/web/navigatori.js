// How the page's tests (tests/web/pagina.js, tests/web/cartella.js) and its
// timings (bench/pagina-tempi.js) start the system's two browsers, so that
// both start each the same way, and how the tests of the practice and the
// worksheet drive a page in one of them (inUnBrowser); the timings take it from here as the
// benchmarks take tests/Testi.h. Chromium: headless, with a profile of
// their own, and none of its traffic to the network; as root it needs its
// sandbox off, and only then is it given that. Firefox ESR: headless, over
// WebDriver BiDi, with the profile that puppeteer makes and removes for it.
"use strict";
const fs = require("node:fs");
const puppeteer = require("puppeteer-core");

function OpzioniChromium(cartella) {
  return {
    executablePath: "/usr/bin/chromium",
    headless: true,
    userDataDir: cartella,
    args: [
      ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
      "--headless",
      "--disable-gpu",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  };
}

function OpzioniFirefox() {
  return { browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true };
}

// One browser started with `opzioni()`, one page of it handed to each of
// `prove(scheda)` ([what, function] pairs) in turn, every page it opens
// watched: a request for anything but `pagine` (the page's own addresses,
// told without their fragment) or data:, and every error or warning on a
// console, is a fault. Faults go into `guasti`, each named with `nome`.
async function inUnBrowser({ chi, nome, opzioni, pagine, prove, guasti }) {
  const inizio = Date.now();
  const o = opzioni();
  const istanza = await puppeteer.launch(o);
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
    for (const [cosa, prova] of prove(scheda)) {
      const da = Date.now();
      await prova().catch((e) => guasti.push(`${nome}, ${cosa}: ${e.message}`));
      if (process.env.TRAVASIO_TEMPI) {
        console.log(`${chi}: ${nome}, ${cosa}: ${((Date.now() - da) / 1000).toFixed(1)} s`);
      }
    }
  } finally {
    await istanza.close();
    if (o.userDataDir) {
      fs.rmSync(o.userDataDir, { recursive: true, force: true });
    }
  }
  const altre = richieste.filter((r) => !pagine.some((u) => r.split("#")[0] === u) && !r.startsWith("data:"));
  if (altre.length > 0) {
    guasti.push(`${nome}: the page asked for ${[...new Set(altre)].join(", ")}`);
  }
  for (const v of new Set(voci)) {
    guasti.push(`${nome}: the page's console says: ${v}`);
  }
  console.log(`${chi}: ${nome}: done in ${((Date.now() - inizio) / 1000).toFixed(1)} s`);
}

module.exports = { OpzioniChromium, OpzioniFirefox, inUnBrowser };
