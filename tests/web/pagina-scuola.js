// What the page does beyond a terminal's dialogue, each driven as a person
// uses it, for tests/web/pagina.js: starting again with the earlier run kept,
// a large paste, the send button tapped, the trim of one long line, the line
// in view after a turn, "Come si fa" against the program's answers, a request
// file chosen or dropped against the native program, the session saved and
// printed; and what it says when it cannot run.
"use strict";
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { MENU, DECIMALE, BINARIO, LUNGO, inBinario, richieste, risposte } = require("./pagina-sessioni.js");

const LIMITE = 200000;
const BLOCCO = 4096;
const NUOVA = "── Nuova sessione ──\n";

const attendiStato = (scheda, voluti, ms = 10000) =>
  scheda.waitForFunction((v) => v.includes(document.body.dataset.stato), { timeout: ms }, voluti);
const tutto = (scheda) => scheda.$eval("#trascrizione", (e) => e.textContent);
// What the transcript shows of the run going on, after the line that marks
// its start.
const corrente = (scheda) =>
  scheda.evaluate(() => {
    let testo = "";
    let e = document.getElementById("trascrizione").lastElementChild;
    for (; e !== null && e.className !== "ripresa"; e = e.previousElementSibling) {
      testo = e.textContent + testo;
    }
    return testo;
  });
const pausa = (ms) => new Promise((fatto) => setTimeout(fatto, ms));
const breve = (t) => JSON.stringify(t.length > 120 ? t.slice(0, 50) + " … " + t.slice(-50) : t);

async function riga(scheda, testo) {
  await scheda.keyboard.type(testo);
  await scheda.keyboard.press("Enter");
}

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

// The program's own answers to the bytes given, as the native program gives
// them on a pipe: its output and exit status.
function nativo(programma, ingresso) {
  const fatto = spawnSync(programma, [], { input: ingresso, maxBuffer: 1 << 30 });
  return { uscita: fatto.stdout.toString("utf8"), stato: fatto.status };
}

// Choice 0, then Enter again on the button that the focus has moved to:
// the earlier run stays above the new one. A held Enter repeats its key
// and starts nothing.
async function ripresa(scheda, url, dove, ambiente) {
  await scheda.goto(url);
  await attendiStato(scheda, ["attesa"]);
  for (const l of ["1", "10", "0"]) {
    await riga(scheda, l);
  }
  await attendiStato(scheda, ["finito"]);
  await scheda.keyboard.press("Enter");
  await attendiStato(scheda, ["attesa"]);
  const prima = MENU + "1\n" + DECIMALE + "10\n" + inBinario("1010") + "0\n";
  let visto = await tutto(scheda);
  if (visto !== prima + NUOVA + MENU) {
    throw new Error(`${dove}: after 1, 10, 0 and a second Enter the transcript is ${breve(visto)}`);
  }
  await salva(scheda, dove, ambiente, visto);
  // The key held down in a tab of its own: Firefox's driver keeps it down
  // for the tab's later presses.
  const altra = await scheda.browser().newPage();
  try {
    await altra.goto(url);
    await attendiStato(altra, ["attesa"]);
    await altra.keyboard.type("0");
    await altra.keyboard.down("Enter");
    for (let i = 0; i < 5; i++) {
      await altra.keyboard.down("Enter");
    }
    await altra.keyboard.up("Enter");
    await pausa(100);
    visto = await tutto(altra);
    if (visto !== MENU + "0\n") {
      throw new Error(`${dove}: after 0 and a held Enter the transcript is ${breve(visto)}`);
    }
  } finally {
    await altra.close();
  }
}

// The session saved as a file: named with the local date and time, which
// its first line says too, then the text of the transcript, the marks of
// each start on lines of their own, in UTF-8. In Chromium the page is put
// in Rome's time zone, so that a name written in UTC would show.
const MESI = [
  "gennaio",
  "febbraio",
  "marzo",
  "aprile",
  "maggio",
  "giugno",
  "luglio",
  "agosto",
  "settembre",
  "ottobre",
  "novembre",
  "dicembre",
];
function quando(data, zona) {
  const parti = Object.fromEntries(
    new Intl.DateTimeFormat("en-GB", {
      timeZone: zona,
      year: "numeric",
      month: "2-digit",
      day: "2-digit",
      hour: "2-digit",
      minute: "2-digit",
      hourCycle: "h23",
    })
      .formatToParts(data)
      .map((p) => [p.type, p.value]),
  );
  return {
    nome: `travasio-sessione-${parti.year}-${parti.month}-${parti.day}-${parti.hour}${parti.minute}.txt`,
    riga: `Sessione di travasio del ${Number(parti.day)} ${MESI[parti.month - 1]} ${parti.year}, ore ${parti.hour}:${parti.minute}\n\n`,
  };
}

async function salva(scheda, dove, ambiente, atteso) {
  const zona = ambiente.nome === "Chromium" ? "Europe/Rome" : undefined;
  if (zona) {
    await scheda.emulateTimezone(zona);
  }
  const salvati = () => fs.readdirSync(ambiente.cartella).filter((f) => f.startsWith("travasio-sessione"));
  for (const f of salvati()) {
    fs.rmSync(path.join(ambiente.cartella, f), { force: true });
  }
  const prima = quando(new Date(), zona);
  await scheda.click("#salva");
  for (let i = 0; i < 100 && salvati().length === 0; i++) {
    await pausa(50);
  }
  await pausa(100);
  const dopo = quando(new Date(), zona);
  const [nome] = salvati();
  const fatto = [prima, dopo].find((q) => q.nome === nome);
  const salvato = nome ? fs.readFileSync(path.join(ambiente.cartella, nome), "utf8") : null;
  if (fatto === undefined || salvato !== fatto.riga + atteso) {
    throw new Error(
      `${dove}: "Salva la sessione" saved ${nome ?? "nothing"}, not ${prima.nome}` +
        (salvato === null ? "" : `, holding ${breve(salvato)}`),
    );
  }
}

// Two megabytes of requests pasted at once: done in a few seconds, the page
// painting and showing that it works meanwhile, and its end right.
async function incollaGrande(scheda, url, dove) {
  await scheda.goto(url);
  await attendiStato(scheda, ["attesa"]);
  await scheda.focus("#riga");
  const n = 80000;
  const esito = await scheda.evaluate((testo) => {
    const occupato = document.getElementById("occupato");
    let quadri = 0;
    let visibile = false;
    let via = true;
    const conta = () => {
      if (via) {
        quadri++;
        visibile =
          visibile ||
          (occupato.checkVisibility({ visibilityProperty: true }) &&
            document.getElementById("trascrizione").getAttribute("aria-busy") === "true");
        requestAnimationFrame(conta);
      }
    };
    requestAnimationFrame(conta);
    const inizio = performance.now();
    const dati = new DataTransfer();
    dati.setData("text/plain", testo);
    const evento = new ClipboardEvent("paste", { clipboardData: dati, bubbles: true, cancelable: true });
    if (document.getElementById("riga").dispatchEvent(evento)) {
      document.execCommand("insertText", false, testo);
    }
    return new Promise((fatto) => {
      const guarda = () => {
        if (document.body.dataset.stato === "attesa") {
          via = false;
          fatto({ ms: performance.now() - inizio, quadri, visibile });
        } else if (performance.now() - inizio > 60000) {
          fatto({ ms: Infinity, quadri, visibile });
        } else {
          setTimeout(guarda, 10);
        }
      };
      guarda();
    });
  }, richieste(n));
  if (esito.ms > 10000) {
    throw new Error(`${dove}: ${n * 2} lines pasted at once take ${(esito.ms / 1000).toFixed(1)} s`);
  }
  if (esito.quadri < 3 || !esito.visibile) {
    throw new Error(
      `${dove}: over ${esito.ms.toFixed(0)} ms of a large paste the page painted ${esito.quadri} frames` +
        (esito.visibile ? "" : " and never showed that the program is working"),
    );
  }
  const visto = await tutto(scheda);
  const atteso = MENU + richieste(n) + risposte(n);
  if (!atteso.endsWith(visto) || visto.length < LIMITE - BLOCCO) {
    throw new Error(
      `${dove}: after a large paste the transcript keeps ${visto.length} characters, ` +
        (atteso.endsWith(visto) ? "" : "not the end of the session: ") +
        breve(visto),
    );
  }
}

// On a phone the button beside the line sends it, and is the only one there.
async function pulsante(scheda, url, dove) {
  await scheda.setViewport({ width: 320, height: 640, hasTouch: true });
  try {
    await scheda.goto(url);
    await attendiStato(scheda, ["attesa"]);
    await scheda.keyboard.type("2");
    await scheda.tap("#invia");
    await attendiStato(scheda, ["attesa"]);
    await scheda.keyboard.type("101");
    await scheda.tap("#invia");
    await attendiStato(scheda, ["attesa"]);
    const visto = await corrente(scheda);
    const atteso = MENU + "2\n" + BINARIO + "101\n" + "\n** Il numero decimale e': 5 **\n\n" + MENU;
    if (visto !== atteso) {
      throw new Error(`${dove}: 2, a tap on the send button, 101 and a tap give ${breve(visto)}`);
    }
    const [accanto, fuoco] = await scheda.evaluate(() => [
      [...document.querySelectorAll(".riga button")].map((b) => b.id),
      document.activeElement.id,
    ]);
    if (accanto.join() !== "invia" || fuoco !== "riga") {
      throw new Error(
        `${dove}: beside the line stand the buttons ${accanto.join()}; after a tap the focus is on "${fuoco}"`,
      );
    }
  } finally {
    await scheda.setViewport({ width: 760, height: 640 });
  }
}

// One line longer than what the transcript keeps leaves its own end; one a
// little shorter leaves the end of what came before it too.
async function rigaLunga(scheda, url, dove) {
  for (const lunga of [250000, 190000]) {
    await scheda.goto(url);
    await attendiStato(scheda, ["attesa"]);
    await incolla(scheda, richieste(100));
    await attendiStato(scheda, ["attesa"]);
    const parola = "2\n" + "1".repeat(lunga) + "\n";
    await incolla(scheda, parola);
    await attendiStato(scheda, ["attesa"]);
    const visto = await tutto(scheda);
    const atteso = MENU + richieste(100) + risposte(100) + parola + BINARIO + LUNGO;
    const prima = visto.length - (parola.length + BINARIO.length + LUNGO.length);
    if (
      !atteso.endsWith(visto) ||
      visto.length > LIMITE ||
      visto.length < LIMITE - BLOCCO ||
      (lunga < LIMITE && prima < 1000)
    ) {
      throw new Error(
        `${dove}: after a line of ${lunga} characters the transcript keeps ${visto.length}` +
          (atteso.endsWith(visto) ? `, ${Math.max(0, prima)} of them from before that line` : `: ${breve(visto)}`),
      );
    }
  }
}

// Turned from portrait to landscape and back, and resized, with the focus
// in the line: the line is in view without waiting for an answer.
async function girata(scheda, url, dove) {
  await scheda.setViewport({ width: 320, height: 640 });
  try {
    await scheda.goto(url);
    await attendiStato(scheda, ["attesa"]);
    await incolla(scheda, "5\n".repeat(6));
    await attendiStato(scheda, ["attesa"]);
    for (const [largo, alto] of [
      [640, 320],
      [320, 640],
      [568, 300],
      [760, 360],
      [320, 480],
    ]) {
      await scheda.setViewport({ width: largo, height: alto });
      const inVista = await scheda
        .waitForFunction(
          () => {
            const r = document.getElementById("riga").getBoundingClientRect();
            return r.top >= -1 && r.bottom <= innerHeight + 1;
          },
          { timeout: 2000 },
        )
        .then(
          () => true,
          () => false,
        );
      if (!inVista) {
        throw new Error(`${dove}: turned to ${largo} by ${alto}, the input line is out of sight`);
      }
    }
  } finally {
    await scheda.setViewport({ width: 760, height: 640 });
  }
}

// The numbers at the borders of the 30 bits, every power of two and its
// neighbours or only the highest, and some drawn at random.
function numeri(casuali, tutte) {
  const n = [0, 1, 1073741823];
  for (let k = tutte ? 1 : 29; k < 30; k++) {
    n.push(2 ** k, 2 ** k - 1, 2 ** k + 1);
  }
  for (let i = 0; i < casuali; i++) {
    n.push(Math.floor(Math.random() * 2 ** 30));
  }
  return [...new Set(n)];
}

// What "Come si fa" shows, entry by entry, oldest first (it shows the
// newest first), each with its number, its title, whether it is folded,
// its first table's headings and rows, the rows of its check's divisions,
// the sum written out, the answer it ends with (the last number of its
// result line, its base dropped) and its text, each base as it shows (a
// base is the style's, so that a copied number has none).
const leggiCalcoli = (scheda) =>
  scheda.$$eval("#calcoli section", (sezioni) => {
    const visto = (e) => {
      const c = e.cloneNode(true);
      for (const b of c.querySelectorAll(".base")) {
        b.textContent = b.dataset.base;
      }
      return c.textContent;
    };
    const tavola = (t) => ({
      intestazioni: t ? [...t.querySelectorAll("thead th, tbody th")].map((th) => th.textContent) : [],
      righe: t ? [...t.querySelectorAll("tbody tr")].map((tr) => [...tr.cells].map((c) => visto(c))) : [],
    });
    return sezioni.reverse().map((s) => ({
      numero: Number(s.querySelector("h3").textContent.match(/^(\d+)\. /)?.[1]),
      titolo: visto(s.querySelector("h3")).replace(/^\d+\. /, ""),
      piegato: s.querySelector(".corpo")?.hidden === true,
      ...tavola(s.querySelector("table")),
      prova: tavola(s.querySelectorAll("table")[1]).righe,
      polinomio: s.querySelector(".polinomio") ? visto(s.querySelector(".polinomio")) : null,
      risultato: s.querySelector(".risultato")
        ? visto(s.querySelector(".risultato"))
            .split(" = ")
            .pop()
            .replace(/[₀-₉]+$/, "")
        : null,
      frase: visto(s),
    }));
  });

// The divisions by 2 of the number asked, each dividend twice its quotient
// plus its remainder, down to 0, the remainders from the last to the first
// giving the program's answer.
function controllaDivisioni(c, numero, risposta) {
  if (c.intestazioni.join() !== "Dividendo,Quoziente,Resto") {
    return `headings ${c.intestazioni.join()}`;
  }
  let n = numero;
  let resti = "";
  for (const [dividendo, quoziente, resto] of c.righe) {
    const [d, q, r] = [dividendo, quoziente, resto].map(Number);
    if (d !== n || d !== 2 * q + r || (r !== 0 && r !== 1)) {
      return `the row ${dividendo} | ${quoziente} | ${resto} after ${n}`;
    }
    resti = r + resti;
    n = q;
  }
  if (
    n !== 0 ||
    resti !== risposta ||
    c.risultato !== risposta ||
    !c.frase.includes(`Si leggono i resti dal basso verso l'alto: ${risposta}₂.`) ||
    !c.frase.includes(`Quindi ${numero}₁₀ = ${risposta}₂`)
  ) {
    return `the remainders give ${resti}, ending at ${n}, and it says ${JSON.stringify(c.frase.slice(0, 300))}`;
  }
  return null;
}

// Each digit of the word under its position and its weight, the positions
// from the word's length less one down to 0; the sum written out, each
// digit times its power of two, then the powers of the digits 1, then the
// program's answer, which they add up to.
function controllaPotenze(c, parola, risposta) {
  if (c.intestazioni.join() !== "Posizione,Peso,Cifra" || c.righe.length !== 3) {
    return `headings ${c.intestazioni.join()}`;
  }
  const [posizioni, pesi, cifre] = c.righe.map((r) => r.slice(1));
  const esponenti = [...parola].map((_, i) => String(parola.length - 1 - i));
  if (
    posizioni.join() !== esponenti.join() ||
    pesi.join() !== esponenti.map((k) => `2^${k}`).join() ||
    cifre.join("") !== parola
  ) {
    return `the table ${JSON.stringify(c.righe)}`;
  }
  const [scritta, termini, ...resto] = (c.polinomio ?? "").split(" = ");
  const uni = esponenti.filter((_, i) => parola[i] === "1").map((k) => 2 ** Number(k));
  const valori = uni.length > 1 ? [uni.join(" + ")] : [];
  if (
    scritta !== `${parola}₂` ||
    termini !== [...parola].map((d, i) => `${d}·2^${esponenti[i]}`).join(" + ") ||
    resto.join(" = ") !== [...valori, `${risposta}₁₀`].join(" = ") ||
    uni.reduce((a, b) => a + b, 0) !== Number(risposta) ||
    c.risultato !== risposta
  ) {
    return `the sum ${JSON.stringify(c.polinomio)} for the answer ${risposta}`;
  }
  // The check: the answer's divisions by 2, as the other direction writes
  // them, their remainders from the last giving the word back.
  const resti = c.prova
    .map((r) => r[2])
    .reverse()
    .join("");
  if (c.prova[0]?.[0] !== risposta || resti !== parola.replace(/^0+(?=.)/, "") || c.prova.at(-1)[1] !== "0") {
    return `the check's divisions ${JSON.stringify(c.prova)} for the answer ${risposta}`;
  }
  return null;
}

// "Come si fa", opened, for each number both ways, ten requests at a time,
// against what the native program answers to the same requests; a word
// that the program refuses has no working, and says so.
async function calcoli(scheda, url, dove, ambiente) {
  await scheda.goto(url);
  await attendiStato(scheda, ["attesa"]);
  await scheda.click("#come summary");
  await scheda.focus("#riga");
  const lista = numeri(ambiente.casuali, ambiente.potenze);
  const guasti = [];
  for (const [scelta, dai, controlla] of [
    ["1", (n) => String(n), (c, n, r) => controllaDivisioni(c, n, r)],
    ["2", (n) => n.toString(2), (c, n, r) => controllaPotenze(c, n.toString(2), r)],
  ]) {
    for (let i = 0; i < lista.length; i += 10) {
      const gruppo = lista.slice(i, i + 10);
      const testo = gruppo.map((n) => `${scelta}\n${dai(n)}\n`).join("");
      const risposte = [
        ...nativo(ambiente.programma, testo).uscita.matchAll(/^\*\* Il numero (?:binario|decimale) e': (\S+) \*\*$/gm),
      ].map((m) => m[1]);
      await incolla(scheda, testo);
      await attendiStato(scheda, ["attesa"]);
      const ultimo = `di ${dai(gruppo[gruppo.length - 1])} in base`;
      await scheda.waitForFunction(
        (u) => document.querySelector("#calcoli h3")?.textContent.includes(u),
        { timeout: 5000 },
        ultimo,
      );
      const tutti = await leggiCalcoli(scheda);
      const visti = tutti.slice(-gruppo.length);
      // Numbered one after another, in the transcript's order; the newest
      // open, the older folded; the method said once, above them.
      if (
        tutti.some((c, k) => k > 0 && c.numero !== tutti[k - 1].numero + 1) ||
        tutti.some((c, k) => c.piegato !== k < tutti.length - 1)
      ) {
        guasti.push(
          `choice ${scelta}: the blocks are numbered ${tutti.map((c) => c.numero).join()}, ` +
            `folded ${tutti.map((c) => c.piegato).join()}`,
        );
      }
      const metodo = await scheda.$eval(
        "#calcoli",
        (c) => c.textContent.split("Metodo delle divisioni successive").length - 1,
      );
      if (metodo !== (tutti.some((c) => c.titolo.endsWith("in base due")) ? 1 : 0)) {
        guasti.push(`choice ${scelta}: the method is said ${metodo} times`);
      }
      gruppo.forEach((n, k) => {
        const sbaglio = controlla(visti[k], n, risposte[k]);
        if (sbaglio !== null) {
          guasti.push(`choice ${scelta}, ${dai(n)}: ${sbaglio}`);
        }
      });
    }
  }
  for (const [parola, perche] of [
    ["102", "«Errore: il numero binario puo' contenere solo le cifre 0 e 1», perché quello che ha"],
    ["1".repeat(31), "«Errore: non puoi convertire numeri binari piu' lunghi di 30 bit», perché quello che ha"],
  ]) {
    await incolla(scheda, `2\n${parola}\n0001\n`);
    await attendiStato(scheda, ["attesa"]);
    await scheda
      .waitForFunction(
        (p) => document.querySelectorAll("#calcoli section")[1]?.textContent.includes(p),
        { timeout: 2000 },
        perche,
      )
      .catch(() => {});
    const [rifiuto, uno] = (await leggiCalcoli(scheda)).slice(-2);
    if (
      rifiuto.righe.length > 0 ||
      !rifiuto.frase.includes(perche) ||
      !rifiuto.frase.includes("Non c'è quindi un calcolo da mostrare") ||
      uno.risultato !== "1" ||
      uno.numero !== rifiuto.numero + 1
    ) {
      guasti.push(`the word ${parola.slice(0, 8)}: ${JSON.stringify(rifiuto.frase)}, then 0001 gives ${uno.risultato}`);
    }
  }
  if (guasti.length > 0) {
    throw new Error(
      `${dove}: "Come si fa" is wrong for ${guasti.length} requests, first ${guasti.slice(0, 3).join("; ")}`,
    );
  }
}

// The print style shows the whole transcript, not its box's view, and the
// working when it is open: printed, a long session takes several pages,
// and more with the working open. Chromium, which emulates print here,
// also shows no button or input line in it. Firefox takes seconds over a
// PDF, and prints the same from the disk as over http: from the disk alone.
async function stampa(scheda, url, dove, ambiente) {
  if (!ambiente.stampa && !url.startsWith("file:")) {
    return;
  }
  await scheda.goto(url);
  await attendiStato(scheda, ["attesa"]);
  await incolla(scheda, `1\n1073741823\n2\n${"1".repeat(30)}\n`.repeat(8));
  await attendiStato(scheda, ["attesa"]);
  const chiuso = await stampata(scheda, ambiente);
  await scheda.click("#come summary");
  await scheda.waitForFunction(() => document.querySelectorAll("#calcoli section").length === 10, { timeout: 5000 });
  const aperto = await stampata(scheda, ambiente);
  const larghi = await sovrapposti(scheda, ambiente);
  if (
    chiuso.pagine < 2 ||
    aperto.pagine < chiuso.pagine ||
    chiuso.testo.includes("Dividendo") ||
    !aperto.testo.includes("Dividendo") ||
    larghi.length > 0
  ) {
    throw new Error(
      `${dove}: printed, a session of ${(await tutto(scheda)).split("\n").length} lines takes ${chiuso.pagine} pages, ` +
        `${aperto.pagine} with the working open, which ${aperto.testo.includes("Dividendo") ? "shows" : "does not show"}; ` +
        `the tables of blocks ${larghi.join() || "none"} run over others or off the page`,
    );
  }
  // Ten conversions of 16-bit numbers, both ways, with their working open:
  // a few pages, not one a table, and no table over another.
  await scheda.goto(url);
  await attendiStato(scheda, ["attesa"]);
  await scheda.click("#come summary");
  await scheda.focus("#riga");
  await incolla(
    scheda,
    Array.from({ length: 10 }, (_, i) =>
      i % 2 ? `2\n${(40000 + 2371 * i).toString(2)}\n` : `1\n${40000 + 2371 * i}\n`,
    ).join(""),
  );
  await attendiStato(scheda, ["attesa"]);
  await scheda.waitForFunction(() => document.querySelectorAll("#calcoli section").length === 10, { timeout: 5000 });
  const dieci = await stampata(scheda, ambiente);
  const stretti = await sovrapposti(scheda, ambiente);
  if (dieci.pagine > 4 || (dieci.testo.match(/Conversione di/g) || []).length !== 10 || stretti.length > 0) {
    throw new Error(
      `${dove}: ten 16-bit conversions with their working print on ${dieci.pagine} A4 pages, not 4 at most; ` +
        `the tables of blocks ${stretti.join() || "none"} run over others or off the page`,
    );
  }
  if (!ambiente.stampa) {
    return;
  }
  await scheda.emulateMediaType("print");
  try {
    const fatti = await scheda.evaluate(() => {
      const t = document.getElementById("trascrizione");
      return {
        nascosti: [".riga", ".comandi", "footer"].filter(
          (s) => getComputedStyle(document.querySelector(s)).display !== "none",
        ),
        intera: t.scrollHeight <= t.clientHeight + 1,
        calcoli: getComputedStyle(document.getElementById("come")).display !== "none",
      };
    });
    if (fatti.nascosti.length > 0 || !fatti.intera || !fatti.calcoli) {
      throw new Error(
        `${dove}: in print ${fatti.nascosti.join(", ") || "nothing shown should be"} shows, ` +
          `the transcript is ${fatti.intera ? "" : "not "}whole, the open working is ${fatti.calcoli ? "" : "not "}there`,
      );
    }
  } finally {
    await scheda.emulateMediaType(null);
  }
}

// The blocks of the working whose tables, in print on a page as wide as
// A4 less its margins (718 CSS pixels), run over another block or off the
// page. Chromium alone emulates print.
async function sovrapposti(scheda, ambiente) {
  if (!ambiente.stampa) {
    return [];
  }
  const vista = scheda.viewport();
  await scheda.setViewport({ ...vista, width: 718 });
  await scheda.emulateMediaType("print");
  try {
    return await scheda.evaluate(() => {
      const pagina = document.getElementById("calcoli").getBoundingClientRect();
      const blocchi = [...document.querySelectorAll("#calcoli section")];
      const tavole = blocchi.map((b) => [...b.querySelectorAll("table")].map((t) => t.getBoundingClientRect()));
      const sopra = (r, q) =>
        r.left < q.right - 1 && q.left < r.right - 1 && r.top < q.bottom - 1 && q.top < r.bottom - 1;
      return blocchi
        .map((_, i) => i)
        .filter((i) =>
          tavole[i].some(
            (r) =>
              r.right > pagina.right + 1 ||
              blocchi.some((altro, j) => j !== i && sopra(r, altro.getBoundingClientRect())),
          ),
        )
        .map((i) => i + 1);
    });
  } finally {
    await scheda.emulateMediaType(null);
    await scheda.setViewport(vista);
  }
}

// A page printed on A4: its pages, as pdfinfo counts them, and its text.
async function stampata(scheda, ambiente) {
  const file = path.join(ambiente.cartella, "stampa.pdf");
  fs.writeFileSync(file, await scheda.pdf({ format: "A4" }));
  const pagine = Number((/^Pages:\s+(\d+)/m.exec(spawnSync("pdfinfo", [file], { encoding: "utf8" }).stdout) || [])[1]);
  return { pagine, testo: spawnSync("pdftotext", [file, "-"], { encoding: "utf8" }).stdout };
}

// A print that would run long is said first: «Stampa» asks, and prints
// only if told to; the browser's own print (Ctrl+P), which the page cannot
// stop, is told in a note. The pages it says are about those printed; a
// short session prints at once.
async function stampaLunga(scheda, url, dove, ambiente) {
  await scheda.goto(url);
  await attendiStato(scheda, ["attesa"]);
  const premi = (risposta) =>
    scheda.evaluate((risposta) => {
      const fatto = { chiesto: null, stampato: false };
      window.confirm = (testo) => {
        fatto.chiesto = testo;
        return risposta;
      };
      // A print over, as the browser's own would end.
      window.print = () => {
        fatto.stampato = true;
        dispatchEvent(new Event("afterprint"));
      };
      document.getElementById("stampa").click();
      return fatto;
    }, risposta);
  await incolla(scheda, "1\n10\n");
  await attendiStato(scheda, ["attesa"]);
  const corta = await premi(false);
  if (corta.chiesto !== null || !corta.stampato) {
    throw new Error(`${dove}: a short session at «Stampa»: ${JSON.stringify(corta)}`);
  }
  await incolla(scheda, "3\n".repeat(3000));
  await attendiStato(scheda, ["attesa"]);
  const [no, si] = [await premi(false), await premi(true)];
  const n = Number(/^La stampa occuperebbe circa (\d+) pagine\. Stampare comunque\?$/.exec(no.chiesto)?.[1]);
  if (!(n > 20) || no.stampato || !si.stampato || si.chiesto !== no.chiesto) {
    throw new Error(`${dove}: a long session at «Stampa», declined then accepted: ${JSON.stringify([no, si])}`);
  }
  await scheda.evaluate(() => dispatchEvent(new Event("beforeprint")));
  const nota = await scheda.$eval("#avvertenza", (e) => (e.hidden ? "" : e.textContent));
  if (!nota.startsWith(`La stampa occupa circa ${n} pagine.`)) {
    throw new Error(`${dove}: at the browser's own print of a long session the page says ${JSON.stringify(nota)}`);
  }
  if (ambiente.stampa) {
    const { pagine } = await stampata(scheda, ambiente);
    if (Math.abs(pagine - n) > 0.2 * pagine) {
      throw new Error(`${dove}: the page says ${n} pages, the print takes ${pagine}`);
    }
  }
}

// Request files, as `travasio < FILE` runs them, against the native
// program: a byte order mark with CRLF, an end inside a conversion, lone
// CRs (which do not end a line), bytes that are not UTF-8 (eleven of them
// are a word of eleven characters, not of 33 as text decoded and encoded
// again would be) and no last line end, and one large enough to be read in
// many pieces. Each is chosen through the button or dropped on the page.
const FILE = [
  ["richieste.txt", Buffer.from("\ufeff1\r\n10\r\n2\r\n1010\r\n0\r\n", "utf8"), "scelto"],
  ["meta.txt", Buffer.from("1\n", "latin1"), "trascinato"],
  ["ritorni.txt", Buffer.from("2\r101\r0\r", "latin1"), "trascinato"],
  ["accenti.txt", Buffer.from("2\n\xe8\n" + "\xe8".repeat(11) + "\n2\n101", "latin1"), "scelto"],
  [
    "grande.txt",
    Buffer.from("1\n1073741823\n".repeat(30000) + "2\n" + "1".repeat(70000) + "\n0\n", "latin1"),
    "trascinato",
  ],
];

async function fileRichieste(scheda, url, dove, ambiente) {
  await scheda.goto(url);
  await attendiStato(scheda, ["attesa"]);
  for (const [nome, byte, come] of FILE) {
    const percorso = path.join(ambiente.cartella, nome);
    fs.writeFileSync(percorso, byte);
    // The marks of new runs as they come: a long run's output can push its
    // own mark out of the transcript before it is looked at.
    await scheda.evaluate(() => {
      globalThis.segniVisti = [];
      new MutationObserver((cambi) => {
        for (const c of cambi) {
          for (const n of c.addedNodes) {
            if (n.className === "ripresa") {
              globalThis.segniVisti.push(n.textContent);
            }
          }
        }
      }).observe(document.getElementById("trascrizione"), { childList: true });
    });
    if (come === "scelto") {
      const [finestra] = await Promise.all([scheda.waitForFileChooser({ timeout: 5000 }), scheda.click("#apri")]);
      await finestra.accept([percorso]);
    } else {
      await scheda.evaluate(
        (nome, base64) => {
          const dati = new DataTransfer();
          dati.items.add(
            new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], nome, { type: "text/plain" }),
          );
          const bersaglio = document.getElementById("trascrizione");
          for (const tipo of ["dragenter", "dragover", "drop"]) {
            bersaglio.dispatchEvent(new DragEvent(tipo, { dataTransfer: dati, bubbles: true, cancelable: true }));
          }
        },
        nome,
        byte.toString("base64"),
      );
    }
    const segno = `── Nuova sessione: richieste dal file «${nome}» ──\n`;
    await scheda
      .waitForFunction((s) => globalThis.segniVisti.includes(s), { timeout: 5000 }, segno)
      .catch(() => {
        throw new Error(`${dove}, the file ${nome} ${come}: the page does not start it`);
      });
    await attendiStato(scheda, ["finito"], 20000);
    const { uscita, stato } = nativo(ambiente.programma, byte);
    const visto = await corrente(scheda);
    const detto = await scheda.$eval("#stato strong", (e) => e.textContent).catch(() => "");
    const intero = uscita.length <= LIMITE - BLOCCO;
    if (!(intero ? visto === uscita : uscita.endsWith(visto) && visto.length >= LIMITE - BLOCCO - segno.length)) {
      throw new Error(
        `${dove}, the file ${nome} ${come}: the page shows ${breve(visto)} where ${ambiente.programma} writes ${breve(uscita)}`,
      );
    }
    if (!detto.startsWith(`Il programma è terminato con stato di uscita ${stato}:`)) {
      throw new Error(
        `${dove}, the file ${nome} ${come}: the page says ${JSON.stringify(detto)}, the program ends with ${stato}`,
      );
    }
  }
}

// What the page says when it cannot run, read as a person reads it: which
// of its notices is visible, and whether the line can be typed into.
async function avviso(scheda, url) {
  await scheda.goto(url);
  await pausa(300);
  return scheda.evaluate(() => {
    const visibili = [...document.querySelectorAll("#avvio p")].filter((p) => p.checkVisibility());
    return {
      testo: visibili.map((p) => p.textContent.replace(/\s+/g, " ")).join(" "),
      scrivibile: !document.getElementById("riga").disabled,
      occupato: document.getElementById("occupato").checkVisibility({ visibilityProperty: true }),
    };
  });
}

// Each way the program cannot start, in a page of its own (its console is
// full of the browser's own complaints): a browser without WebAssembly, one
// with JavaScript off, a server whose policy blocks the page's script, one
// whose policy lets the script run but not compile WebAssembly.
async function avvisi(lancia, b, indirizzi, politiche, guasti) {
  const casi = [
    [
      "without WebAssembly",
      b.senzaWasm,
      indirizzi,
      /non esegue WebAssembly.*altro browser.*travasio come programma per Windows o per Linux: si trova tra i file della stessa versione/,
    ],
    [
      "with JavaScript off",
      b.senzaScript,
      indirizzi,
      /JavaScript è disattivato.*altro browser.*travasio come programma per Windows o per Linux: si trova tra i file della stessa versione/,
    ],
    [
      "served under default-src 'self'",
      {},
      [["http", politiche.stessa]],
      /Content Security Policy.*altro browser.*travasio come programma per Windows o per Linux: si trova tra i file della stessa versione/,
    ],
    [
      "served without 'wasm-unsafe-eval'",
      {},
      [["http", politiche.senzaWasm]],
      /non ha permesso di avviare il suo codice WebAssembly.*altro browser.*Messaggio del browser: \S/,
    ],
  ];
  for (const [come, opzioni, dove, voluto] of casi) {
    const istanza = await lancia(opzioni);
    try {
      const scheda = await istanza.newPage();
      if (opzioni.scriptSpento) {
        await scheda.setJavaScriptEnabled(false);
      }
      for (const [via, url] of dove) {
        const { testo, scrivibile, occupato } = await avviso(scheda, url);
        if (!voluto.test(testo) || scrivibile || occupato) {
          guasti.push(
            `${b.nome} ${come}, ${via}: the page says ${JSON.stringify(testo)}` +
              (scrivibile ? " and lets the line be typed into" : "") +
              (occupato ? " and that the program is working" : ""),
          );
        }
      }
    } finally {
      await istanza.close();
    }
  }
}

module.exports = {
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
  attendiStato,
  tutto,
  corrente,
  pausa,
  breve,
  riga,
  incolla,
  nativo,
  salva,
  leggiCalcoli,
};
