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
const { Servente } = require("./pagina-servente.js");
const { OpzioniChromium, OpzioniFirefox, inUnBrowser } = require("./navigatori.js");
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
          // The result as it shows, each base the style's.
          const risultato = s.querySelector(".risultato").cloneNode(true);
          for (const b of risultato.querySelectorAll(".base")) {
            b.textContent = b.dataset.base;
          }
          return { concorda: s.dataset.concorda, risultato: risultato.textContent, copia, testo: s.textContent };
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
    const voluto = `Quindi ${partenza}${da} = ${giusta}${a}`;
    const parole =
      verso === "decimale-binario"
        ? ["Dividendo", "Quoziente", "Resto", "Si leggono i resti dal basso verso l'alto", "Prova:", "2^0"]
        : ["Posizione", "Peso", "Forma polinomiale", `2^${digitato.length - 1}`, "Prova:", "Dividendo"];
    const mancano = parole.filter((p) => !buono.copia.includes(p));
    if (buono.concorda !== "si" || buono.risultato !== voluto || mancano.length > 0) {
      guasti.push(
        `${riga}: it ${buono.concorda === "si" ? "agrees" : "does not agree"} with the program's ${giusta}, ` +
          `ends ${JSON.stringify(buono.risultato)}, not ${JSON.stringify(voluto)}, lacks ${JSON.stringify(mancano)}`,
      );
    }
    // Copied, it has no base, and nothing of what is read aloud.
    if (/elevato|alla|[₀-₉]/.test(buono.copia)) {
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

// The levels' tops, the easiest first, as the practice offers them.
const MASSIMI = [15, 255, 1023, 65535, 1073741823];
const italiano = (n) => String(n).replace(/\B(?=(\d{3})+$)/g, ".");
const rovescia = (t) => [...t].reverse().join("");

// The exercise shown, the native program's answer to it, and the range
// it must be of.
async function esercizio(scheda) {
  const [domanda, verso, livello] = await scheda.evaluate(() => [
    document.getElementById("domanda").dataset.domanda,
    document.getElementById("domanda").dataset.verso,
    Number(document.getElementById("livello-esercizi").value),
  ]);
  const [giusta] = nativo([[verso, domanda]]);
  const valore = verso === "decimale-binario" ? Number(domanda) : Number(giusta);
  return { domanda, verso, giusta, livello, fuori: valore < 2 || valore > MASSIMI[livello] };
}

async function premi(scheda, id) {
  await scheda.focus(`#${id}`);
  await scheda.keyboard.press("Enter");
}

// What the practice shows after an answer: the focus, the verdict, the
// score, the mistake named, whether the whole working is there, and each
// mark: its tag and its power of two, and for the mark in the student's
// binary answer, how many digits follow it.
const leggiPratica = (scheda) =>
  scheda.evaluate(() => {
    const c = document.getElementById("correzione");
    return {
      fuoco: document.activeElement.id,
      esito: document.getElementById("esito").textContent,
      punteggio: document.getElementById("punteggio").textContent,
      errore: c.dataset.errore ?? null,
      intero: c.querySelector(".risultato") !== null,
      segni: [...c.querySelectorAll("[data-peso]")].map((m) => [m.tagName, Number(m.dataset.peso)]),
      estranei: [...c.querySelectorAll("[data-peso]")].filter(
        (m) => m.tagName !== "MARK" && !m.hasAttribute("aria-current"),
      ).length,
      dopo: (() => {
        const m = c.querySelector(".correzione mark");
        if (!m) {
          return null;
        }
        const r = document.createRange();
        r.setStartAfter(m);
        r.setEndAfter(m.closest("[aria-hidden]"));
        return r.toString().length;
      })(),
      // What shows, each base the style's, to look for the answer in it.
      testo: (() => {
        const k = c.cloneNode(true);
        for (const b of k.querySelectorAll(".base")) {
          b.textContent = b.dataset.base;
        }
        return k.textContent;
      })(),
    };
  });

// A student practising by keyboard. Each row: the direction and level
// chosen, then what the student does. "giusta" types the native program's
// answer; "gruppi" it with leading zeros and a blank every four digits;
// "italiano" a decimal one with its thousands set apart by dots;
// "sbagliata" a binary answer with its digit of weight 2 changed, or a
// decimal one with one more; "manca" without its last digit; "lettere" a
// digit of the wrong base; "riprova", "mostra" (la soluzione) and
// "prossimo" press those buttons. The first wrong answer gets a hint, with
// no answer shown; the second, or «Mostra la soluzione», the whole working;
// an exercise left unanswered counts as skipped.
const PRATICA = [
  ["decimale-binario", 0, ["giusta", "prossimo"]],
  ["decimale-binario", 1, ["sbagliata", "riprova", "giusta", "prossimo"]],
  ["decimale-binario", 3, ["manca", "riprova", "manca", "prossimo"]],
  ["decimale-binario", 4, ["gruppi", "prossimo", "prossimo"]],
  ["binario-decimale", 0, ["lettere", "giusta", "prossimo"]],
  ["binario-decimale", 3, ["italiano", "prossimo"]],
  ["binario-decimale", 1, ["sbagliata", "mostra", "riprova", "giusta"]],
  ["entrambi", 2, ["prossimo", "giusta", "prossimo", "sbagliata"]],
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
  await scheda.evaluate(() => localStorage.clear());
  await scheda.goto(url);
  await scheda.focus("#esercitati summary");
  await scheda.keyboard.press("Enter");
  await pronto(scheda);
  // The arrow keys move through the directions, each drawing anew, and the
  // focus stays with them; the exercise left counts as skipped.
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
  const conto = { giuste: 0, su: 1, saltati: 1 };
  // The exercise shown: answered (its first answer counted), its working shown.
  let stato = { risposto: false, visto: false, sbagliate: 0 };
  const lascia = () => {
    if (!stato.risposto && !stato.visto) {
      conto.su++;
      conto.saltati++;
    }
    stato = { risposto: false, visto: false, sbagliate: 0 };
  };
  let versoScelto = "binario-decimale";
  let livelloScelto = 1;
  for (const [verso, livello, mosse] of PRATICA) {
    // Each choice that changes draws anew, the exercise left skipped.
    if (verso !== versoScelto) {
      await scheda.click(`input[name="verso-esercizi"][value="${verso}"]`);
      lascia();
      await pronto(scheda, true);
      versoScelto = verso;
    }
    if (livello !== livelloScelto) {
      await scheda.select("#livello-esercizi", String(livello));
      lascia();
      await pronto(scheda, true);
      livelloScelto = livello;
    }
    // The number asked, copied, gives its digits alone: no base, no space.
    const copia = await scheda.evaluate(() => {
      getSelection().selectAllChildren(document.querySelector("#domanda .detto"));
      const testo = getSelection().toString();
      getSelection().removeAllRanges();
      return testo;
    });
    if (copia !== (await esercizio(scheda)).domanda) {
      guasti.push(`${dove}, ${verso} level ${livello}: the number asked copies as ${JSON.stringify(copia)}`);
    }
    for (const mossa of mosse) {
      const e = await esercizio(scheda);
      const riga = `${dove}, ${verso} level ${livello}, ${e.verso} ${e.domanda}, ${mossa}`;
      if (e.fuori || (verso !== "entrambi" && e.verso !== verso)) {
        guasti.push(`${riga}: the exercise is not of the direction and level chosen`);
      }
      const binaria = e.verso === "decimale-binario";
      if (mossa === "prossimo") {
        await premi(scheda, "prossimo");
        lascia();
        await pronto(scheda);
        continue;
      }
      if (mossa === "riprova") {
        await premi(scheda, "riprova");
        await pronto(scheda);
        if (await scheda.$eval("#correzione", (c) => c.childElementCount === 0)) {
          guasti.push(`${riga}: the hint goes at «Riprova», before the new try`);
        }
        continue;
      }
      if (mossa === "mostra") {
        await premi(scheda, "mostra");
        stato.visto = true;
      } else {
        const scritto = {
          giusta: e.giusta,
          gruppi: ("00" + e.giusta).replace(/\B(?=(\d{4})+$)/g, " "),
          italiano: italiano(e.giusta),
          sbagliata: binaria
            ? e.giusta.slice(0, -3) + (e.giusta.at(-3) === "1" ? "0" : "1") + e.giusta.slice(-2)
            : String(Number(e.giusta) + 1),
          manca: e.giusta.slice(0, -1),
          lettere: binaria ? "102" : "1a",
        }[mossa];
        await scheda.keyboard.type(scritto);
        await scheda.keyboard.press("Enter");
        const destra = ["giusta", "gruppi", "italiano"].includes(mossa);
        if (mossa !== "lettere" && !stato.risposto) {
          if (!stato.visto) {
            conto.su++;
            conto.giuste += destra ? 1 : 0;
          }
          stato.risposto = true;
        }
        stato.sbagliate += destra || mossa === "lettere" ? 0 : 1;
      }
      const destra = ["giusta", "gruppi", "italiano"].includes(mossa);
      const fuoco = mossa === "lettere" ? "risposta" : destra ? "prossimo" : "riprova";
      try {
        await attendi(
          scheda,
          (f) => document.activeElement.id === f && document.getElementById("esito").textContent !== "",
          fuoco,
        );
      } catch {
        guasti.push(`${riga}: the focus is on ${await scheda.evaluate(() => document.activeElement.id)}, not ${fuoco}`);
        continue;
      }
      const visto = await leggiPratica(scheda);
      const attesi = {
        esito:
          mossa === "lettere"
            ? binaria
              ? "In base due si scrivono solo le cifre 0 e 1."
              : "In base dieci si scrivono solo le cifre da 0 a 9."
            : mossa === "mostra"
              ? "La soluzione:"
              : destra
                ? stato.sbagliate > 0 || stato.visto
                  ? "Giusto, ora sì!"
                  : "Giusto!"
                : "Non è giusto.",
        punteggio: `Giuste: ${conto.giuste} su ${conto.su}, saltati: ${conto.saltati}`,
        intero: mossa === "mostra" || (!destra && mossa !== "lettere" && (stato.sbagliate > 1 || stato.visto)),
        nominato: !destra && mossa !== "lettere",
      };
      const diversi = [
        !visto.esito.startsWith(attesi.esito) && "esito",
        visto.punteggio !== attesi.punteggio && "punteggio",
        visto.intero !== attesi.intero && "intero",
        (visto.errore !== null) !== attesi.nominato && "errore",
        mossa === "gruppi" && !visto.esito.includes("uno spazio come la fine del numero") && "spazio",
      ].filter(Boolean);
      if (diversi.length > 0) {
        guasti.push(
          `${riga}: ${diversi.join(", ")}: the page shows ${JSON.stringify(visto)}, not ${JSON.stringify(attesi)}`,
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

// Each mistake named, against the native program's answer: a row gives the
// direction, the mistake, how the student's answer is made from the right
// one (null where the exercise does not allow it, and the next is drawn),
// and the marks expected from it: [tag, power of two].
// The hint marks the student's digit (or the place of one missing) and the
// division whose remainder it is, lined up from the right; the whole working,
// at a second wrong answer, marks them again in its table.
const pesoDiverso = (t, g) => {
  for (let p = 0; ; p++) {
    const a = t[t.length - 1 - p] ?? (p < g.length ? "" : "0");
    if (a !== (g[g.length - 1 - p] ?? "0")) {
      return p;
    }
  }
};
const segniBinari = (t, g) => {
  const p = pesoDiverso(t, g);
  return [["MARK", p], ...(p < g.length ? [["TR", p]] : [])];
};
const MARCHE = [
  ["decimale-binario", "invertita", (g) => (rovescia(g) !== g ? rovescia(g) : null), segniBinari],
  ["decimale-binario", "prima-mancante", (g) => g.slice(1), segniBinari],
  ["decimale-binario", "cifra", (g) => g.slice(0, -2) + (g.at(-2) === "1" ? "0" : "1") + g.at(-1), segniBinari],
  ["decimale-binario", "lunghezza", (g) => "1" + g, segniBinari],
  ["binario-decimale", "doppio", (g) => String(2 * g), () => [["MARK", 0]]],
  ["binario-decimale", "meta", (g) => (g % 2 === 0 ? String(g / 2) : null), () => [["MARK", 0]]],
  ["binario-decimale", "peso", (g, d) => String(g - 2 ** (d.length - 1)), (t, g, d) => [["MARK", d.length - 1]]],
  ["binario-decimale", "altra-base", (g, d) => d, () => []],
  ["binario-decimale", "altro", (g) => (g > 3 ? String(g + 3) : null), () => []],
];

async function marche(scheda, url, dove) {
  await scheda.goto(url);
  await scheda.click("#esercitati summary");
  await pronto(scheda);
  await scheda.select("#livello-esercizi", "1");
  await pronto(scheda, true);
  for (const [verso, errore, sbaglia, segni] of MARCHE) {
    await scheda.click(`input[name="verso-esercizi"][value="${verso}"]`);
    await premi(scheda, "prossimo");
    await pronto(scheda);
    let e = await esercizio(scheda);
    let scritto = sbaglia(verso === "decimale-binario" ? e.giusta : Number(e.giusta), e.domanda);
    for (let volte = 0; scritto === null && volte < 30; volte++) {
      await premi(scheda, "prossimo");
      await pronto(scheda);
      e = await esercizio(scheda);
      scritto = sbaglia(verso === "decimale-binario" ? e.giusta : Number(e.giusta), e.domanda);
    }
    const riga = `${dove}, ${e.domanda} (${e.verso}) answered ${scritto}`;
    const voluti = segni(scritto, verso === "decimale-binario" ? e.giusta : Number(e.giusta), e.domanda);
    for (const volta of ["the hint", "the whole working"]) {
      await scheda.keyboard.type(scritto);
      await scheda.keyboard.press("Enter");
      await attendi(scheda, () => document.activeElement.id === "riprova");
      const visto = await leggiPratica(scheda);
      const [da, a] = PEDICE[e.verso];
      // The hint shows the answer nowhere.
      const svelata = new RegExp(`(^|[^0-9])${e.giusta}${a}`).test(visto.testo);
      const dopo = verso === "decimale-binario" ? voluti[0][1] : null;
      if (
        visto.errore !== errore ||
        JSON.stringify(visto.segni) !== JSON.stringify(voluti) ||
        visto.estranei > 0 ||
        (verso === "decimale-binario" && visto.dopo !== dopo) ||
        visto.intero !== (volta !== "the hint") ||
        (volta === "the hint" && svelata)
      ) {
        guasti.push(
          `${riga}, ${volta}: named ${visto.errore}, marks ${JSON.stringify(visto.segni)} (${visto.dopo} digits after the mark), ` +
            `${visto.intero ? "the whole working" : "no whole working"}${svelata ? ", the answer shown" : ""}; ` +
            `not ${errore}, ${JSON.stringify(voluti)} (${da})`,
        );
      }
      await premi(scheda, "riprova");
      await pronto(scheda);
    }
  }
}

// The score kept across a visit and handed in: a right answer and a skip,
// the page loaded again, the exercise left in the middle taken up; the
// report saved, named with its local date and time, and printed; five
// right in a row offer the next level; «Azzera» starts again.
async function resoconto(scheda, url, dove) {
  await scheda.goto(url);
  await scheda.evaluate(() => localStorage.clear());
  await scheda.goto(url);
  await scheda.click("#esercitati summary");
  await pronto(scheda);
  await scheda.select("#livello-esercizi", "0");
  await pronto(scheda, true);
  const scrivi = async (testo) => {
    await scheda.keyboard.type(testo);
    await scheda.keyboard.press("Enter");
    await attendi(scheda, () => document.getElementById("esito").textContent !== "");
  };
  let e = await esercizio(scheda);
  await scrivi(e.giusta);
  await premi(scheda, "prossimo");
  await pronto(scheda);
  await premi(scheda, "prossimo");
  await pronto(scheda);
  const lasciato = (await esercizio(scheda)).domanda;
  await scheda.reload();
  await scheda.click("#esercitati summary");
  await pronto(scheda);
  const [punteggio, ripreso] = await scheda.evaluate(() => [
    document.getElementById("punteggio").textContent,
    document.getElementById("domanda").dataset.domanda,
  ]);
  // The first exercise, of the level before the one chosen, skipped.
  if (punteggio !== "Giuste: 1 su 3, saltati: 2" || ripreso !== lasciato) {
    guasti.push(`${dove}: loaded again, the score reads ${punteggio}, the exercise ${ripreso}, not ${lasciato}`);
  }
  // The one taken up and four more right: five in a row, and the next
  // level offered.
  for (let i = 0; i < 5; i++) {
    e = await esercizio(scheda);
    await scrivi(e.giusta);
    if (i < 4) {
      await premi(scheda, "prossimo");
      await pronto(scheda);
    }
  }
  const sali = await scheda.$eval("#sali", (b) => (b.hidden ? null : b.textContent));
  if (sali === null || !sali.includes("«fino a 255»")) {
    guasti.push(`${dove}: after five right in a row the next level is offered as ${JSON.stringify(sali)}`);
  }
  // The report: saved through a link the page clicks, its file read back.
  await scheda.evaluate(() => {
    globalThis.salvati = [];
    const dati = new Map();
    const crea = URL.createObjectURL;
    URL.createObjectURL = (b) => {
      const u = crea(b);
      dati.set(u, b);
      return u;
    };
    HTMLAnchorElement.prototype.click = function () {
      globalThis.salvati.push(
        dati
          .get(this.href)
          .text()
          .then((testo) => [this.download, testo]),
      );
    };
    window.print = () => {};
  });
  await premi(scheda, "salva-resoconto");
  const [[nome, testo]] = await scheda.evaluate(() => Promise.all(globalThis.salvati));
  const ora = new Date();
  const oggi = `${ora.getFullYear()}-${String(ora.getMonth() + 1).padStart(2, "0")}-${String(ora.getDate()).padStart(2, "0")}`;
  const righe = testo.split("\n");
  if (
    !new RegExp(`^travasio-esercizi-${oggi}-\\d{4}\\.txt$`).test(nome) ||
    !righe[0].startsWith(`Esercizi di travasio del ${ora.getDate()} `) ||
    !righe.includes("Giuste: 6 su 8, saltati: 2") ||
    righe.filter((r) =>
      /^\d+\. Converti .* in base due \(livello fino a (15|255)\): (prima risposta giusta|saltato)$/.test(r),
    ).length !== 8 ||
    righe.filter((r) => r.startsWith("   Risposta data: ")).length !== 6
  ) {
    guasti.push(`${dove}: the report saved as ${nome}: ${JSON.stringify(testo.slice(0, 400))}`);
  }
  await premi(scheda, "stampa-resoconto");
  const stampato = await scheda.evaluate(() => [
    document.documentElement.dataset.stampa,
    document.getElementById("resoconto").textContent,
  ]);
  // On paper, the report alone: not the program's session above it.
  const pdf = path.join(os.tmpdir(), `travasio-resoconto-${process.pid}-${Date.now()}.pdf`);
  fs.writeFileSync(pdf, await scheda.pdf());
  const carta = spawnSync("pdftotext", [pdf, "-"], { encoding: "utf8" }).stdout;
  fs.rmSync(pdf, { force: true });
  if (carta.includes("Programma di conversione") || !carta.includes("Giuste: 6 su 8, saltati: 2")) {
    guasti.push(`${dove}: «Stampa il resoconto» prints ${JSON.stringify(carta.slice(0, 300))}`);
  }
  await scheda.evaluate(() => dispatchEvent(new Event("afterprint")));
  if (stampato[0] !== "resoconto" || stampato[1].split("\n").slice(1).join("\n") !== righe.slice(1).join("\n")) {
    guasti.push(`${dove}: printed, the report is ${JSON.stringify(stampato).slice(0, 200)}`);
  }
  await premi(scheda, "sali");
  await pronto(scheda);
  e = await esercizio(scheda);
  await premi(scheda, "azzera");
  await scheda.reload();
  await scheda.click("#esercitati summary");
  await pronto(scheda);
  const dopo = await scheda.evaluate(() => [
    document.getElementById("punteggio").textContent,
    document.getElementById("livello-esercizi").value,
  ]);
  if (e.livello !== 1 || e.fuori || dopo.join() !== "Giuste: 0 su 0, saltati: 0,1") {
    guasti.push(
      `${dove}: the next level is ${e.livello} (${e.domanda}); after «Azzera» and a reload, ${dopo.join(", level ")}`,
    );
  }
}

// A phone held sideways, and a phone's narrow screen: the answer field in
// sight; after a second wrong answer, the whole working with the marked
// row or weight and «Riprova» in sight; the page no wider than the screen
// with the widest working, a student's answer of thirty digits and a sheet
// of thirty-digit words open; a sheet opened from its link in sight once
// the program has started above it.
const SCHERMI = [
  [740, 360, true],
  [640, 360, true],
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
    await scheda.select("#livello-esercizi", "4");
    await pronto(scheda, true);
    for (const [verso, scritto] of [
      ["decimale-binario", "10".repeat(15)],
      ["binario-decimale", "1"],
      ["decimale-binario", "10".repeat(40)],
    ]) {
      await scheda.click(`input[name="verso-esercizi"][value="${verso}"]`);
      await pronto(scheda, true);
      // The field in sight; no group of digits, nor a number and its base,
      // split across lines, nor a decimal number at all.
      const campoInVista = await scheda.evaluate((decimale) => {
        const r = document.getElementById("risposta").getBoundingClientRect();
        const interi = [...document.querySelectorAll("#domanda .gruppo")].every((g) => g.getClientRects().length === 1);
        const righe = document.querySelector("#domanda .detto > [aria-hidden]").getClientRects().length;
        return r.top >= 0 && r.bottom <= innerHeight && interi && (!decimale || righe === 1);
      }, verso === "decimale-binario");
      for (let volta = 0; volta < 2; volta++) {
        if (volta > 0) {
          await premi(scheda, "riprova");
          await pronto(scheda);
        }
        await scheda.keyboard.type(scritto);
        await scheda.keyboard.press("Enter");
        await attendi(scheda, () => document.activeElement.id === "riprova");
      }
      const fatti = await scheda.evaluate(async () => {
        await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
        const inVista = (e) => {
          const r = e.getBoundingClientRect();
          return r.top >= 0 && r.bottom <= innerHeight;
        };
        const segno = [...document.querySelectorAll("#correzione .procedimento [data-peso]")].pop();
        return {
          pulsante: inVista(document.getElementById("riprova")),
          segno: segno === undefined ? null : inVista(segno),
          larghezza: document.documentElement.scrollWidth,
        };
      });
      if (!campoInVista || !fatti.pulsante || fatti.segno === false || fatti.larghezza > width) {
        guasti.push(
          `${schermo}, ${verso} answered ${scritto.slice(0, 12)}…: the field is ${campoInVista ? "" : "not "}in sight, ` +
            `«Riprova» ${fatti.pulsante ? "" : "not "}in sight, the mark ${fatti.segno === false ? "not " : ""}in sight, ` +
            `the page ${fatti.larghezza} px wide`,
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
    // Scrolled to, its top may stand a fraction of a pixel above the screen.
    if (larghezza > width || alto < -1 || alto >= height) {
      guasti.push(
        `${schermo}: with a sheet of 30-bit words and its key, opened from its link, the page is ` +
          `${larghezza} px wide, the sheet's top at ${Math.round(alto)} px`,
      );
    }
  }
  await scheda.setViewport({ width: 760, height: 640 });
}

// On a phone, the page's first lines name its three learning tools, each a
// link within the first screen that opens its tool and brings its header,
// 44 pixels tall at least, into sight.
async function primoSchermo(scheda, url, dove, browser) {
  const telefono = browser === "Chromium";
  await scheda.setViewport({ width: 360, height: 740, isMobile: telefono, hasTouch: telefono });
  for (const [testo, id] of [
    ["Come si fa", "come"],
    ["Esercitati", "esercitati"],
    ["Scheda di esercizi", "schede"],
  ]) {
    await scheda.goto(url);
    const collegamento = await scheda.evaluate(
      (testo, id) => {
        const a = [...document.querySelectorAll("a")].find(
          (x) => x.textContent === testo && x.getAttribute("href") === `#${id}`,
        );
        const r = a?.getBoundingClientRect();
        return a ? { sotto: Math.round(r.bottom), alto: Math.round(r.height) } : null;
      },
      testo,
      id,
    );
    if (collegamento !== null) {
      await scheda.click(`a[href="#${id}"]`);
    }
    const aperto = await scheda.evaluate(async (id) => {
      await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
      const d = document.getElementById(id);
      const r = d.querySelector("summary").getBoundingClientRect();
      return { aperto: d.open, cima: Math.round(r.top), alto: Math.round(r.height) };
    }, id);
    if (
      collegamento === null ||
      collegamento.sotto > 740 ||
      collegamento.alto < 44 ||
      !aperto.aperto ||
      aperto.cima < 0 ||
      aperto.cima >= 740 ||
      aperto.alto < 44
    ) {
      guasti.push(
        `${dove}, «${testo}»: the link ${JSON.stringify(collegamento)} on a 360 by 740 screen, ` +
          `its tool then ${JSON.stringify(aperto)}`,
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

function browser(nome, opzioni, servente) {
  const indirizzi = [
    ["from the disk", pathToFileURL(path.resolve(pagina)).href],
    ["over http", servente.url],
  ];
  return inUnBrowser({
    chi: "pagina-esercizi.js",
    nome,
    opzioni,
    pagine: [...indirizzi.map(([, u]) => u), moduli],
    guasti,
    prove: (scheda) => [
      ["the working", () => procedimenti(scheda, moduli, `${nome}, the working`, nome)],
      ["practice", () => esercitati(scheda, indirizzi[0][1], `${nome}, practice`)],
      ["marks", () => marche(scheda, indirizzi[0][1], `${nome}, marks`)],
      ["the record", () => resoconto(scheda, indirizzi[1][1], `${nome}, the record`)],
      ["the first screen", () => primoSchermo(scheda, indirizzi[0][1], `${nome}, the first screen`, nome)],
      ["a short screen", () => schermoBasso(scheda, indirizzi[1][1], `${nome}, a short screen`, nome)],
    ],
  });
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
