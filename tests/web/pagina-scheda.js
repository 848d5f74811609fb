// The worksheet as a teacher uses it, in Chromium and Firefox ESR: sheets
// shaped in the form (the direction, the range, how many; their own
// numbers, a table of them accepted and refused against the native
// program; the count told in Italian), each sheet and key against the
// native program; the class's link with no answer in its page, the
// teacher's with the key, both from the disk and over http, the links of
// this release still opening; the class's link copied; the sheet printed
// to PDF and read back with pdftotext: by the browser's own print (Ctrl+P)
// the sheet alone, ten 8-bit exercises with room filling most of an A4
// page, a title, points and two rows, the key's pages from «Stampa la
// scheda e le soluzioni», and the terminal's print where no sheet is shown.
// Every request the page makes must be for the page itself.
//
//   node tests/web/pagina-scheda.js PAGE.html --programma PROGRAM
//
// TRAVASIO_BROWSER=Chromium (or Firefox) runs one browser.
"use strict";
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { Servente } = require("./pagina-servente.js");
const { OpzioniChromium, OpzioniFirefox, inUnBrowser } = require("./navigatori.js");

const argomenti = process.argv.slice(2);
const pagina = argomenti[0];
const programma = argomenti[argomenti.indexOf("--programma") + 1];
if (!pagina || !fs.existsSync(pagina) || !argomenti.includes("--programma")) {
  console.error("usage: pagina-scheda.js PAGE.html --programma PROGRAM");
  process.exit(2);
}
const guasti = [];
const D = "decimale-binario";
const B = "binario-decimale";
const SCELTA = { [D]: "1", [B]: "2" };
const PEDICE = { [D]: ["₁₀", "₂"], [B]: ["₂", "₁₀"] };
// The browsers' own margins, about.
const A4 = { format: "A4", margin: { top: "10mm", bottom: "10mm", left: "10mm", right: "10mm" } };

// The native program's replies to the requests, in their order: an answer,
// or null where it refused (its prompt again, or its message).
function nativo(richieste) {
  const ingresso = richieste.map(([verso, scritto]) => `${SCELTA[verso]}\n${scritto}\n`).join("") + "0\n";
  const uscita = spawnSync(programma, [], { input: ingresso, encoding: "latin1" }).stdout;
  return [...uscita.matchAll(/^\*\* Il numero (?:binario|decimale) e': (\d+) \*\*$/gm)].map((m) => m[1]);
}
// One request alone, the input ending there: its answer, or null where the
// program refuses it (and asks again, to the input's end).
function nativoUno(verso, scritto) {
  const uscita = spawnSync(programma, [], { input: `${SCELTA[verso]}\n${scritto}\n`, encoding: "latin1" }).stdout;
  return (/^\*\* Il numero (?:binario|decimale) e': (\d+) \*\*$/m.exec(uscita) || [])[1] ?? null;
}

const attendi = (scheda, condizione, ...resto) => scheda.waitForFunction(condizione, { timeout: 8000 }, ...resto);
const pronta = (scheda) =>
  attendi(scheda, () => document.getElementById("stato-scheda").textContent.startsWith("Scheda pronta"));

// What the page shows: each row's items, its code, its key; each base as it
// shows, the style's (so that a copied number has none).
const leggi = (scheda) =>
  scheda.evaluate(() => {
    const testo = (e) => {
      const c = e.cloneNode(true);
      for (const b of c.querySelectorAll(".base")) {
        b.textContent = b.dataset.base;
      }
      return c.textContent;
    };
    return {
      file: [...document.querySelectorAll("#scheda .foglio")].map((f) => ({
        codice: f.dataset.codice,
        testa: f.querySelector(".testa-foglio").textContent,
        gruppi: [...f.querySelectorAll(".gruppo-scheda")].map((g) => [
          g.dataset.verso,
          g.querySelector(".consegna").textContent,
        ]),
        esercizi: [...f.querySelectorAll("li")].map((l) => ({
          verso: l.dataset.verso,
          domanda: l.dataset.domanda,
          testo: testo(l.querySelector(".testo-esercizio")),
          linea: l.querySelector(".linea-risposta").getBoundingClientRect().width,
          calcoli: l.querySelector(".calcoli")?.getBoundingClientRect().height ?? 0,
        })),
      })),
      chiavi: [...document.querySelectorAll("#soluzioni .foglio-chiave")].map((c) => ({
        codice: c.dataset.codice,
        testa: c.querySelector(".titolo-chiave").textContent,
        risposte: [...c.querySelectorAll("li")].map((l) => [l.dataset.risposta, testo(l)]),
      })),
      risposte: document.querySelectorAll("[data-risposta]").length,
      indirizzo: location.hash,
      classe: document.getElementById("collegamento-classe").href,
      mio: document.getElementById("collegamento").getAttribute("href"),
      stato: document.getElementById("stato-scheda").textContent,
      errori: document.getElementById("errori-scheda").hidden
        ? ""
        : document.getElementById("errori-scheda").textContent,
    };
  });

// Each row against the native program: its items as the school writes them,
// each direction in one group under its instruction, the answer's line the
// same for a direction; its key the program's answers, headed with its code.
function controlla(fatti, riga, { chiave = true, verso = null, quanti = null } = {}) {
  const problemi = [];
  for (const [i, f] of fatti.file.entries()) {
    const risposte = nativo(f.esercizi.map((e) => [e.verso, e.domanda]));
    if (quanti !== null && f.esercizi.length !== quanti) {
      problemi.push(`row ${i}: ${f.esercizi.length} exercises, not ${quanti}`);
    }
    const versi = f.esercizi.map((e) => e.verso);
    const ordinati = versi.filter((v, j) => j === 0 || v !== versi[j - 1]);
    if (
      ordinati.length !== new Set(versi).size ||
      JSON.stringify(f.gruppi.map(([v]) => v)) !== JSON.stringify(ordinati)
    ) {
      problemi.push(`row ${i}: directions ${versi.join()} in groups ${JSON.stringify(f.gruppi)}`);
    }
    if (verso === "entrambi") {
      const decimali = versi.filter((v) => v === D).length;
      if (decimali !== Math.ceil(versi.length / 2)) {
        problemi.push(`row ${i}: ${decimali} of ${versi.length} from decimal`);
      }
    } else if (verso !== null && versi.some((v) => v !== verso)) {
      problemi.push(`row ${i}: directions ${versi.join()}`);
    }
    for (const v of [D, B]) {
      const linee = new Set(f.esercizi.filter((e) => e.verso === v).map((e) => Math.round(e.linea)));
      if (linee.size > 1) {
        problemi.push(`row ${i}: the answer's lines of ${v} are ${[...linee].join(", ")} px`);
      }
    }
    const storti = f.esercizi.filter(
      (e) => !e.testo.startsWith(`${e.domanda}${PEDICE[e.verso][0]} = ${PEDICE[e.verso][1]}`),
    );
    if (storti.length > 0) {
      problemi.push(`row ${i}: items written ${JSON.stringify(storti.slice(0, 2).map((e) => e.testo))}`);
    }
    if (!f.testa.includes(`codice ${f.codice}`)) {
      problemi.push(`row ${i}: its head ${JSON.stringify(f.testa)} does not carry its code ${f.codice}`);
    }
    if (!chiave) {
      continue;
    }
    const k = fatti.chiavi[i];
    const sbagliate = f.esercizi.filter((e, j) => {
      const [da, a] = PEDICE[e.verso];
      return k?.risposte[j]?.[0] !== risposte[j] || k.risposte[j][1] !== `${e.domanda}${da} = ${risposte[j]}${a}`;
    });
    if (!k || k.codice !== f.codice || !k.testa.includes(`codice ${f.codice}`) || sbagliate.length > 0) {
      problemi.push(
        `row ${i}: its key ${JSON.stringify(k?.testa)} (code ${k?.codice}, the sheet's ${f.codice}); ` +
          `against the program: ${JSON.stringify(sbagliate.slice(0, 2))} (${JSON.stringify(k?.risposte.slice(0, 2))})`,
      );
    }
  }
  if (chiave ? fatti.chiavi.length !== fatti.file.length : fatti.risposte !== 0) {
    problemi.push(
      `${fatti.chiavi.length} keys and ${fatti.risposte} answers in the page for ${fatti.file.length} rows`,
    );
  }
  for (const p of problemi) {
    guasti.push(`${riga}: ${p}`);
  }
}

async function scrivi(scheda, campo, testo) {
  await scheda.$eval(campo, (e) => {
    e.value = "";
  });
  await scheda.type(campo, testo);
}

async function prepara(
  scheda,
  {
    verso = "entrambi",
    livello = 1,
    quanti = "10",
    numeri = "",
    titolo = "",
    punti = "",
    calcoli = true,
    file = false,
  },
) {
  await scheda.click(`input[name="verso-scheda"][value="${verso}"]`);
  await scheda.select("#livello-scheda", String(livello));
  await scrivi(scheda, "#quanti-scheda", quanti);
  await scrivi(scheda, "#numeri-scheda", numeri);
  await scrivi(scheda, "#titolo-scheda", titolo);
  await scrivi(scheda, "#punti-scheda", punti);
  for (const [id, voluto] of [
    ["#calcoli-scheda", calcoli],
    ["#file-scheda", file],
  ]) {
    if ((await scheda.$eval(id, (e) => e.checked)) !== voluto) {
      await scheda.click(id);
    }
  }
  await scheda.evaluate(() => {
    document.getElementById("stato-scheda").textContent = "";
    document.getElementById("errori-scheda").hidden = true;
  });
  await scheda.focus("#titolo-scheda");
  await scheda.keyboard.press("Enter");
  await attendi(
    scheda,
    () =>
      document.getElementById("stato-scheda").textContent !== "" || !document.getElementById("errori-scheda").hidden,
  );
  return leggi(scheda);
}

// Sheets of each range and direction, prepared from the form, against the
// native program; then the teacher's link and the class's, opened in a new
// tab from the disk and over http: the same sheet, the key only in the
// teacher's, in the class's no answer anywhere in the page.
const SCHEDE = [
  [{ verso: "entrambi", livello: 1, quanti: "10" }, 10],
  [{ verso: "entrambi", livello: 0, quanti: "9", file: true }, 9],
  [{ verso: D, livello: 4, quanti: "12", titolo: "Verifica & co. = 100% «due»", punti: "0,5" }, 12],
  [{ verso: B, livello: 3, quanti: "40", calcoli: false }, 40],
  [{ verso: "entrambi", livello: 2, quanti: "1" }, 1],
];

async function schede(scheda, indirizzi, dove) {
  await scheda.goto(indirizzi[0][1]);
  await scheda.click("#schede summary");
  for (const [scelte, quanti] of SCHEDE) {
    const riga = `${dove}, a sheet of ${JSON.stringify(scelte)}`;
    const fatti = await prepara(scheda, scelte);
    controlla(fatti, riga, { verso: scelte.verso, quanti });
    if (fatti.file.length !== (scelte.file ? 2 : 1) || !fatti.stato.startsWith("Scheda pronta")) {
      guasti.push(`${riga}: ${fatti.file.length} rows; it says ${JSON.stringify(fatti.stato + fatti.errori)}`);
      continue;
    }
    const stanze = fatti.file.flatMap((f) => f.esercizi.map((e) => e.calcoli > 0));
    if (stanze.some((c) => c !== (scelte.calcoli ?? true))) {
      guasti.push(`${riga}: room to work below ${stanze.filter(Boolean).length} of ${stanze.length} exercises`);
    }
    if (scelte.file && fatti.file[0].esercizi.some((e, i) => e.domanda === fatti.file[1].esercizi[i].domanda)) {
      guasti.push(`${riga}: the two rows share numbers`);
    }
    const mio = new URL(fatti.mio, fatti.classe).hash;
    if (fatti.indirizzo !== mio || !mio.endsWith("&chiave=si") || new URL(fatti.classe).hash.includes("chiave")) {
      guasti.push(`${riga}: the address ${fatti.indirizzo}, the teacher's link ${mio}, the class's ${fatti.classe}`);
    }
    // The sheet as it stands: its head (title, row, code, points), each
    // exercise as written and its room to work.
    const foglio = (f) => [f.testa, ...f.esercizi.map((e) => [e.verso, e.domanda, e.testo, Math.round(e.calcoli)])];
    const attesa = JSON.stringify(fatti.file.map(foglio));
    for (const [via, url] of indirizzi) {
      for (const [di, frammento, chiave] of [
        ["the teacher's", mio, true],
        ["the class's", new URL(fatti.classe).hash, false],
      ]) {
        const nuova = await scheda.browser().newPage();
        try {
          await nuova.goto(url + frammento);
          await pronta(nuova);
          const tornata = await leggi(nuova);
          const testo = await nuova.evaluate(() => {
            const copia = document.body.cloneNode(true);
            copia.querySelector("#modulo").remove();
            for (const b of copia.querySelectorAll(".base")) {
              b.textContent = b.dataset.base;
            }
            return copia.textContent.replace(/\s+/g, "");
          });
          const esempi = fatti.chiavi[0].risposte.map((r) => r[1].replace(/\s+/g, ""));
          const svelate = esempi.filter((t) => testo.includes(t));
          controlla(tornata, `${riga}, ${di} link ${via}`, { chiave });
          if (JSON.stringify(tornata.file.map(foglio)) !== attesa) {
            guasti.push(`${riga}: ${di} link opened ${via} brings back another sheet`);
          }
          if (!chiave && (svelate.length > 0 || (await nuova.$("#stampa-soluzioni:not([hidden])")) !== null)) {
            guasti.push(`${riga}: ${di} link opened ${via} shows ${svelate.slice(0, 2)}, or its key's print`);
          }
          if (chiave && JSON.stringify(tornata.chiavi) !== JSON.stringify(fatti.chiavi)) {
            guasti.push(`${riga}: ${di} link opened ${via} brings back another key`);
          }
        } catch (e) {
          guasti.push(`${riga}: ${di} link opened ${via}: ${e.message}`);
        } finally {
          await nuova.close();
        }
      }
    }
  }
}

// «I tuoi numeri»: what a teacher types, each accepted as the native
// program takes it (its answer, the page's key), or refused and named with
// why, and the native program refusing it as well where it can be asked.
const SCRITTI = [
  ["37", D, "37"],
  ["101b", B, "101"],
  ["007", D, "7"],
  ["+5", D, "5"],
  ["1073741823", D, "1073741823"],
  ["0001b", B, "0001"],
  ["1".repeat(30) + "B", B, "1".repeat(30)],
  ["0", D, "0"],
];
const RIFIUTATI = [
  ["1073741824", D, "più grande"],
  ["-1", D, "negativo"],
  ["1".repeat(31) + "b", B, "31 cifre"],
  ["102b", B, "0 e 1"],
  ["b", null, "manca il numero"],
  ["12abc", null, "non è un numero"],
  ["1.000", null, "senza punti"],
];
const QUANTI = [
  ["", "Scrivi quanti esercizi"],
  ["0", "troppo piccolo"],
  ["41", "troppo grande"],
  ["dieci", "in cifre"],
];

async function numeri(scheda, url, dove) {
  await scheda.goto(url);
  await scheda.click("#schede summary");
  const fatti = await prepara(scheda, { numeri: SCRITTI.map(([s]) => s).join(",\n ") + "; ", file: true });
  const attesi = [...SCRITTI.filter(([, v]) => v === D), ...SCRITTI.filter(([, v]) => v === B)];
  const avuti = fatti.file[0]?.esercizi.map((e) => [e.verso, e.domanda]) ?? [];
  if (JSON.stringify(avuti) !== JSON.stringify(attesi.map(([, v, d]) => [v, d])) || fatti.errori !== "") {
    guasti.push(`${dove}: typed numbers make ${JSON.stringify(avuti)}; it says ${JSON.stringify(fatti.errori)}`);
  }
  controlla(fatti, `${dove}, typed numbers`);
  for (const [scritto, verso] of SCRITTI) {
    const risposta = nativoUno(verso, verso === B ? scritto.slice(0, -1) : scritto);
    const voce = fatti.chiavi[0]?.risposte[attesi.findIndex(([s]) => s === scritto)]?.[0];
    if (risposta === null || voce !== risposta) {
      guasti.push(`${dove}: «${scritto}» typed: the key gives ${voce}, the program ${risposta}`);
    }
  }
  const prima = fatti.indirizzo;
  // A refused number, the sheet before still shown: its «Scheda pronta» no
  // longer said beside «La scheda non è pronta».
  await scrivi(scheda, "#numeri-scheda", "12a");
  await scheda.focus("#titolo-scheda");
  await scheda.keyboard.press("Enter");
  await attendi(scheda, () => !document.getElementById("errori-scheda").hidden);
  const rimasto = await scheda.$eval("#stato-scheda", (e) => e.textContent);
  if (rimasto !== "") {
    guasti.push(`${dove}: a refused number, and the status still says ${JSON.stringify(rimasto)}`);
  }
  const rifiuto = await prepara(scheda, { numeri: ["5", ...RIFIUTATI.map(([s]) => s)].join(" ") });
  for (const [scritto, verso, perche] of RIFIUTATI) {
    const detto = rifiuto.errori.includes(`«${scritto}» non va:`) && rifiuto.errori.includes(perche);
    const risponde = verso === null ? null : nativoUno(verso, verso === B ? scritto.slice(0, -1) : scritto);
    if (!detto || risponde !== null) {
      guasti.push(`${dove}: «${scritto}» refused: ${JSON.stringify(rifiuto.errori)}; the program answers ${risponde}`);
    }
  }
  if (rifiuto.indirizzo !== prima || rifiuto.errori.includes("«5»")) {
    guasti.push(`${dove}: a refused number leaves the address ${rifiuto.indirizzo}, not ${prima}`);
  }
  for (const [scritto, parole] of QUANTI) {
    const letto = await prepara(scheda, { quanti: scritto });
    const bolla = await scheda.$eval("#quanti-scheda", (e) => e.validationMessage);
    if (
      !letto.errori.includes(parole) ||
      !letto.errori.includes("da 1 a 40") ||
      bolla !== "" ||
      letto.indirizzo !== prima
    ) {
      guasti.push(
        `${dove}: ${JSON.stringify(scritto)} exercises: ${JSON.stringify(letto.errori)}, the bubble ${JSON.stringify(bolla)}`,
      );
    }
  }
}

// Links written by hand, as this release wrote them: they open their sheet
// as the class's, with no key; one that holds no sheet is told.
const LINK = [
  [
    "#scheda=d37-b101",
    [
      [D, "37"],
      [B, "101"],
    ],
  ],
  [
    "#scheda=b0001-d0-d1073741823-b" + "1".repeat(30),
    [
      [B, "0001"],
      [B, "1".repeat(30)],
      [D, "0"],
      [D, "1073741823"],
    ],
  ],
  ["#scheda=d1073741824-b101", null],
  ["#scheda=d5&fila-b=d6-d7", null],
];

async function collegamenti(scheda, url, dove) {
  for (const [frammento, attesi] of LINK) {
    await scheda.goto("about:blank");
    await scheda.goto(url + frammento);
    await attendi(scheda, () => document.getElementById("stato-scheda").textContent !== "");
    const fatti = await leggi(scheda);
    const avuti = fatti.file.flatMap((f) => f.esercizi.map((e) => [e.verso, e.domanda]));
    if (attesi === null) {
      if (avuti.length !== 0 || !fatti.stato.includes("non contiene una scheda valida")) {
        guasti.push(
          `${dove}, the link ${frammento}: ${avuti.length} exercises; it says ${JSON.stringify(fatti.stato)}`,
        );
      }
      continue;
    }
    controlla(fatti, `${dove}, the link ${frammento}`, { chiave: false });
    if (JSON.stringify(avuti) !== JSON.stringify(attesi)) {
      guasti.push(`${dove}, the link ${frammento} opens ${JSON.stringify(avuti)}`);
    }
  }
}

// «Copia il collegamento per la classe»: the class's link on the clipboard,
// and said; from the disk, the page says where the link reaches no class.
async function copia(scheda, indirizzi, dove, nome) {
  for (const [via, url] of indirizzi) {
    await scheda.goto(url);
    await scheda.click("#schede summary");
    const fatti = await prepara(scheda, { quanti: "3" });
    if (nome === "Chromium" && via === "over http") {
      await scheda
        .browser()
        .defaultBrowserContext()
        .overridePermissions(new URL(url).origin, ["clipboard-read", "clipboard-write"]);
    }
    await scheda.click("#copia-classe");
    await attendi(scheda, () => document.getElementById("stato-scheda").textContent.includes("copiato"));
    const detto = await scheda.$eval("#stato-scheda", (e) => e.textContent);
    const disco = await scheda.$eval("#da-disco", (e) => (e.hidden ? "" : e.textContent));
    const copiato =
      nome === "Chromium" && via !== "over http"
        ? fatti.classe
        : await scheda.evaluate(() => navigator.clipboard.readText());
    if (copiato !== fatti.classe || !/^http|^file/.test(copiato) || copiato.includes("chiave")) {
      guasti.push(`${dove}, ${via}: the clipboard holds ${copiato}, not the class's link ${fatti.classe}`);
    }
    const daDisco = via === "from the disk";
    if (daDisco !== (disco.includes("file://") && disco.includes("-web.zip") && detto.includes("dal disco"))) {
      guasti.push(`${dove}, ${via}: it says ${JSON.stringify(detto)} and ${JSON.stringify(disco)}`);
    }
  }
}

// The PDF of what prints, each page's text with its blanks taken out.
async function stampato(scheda, cartella) {
  const file = path.join(cartella, `stampa-${Date.now()}.pdf`);
  fs.writeFileSync(file, await scheda.pdf(A4));
  const info = spawnSync("pdfinfo", [file], { encoding: "utf8" }).stdout;
  const pagine = Number((/^Pages:\s+(\d+)/m.exec(info) || [])[1]);
  const alto = Number((/^Page size:\s+[\d.]+ x ([\d.]+)/m.exec(info) || [])[1]);
  const testi = Array.from({ length: pagine }, (_, i) =>
    spawnSync("pdftotext", ["-f", String(i + 1), "-l", String(i + 1), file, "-"], { encoding: "utf8" })
      .stdout.replace(/\s+/g, "")
      // Firefox sets fi and fl as one glyph.
      .replace(/[\uFB00-\uFB06]/g, (c) => c.normalize("NFKC")),
  );
  // Where the words of the first page end, as a share of its height.
  const bbox = spawnSync("pdftotext", ["-f", "1", "-l", "1", "-bbox", file, "-"], { encoding: "utf8" }).stdout;
  const fondo = Math.max(0, ...[...bbox.matchAll(/yMax="([\d.]+)"/g)].map((m) => Number(m[1])));
  return { testi, fondo: fondo / alto, file };
}

const risolti = (fatti) =>
  fatti.chiavi.map((k, i) =>
    fatti.file[i].esercizi.map((e, j) => `${e.domanda}${PEDICE[e.verso][0]}=${k.risposte[j][0]}${PEDICE[e.verso][1]}`),
  );

async function stampe(scheda, url, dove, cartella) {
  await scheda.goto(url);
  await scheda.evaluate(() => {
    window.print = () => dispatchEvent(new Event("beforeprint"));
  });
  await attendi(scheda, () => document.body.dataset.stato === "attesa");
  await scheda.click("#schede summary");
  // No sheet yet: the terminal's print.
  let s = await stampato(scheda, cartella);
  if (!s.testi[0].includes("Scelta:") || s.testi.some((t) => t.includes("Nomeecognome"))) {
    guasti.push(`${dove}: with no sheet, Ctrl+P prints ${s.testi[0].slice(0, 80)}`);
  }
  // Ten 8-bit exercises with room: one page, mostly filled; without room, far less.
  for (const [calcoli, minimo, massimo] of [
    [true, 0.7, 0.97],
    [false, 0, 0.5],
  ]) {
    const fatti = await prepara(scheda, { calcoli });
    s = await stampato(scheda, cartella);
    const svelate = risolti(fatti)[0].filter((r) => s.testi.join("").includes(r));
    const domande = fatti.file[0].esercizi.filter((e) => !s.testi[0].includes(`${e.domanda}${PEDICE[e.verso][0]}=`));
    if (s.testi.length !== 1 || s.fondo < minimo || s.fondo > massimo || svelate.length > 0 || domande.length > 0) {
      guasti.push(
        `${dove}: ten 8-bit exercises ${calcoli ? "with" : "without"} room print on ${s.testi.length} pages, ` +
          `to ${Math.round(s.fondo * 100)}% of the first; ${svelate.length} answers, ${domande.length} exercises missing`,
      );
    }
    if (
      s.testi.some((t) => t.includes("Scelta:") || t.includes("Copiailcollegamento") || t.includes("Preparalascheda"))
    ) {
      guasti.push(`${dove}: Ctrl+P of a sheet prints the console or the form: ${s.testi[0].slice(0, 120)}`);
    }
  }
  // A title, points and two rows: Ctrl+P and «Stampa la scheda» give the
  // two sheets, one a page; with the key, each row's key on a page of its own.
  const titolo = "Verifica di Tecnologie informatiche";
  const fatti = await prepara(scheda, { titolo, punti: "2", file: true });
  const chiavi = risolti(fatti);
  // What the web folder's LEGGIMI.txt names of the worksheet, the page shows.
  const leggimi = fs.readFileSync(path.join(__dirname, "..", "..", "packaging", "LEGGIMI.web"), "utf8");
  const parte = leggimi.slice(leggimi.indexOf("La scheda di esercizi"), leggimi.indexOf("Perché serve un sito https"));
  const nomi = [...parte.replace(/\s+/g, " ").matchAll(/«([^»]+)»/g)].map((m) => m[1]);
  const testo = await scheda.evaluate(() => document.body.innerText.replace(/\s+/g, " "));
  const assenti = nomi.filter((n) => !testo.includes(n));
  if (nomi.length < 8 || assenti.length > 0) {
    guasti.push(`${dove}: LEGGIMI.web names ${JSON.stringify(assenti)} of the worksheet, which the page does not show`);
  }
  const t = titolo.replace(/\s+/g, "");
  const data = fatti.chiavi[0]?.testa.match(/\d+ \S+ \d{4}/)?.[0]?.replace(/\s+/g, "");
  for (const [come, pulsante, pagine] of [
    ["Ctrl+P", null, 2],
    ["«Stampa la scheda»", "#stampa-scheda", 2],
    ["«Stampa la scheda e le soluzioni»", "#stampa-soluzioni", 4],
  ]) {
    if (pulsante) {
      await scheda.click(pulsante);
    }
    s = await stampato(scheda, cartella);
    await scheda.evaluate(() => dispatchEvent(new Event("afterprint")));
    const problemi = [];
    if (s.testi.length !== pagine) {
      problemi.push(`${s.testi.length} pages, not ${pagine}`);
    }
    for (const [i, f] of fatti.file.entries()) {
      const foglio = s.testi[i] ?? "";
      const fila = `Fila${"AB"[i]}`;
      if (![t, fila, `codice${f.codice}`, "(2punti)", "su20", "Nomeecognome"].every((p) => foglio.includes(p))) {
        problemi.push(`page ${i + 1}: ${foglio.slice(0, 140)}`);
      }
      if (chiavi.flat().some((r) => foglio.includes(r))) {
        problemi.push(`page ${i + 1} holds answers`);
      }
      if (pagine === 4) {
        const chiave = s.testi[2 + i] ?? "";
        const testa = `Soluzioni:${t}·${fila}·${data}·codice${f.codice}`;
        if (!chiave.startsWith(testa) || !chiavi[i].every((r) => chiave.includes(r))) {
          problemi.push(
            `page ${3 + i}, the key of ${fila}: ${chiave.slice(0, 140)}, not headed ${testa} or not all answers`,
          );
        }
      }
    }
    for (const p of problemi) {
      guasti.push(`${dove}: two rows printed by ${come}: ${p}`);
    }
  }
  // The terminal's «Stampa» with a sheet shown prints the session; then Ctrl+P the sheet again.
  await scheda.click("#stampa");
  s = await stampato(scheda, cartella);
  await scheda.evaluate(() => dispatchEvent(new Event("afterprint")));
  const dopo = await stampato(scheda, cartella);
  if (!s.testi[0].includes("Scelta:") || s.testi.some((x) => x.includes("Nomeecognome"))) {
    guasti.push(`${dove}: the terminal's «Stampa» with a sheet shown prints ${s.testi[0].slice(0, 80)}`);
  }
  if (!dopo.testi[0].includes("Nomeecognome") || dopo.testi.length !== 2) {
    guasti.push(`${dove}: after the terminal's print, Ctrl+P prints ${dopo.testi[0].slice(0, 80)}`);
  }
  // The section closed: the terminal's print.
  await scheda.click("#schede summary");
  s = await stampato(scheda, cartella);
  if (!s.testi[0].includes("Scelta:") || s.testi.some((x) => x.includes("Nomeecognome"))) {
    guasti.push(`${dove}: with the worksheet closed, Ctrl+P prints ${s.testi[0].slice(0, 80)}`);
  }
  const png = path.join(cartella, "foglio");
  spawnSync("pdftoppm", ["-r", "40", "-png", "-f", "1", "-l", "1", dopo.file, png]);
}

const BROWSER = [
  ["Chromium", () => OpzioniChromium(fs.mkdtempSync(path.join(os.tmpdir(), "pagina-chromium-")))],
  // The clipboard read back without a person's paste.
  ["Firefox ESR", () => ({ ...OpzioniFirefox(), extraPrefsFirefox: { "dom.events.testing.asyncClipboard": true } })],
];

function browser(nome, opzioni, servente, cartella) {
  const indirizzi = [
    ["from the disk", pathToFileURL(path.resolve(pagina)).href],
    ["over http", servente.url],
  ];
  return inUnBrowser({
    chi: "pagina-scheda.js",
    nome,
    opzioni,
    pagine: indirizzi.map(([, u]) => u),
    guasti,
    prove: (scheda) => [
      ["sheets and links", () => schede(scheda, indirizzi, `${nome}, sheets`)],
      ["typed numbers", () => numeri(scheda, indirizzi[0][1], `${nome}, typed numbers`)],
      ["links of this release", () => collegamenti(scheda, indirizzi[1][1], `${nome}, links`)],
      ["copy", () => copia(scheda, indirizzi, `${nome}, copy`, nome)],
      ["print", () => stampe(scheda, indirizzi[0][1], `${nome}, print`, cartella)],
    ],
  });
}

async function principale() {
  const servente = await Servente(pagina);
  const cartella = fs.mkdtempSync(path.join(os.tmpdir(), "pagina-scheda-"));
  try {
    for (const [nome, opzioni] of BROWSER.filter(
      ([n]) => !process.env.TRAVASIO_BROWSER || n.startsWith(process.env.TRAVASIO_BROWSER),
    )) {
      await browser(nome, opzioni, servente, cartella).catch((e) => guasti.push(`${nome}: ${e.stack}`));
    }
  } finally {
    await servente.chiudi();
    if (process.env.TRAVASIO_TIENI) {
      console.log(`pagina-scheda.js: the PDFs are in ${cartella}`);
    } else {
      fs.rmSync(cartella, { recursive: true, force: true });
    }
  }
  const estranee = servente.richieste.filter((r) => r !== servente.percorso);
  if (estranee.length > 0) {
    guasti.push(`http: the server was asked for ${[...new Set(estranee)].join(", ")}`);
  }
  for (const g of guasti) {
    console.error(`pagina-scheda.js: ${g}`);
  }
  process.exit(guasti.length > 0 ? 1 : 0);
}

principale();
