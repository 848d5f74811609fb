// That the page keeps faith with the program, each driven as a person uses
// it, for tests/web/pagina.js: every answer and the line being typed in the
// window at any size; "Come si fa" following every answer however much
// output waits; a line end put in without the Enter key; files run in the
// order given and told when they are not UTF-8; long work's progress and
// its stop; and the lesser points: no page widened, no empty band, buttons
// for a thumb, a short description, a drop target, a huge line kept out of
// the box, the saved session saying what was dropped.
"use strict";
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { MENU, DECIMALE, BINARIO, LUNGO, inBinario, inDecimale, richieste, risposte } = require("./pagina-sessioni.js");
const {
  attendiStato,
  tutto,
  corrente,
  breve,
  riga,
  incolla,
  nativo,
  salva,
  leggiCalcoli,
  pausa,
} = require("./pagina-scuola.js");

const LIMITE = 200000;
const trenta = "1".repeat(30);

// Where the page has put the transcript's last line and the input line,
// in the window's pixels, with the line's focus ring (outline and offset).
const misure = (scheda) =>
  scheda.evaluate(() => {
    const vista = window.visualViewport;
    const finestra = { alto: vista ? vista.offsetTop : 0, largo: innerWidth };
    finestra.basso = finestra.alto + (vista ? vista.height : innerHeight);
    const t = document.getElementById("trascrizione");
    const nodo = t.lastElementChild.lastChild;
    const r = document.createRange();
    r.setStart(nodo, nodo.length - 1);
    r.setEnd(nodo, nodo.length);
    const rr = [...r.getClientRects()];
    const ultima = rr[rr.length - 1];
    const box = t.getBoundingClientRect();
    const linea = document.getElementById("riga").getBoundingClientRect();
    const anello = 5;
    return {
      finestra,
      ultima: { alto: ultima.top, basso: ultima.bottom },
      nellaVista: ultima.top >= box.top - 1 && ultima.bottom <= box.bottom + 1,
      linea: {
        alto: linea.top - anello,
        basso: linea.bottom + anello,
        sinistra: linea.left - anello,
        destra: linea.right + anello,
      },
      fuoco: document.activeElement.id,
    };
  });

function fuori(m) {
  const f = m.finestra;
  const guai = [];
  if (m.ultima.alto < f.alto - 1 || m.ultima.basso > f.basso + 1 || !m.nellaVista) {
    guai.push(`the last line at ${m.ultima.alto.toFixed(0)}..${m.ultima.basso.toFixed(0)}`);
  }
  const l = m.linea;
  if (l.alto < f.alto - 1 || l.basso > f.basso + 1 || l.sinistra < -1 || l.destra > f.largo + 1) {
    guai.push(
      `the input line with its ring at ${l.alto.toFixed(0)}..${l.basso.toFixed(0)}, ${l.sinistra.toFixed(0)}..${l.destra.toFixed(0)}`,
    );
  }
  if (m.fuoco !== "riga") {
    guai.push(`the focus on "${m.fuoco}"`);
  }
  return guai.length === 0
    ? null
    : `${guai.join(", ")} in a window of ${f.alto.toFixed(0)}..${f.basso.toFixed(0)} by ${f.largo}`;
}

// Phones both ways, 200 % and 400 % zoom on common laptop screens, a small
// phone: the window's CSS pixels.
const SCHERMI = [
  ["a phone held sideways", { width: 740, height: 360, isMobile: true, hasTouch: true }],
  ["a phone held upright", { width: 360, height: 740, isMobile: true, hasTouch: true }],
  ["a small phone", { width: 320, height: 568, isMobile: true, hasTouch: true }],
  ["200 % zoom on 1280 by 720", { width: 640, height: 360, deviceScaleFactor: 2 }],
  ["200 % zoom on 1280 by 800", { width: 640, height: 400, deviceScaleFactor: 2 }],
  ["200 % zoom on 1366 by 768", { width: 683, height: 384, deviceScaleFactor: 2 }],
  ["400 % zoom on 1280 by 720", { width: 320, height: 180, deviceScaleFactor: 4 }],
  ["400 % zoom on 1280 by 800", { width: 320, height: 200, deviceScaleFactor: 4 }],
];
// What is typed, and the end of what the program answers to it.
const PASSI = [
  ["1", DECIMALE],
  ["255", inBinario("11111111")],
  ["2", BINARIO],
  ["11111111", inDecimale(255)],
  ["3", "Scelta errata.\n" + MENU],
  ["1", DECIMALE],
  [trenta, DECIMALE],
];

async function answersInSight(scheda, url, dove) {
  const guai = [];
  try {
    for (const [nome, schermo] of SCHERMI) {
      // Firefox over WebDriver BiDi has no mobile emulation: the size alone.
      await scheda
        .setViewport(schermo)
        .catch(() => scheda.setViewport({ width: schermo.width, height: schermo.height }));
      await scheda.goto(url);
      await attendiStato(scheda, ["attesa"]);
      let atteso = MENU;
      for (const [testo, risposta] of [["", ""], ...PASSI]) {
        if (testo !== "") {
          await riga(scheda, testo);
          atteso += testo + "\n" + risposta;
        }
        const visto = await scheda
          .waitForFunction(
            (a) =>
              document.getElementById("trascrizione").textContent.endsWith(a) &&
              document.body.dataset.stato === "attesa",
            { timeout: 5000 },
            atteso.slice(-200),
          )
          .then(
            () => true,
            () => false,
          );
        // The page scrolls in the frame after the answer.
        let guaio = null;
        for (let i = 0; i < 10; i++) {
          await scheda.evaluate(
            () => new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto))),
          );
          guaio = fuori(await misure(scheda));
          if (guaio === null) {
            break;
          }
        }
        if (!visto || guaio !== null) {
          guai.push(
            `${nome}, after ${testo === "" ? "the start" : JSON.stringify(testo.slice(0, 12))}: ` +
              (visto ? guaio : "the answer does not come"),
          );
          break;
        }
      }
      // Once the program ends, its status and «Ricomincia» with its focus
      // ring, as a shell's prompt after it; where the window cannot hold
      // both, the button. The last step left the decimal prompt: 0 there,
      // then 0 to end.
      await riga(scheda, "0");
      await scheda.waitForFunction(
        (a) =>
          document.getElementById("trascrizione").textContent.endsWith(a) && document.body.dataset.stato === "attesa",
        { timeout: 5000 },
        "0\n" + inBinario("0"),
      );
      await riga(scheda, "0");
      await attendiStato(scheda, ["finito"]);
      let fine = null;
      for (let i = 0; i < 10; i++) {
        await scheda.evaluate(() => new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto))));
        fine = await scheda.evaluate(() => {
          const vista = window.visualViewport;
          const alto = vista ? vista.offsetTop : 0;
          const basso = alto + (vista ? vista.height : innerHeight);
          const stato = document.getElementById("stato").getBoundingClientRect();
          const pulsante = document.getElementById("ricomincia").getBoundingClientRect();
          const anello = 5;
          const tutto = pulsante.bottom + anello - stato.top <= basso - alto;
          const bene =
            document.activeElement.id === "ricomincia" &&
            pulsante.top - anello >= alto - 1 &&
            pulsante.bottom + anello <= basso + 1 &&
            (!tutto || stato.top >= alto - 1);
          return bene
            ? null
            : `the status at ${stato.top.toFixed(0)}..${stato.bottom.toFixed(0)}, «Ricomincia» at ` +
                `${pulsante.top.toFixed(0)}..${pulsante.bottom.toFixed(0)} with the focus on ` +
                `"${document.activeElement.id}", in a window of ${alto.toFixed(0)}..${basso.toFixed(0)}`;
        });
        if (fine === null) {
          break;
        }
      }
      if (fine !== null) {
        guai.push(`${nome}, after the end: ${fine}`);
      }
    }
  } finally {
    await scheda.setViewport({ width: 760, height: 640 });
  }
  if (guai.length > 0) {
    throw new Error(`${dove}: an answer out of sight: ${guai.join("; ")}`);
  }
}

// Much output waiting to be shown, of which the transcript keeps the end:
// "Come si fa" still has each conversion the program made, the last ten
// in order, whatever followed them.
async function workingFollows(scheda, url, dove, ambiente) {
  const dieci = Array.from({ length: 12 }, (_, i) => 1000 + 37 * i);
  const casi = [
    ["a conversion, then 7000 wrong choices", "1\n10\n" + "3\n".repeat(7000), ["1010"]],
    [
      "twelve conversions, then 20000 wrong choices",
      dieci.map((n) => `1\n${n}\n`).join("") + "3\n".repeat(20000),
      dieci.slice(-10).map((n) => n.toString(2)),
    ],
    [
      "conversions both ways amid 30000 wrong choices",
      "3\n".repeat(30000) + "2\n101\n" + "3\n".repeat(30000) + "1\n6\n0\n",
      ["5", "110"],
    ],
  ];
  for (const [nome, testo, voluti] of casi) {
    const uscita = nativo(ambiente.programma, testo).uscita;
    const risposte = [...uscita.matchAll(/^\*\* Il numero (?:binario|decimale) e': (\S+) \*\*$/gm)]
      .map((m) => m[1])
      .slice(-10);
    const contate = (uscita.match(/^\*\* (?:Il numero|Errore)/gm) || []).length;
    if (risposte.join() !== voluti.join()) {
      throw new Error(`${dove}, ${nome}: the program answers ${risposte.join()}`);
    }
    const file = path.join(ambiente.cartella, "molti.txt");
    fs.writeFileSync(file, testo);
    await scheda.goto(url);
    await attendiStato(scheda, ["attesa"]);
    await scheda.click("#come summary");
    await registra(scheda);
    await scegli(scheda, ambiente.cartella, ["molti.txt"]);
    await scheda.waitForFunction(() => globalThis.registro.filter((r) => r[0] === "stato").length === 2, {
      timeout: 30000,
    });
    await scheda.waitForFunction(() => document.querySelector("#calcoli section"), { timeout: 2000 }).catch(() => {});
    const blocchi = await leggiCalcoli(scheda);
    if (blocchi.length === 0 || blocchi[blocchi.length - 1].numero !== contate) {
      throw new Error(
        `${dove}, ${nome}: the last block of "Come si fa" is numbered ${blocchi.at(-1)?.numero}, ` +
          `after ${contate} answers`,
      );
    }
    const visti = blocchi.map((c) => c.risultato).slice(-voluti.length);
    if (visti.join() !== voluti.join()) {
      throw new Error(
        `${dove}, ${nome}: "Come si fa" shows ${visti.join() || "nothing"}, the program answered ${voluti.join()}`,
      );
    }
  }
  // Pasted, all at hand, its output goes in writes of the program's 65536
  // bytes: the answer 5 is the line that the first write's end cuts, at
  // byte 65521 to 65552 after the first menu.
  await scheda.goto(url);
  await attendiStato(scheda, ["attesa"]);
  await scheda.click("#come summary");
  await scheda.focus("#riga");
  await incolla(scheda, "1\n524288\n" + "3\n".repeat(463) + "2\n101\n");
  await attendiStato(scheda, ["attesa"]);
  await scheda
    .waitForFunction(() => document.querySelectorAll("#calcoli section").length === 2, { timeout: 3000 })
    .catch(() => {});
  const tagliata = (await leggiCalcoli(scheda)).map((c) => c.risultato);
  if (tagliata.join() !== "10000000000000000000,5") {
    throw new Error(`${dove}, an answer cut by the end of a write: "Come si fa" shows ${tagliata.join() || "nothing"}`);
  }
}

// Typed, one line at a time: each block of "Come si fa" numbered, named as
// it was typed, and saying what the program made of it; a refused input
// with the program's own message and why. A note on what does not count
// is there only where something typed did not.
const SCRITTI = [
  ["2", "0001", "Conversione di 0001₂ in base dieci", "Gli zeri iniziali non contano: 0001₂ = 1₂."],
  ["1", "007", "Conversione di 007₁₀ in base due", "Gli zeri iniziali non contano: 007₁₀ = 7₁₀."],
  ["1", "+5", "Conversione di +5₁₀ in base due", "Il segno + non conta: +5₁₀ = 5₁₀."],
  ["1", "+012", "Conversione di +012₁₀ in base due", "Il segno + e gli zeri iniziali non contano: +012₁₀ = 12₁₀."],
  ["2", "101", "Conversione di 101₂ in base dieci", "Quindi 101₂ = 5₁₀"],
  [
    "2",
    "12",
    "Numero binario rifiutato",
    "Hai scritto 12. Il programma ha risposto «Errore: il numero binario puo' contenere solo le cifre 0 e 1», perché quello che hai scritto contiene caratteri diversi da 0 e 1.",
  ],
  [
    "2",
    "1".repeat(31),
    "Numero binario rifiutato",
    `Hai scritto ${"1".repeat(31)}. Il programma ha risposto «Errore: non puoi convertire numeri binari piu' lunghi di 30 bit», perché quello che hai scritto ha più di 30 caratteri.`,
  ],
  [
    "1",
    "2000000000",
    "Numero decimale rifiutato",
    "Hai scritto 2000000000. Il programma ha chiesto di nuovo il numero («Numero decimale da convertire:»), perché quello che hai scritto non è un numero intero da 0 a 1.073.741.823.",
  ],
  ["1", "-1", "Numero decimale rifiutato", "Hai scritto -1. Il programma ha chiesto di nuovo"],
  ["1", "dieci", "Numero decimale rifiutato", "Hai scritto dieci. Il programma ha chiesto di nuovo"],
];

async function workingNamesWhatWasTyped(scheda, url, dove) {
  const guai = [];
  for (const [scelta, parola, titolo, frase] of SCRITTI) {
    await scheda.goto(url);
    await attendiStato(scheda, ["attesa"]);
    await scheda.click("#come summary");
    await scheda.focus("#riga");
    await riga(scheda, scelta);
    await attendiStato(scheda, ["attesa"]);
    await riga(scheda, parola);
    await attendiStato(scheda, ["attesa"]);
    await scheda.waitForFunction(() => document.querySelector("#calcoli section"), { timeout: 3000 }).catch(() => {});
    // Each base as it shows: the style's, so that a copied number has none.
    const blocchi = await scheda.$$eval("#calcoli section", (ss) =>
      ss.map((x) => {
        const c = x.cloneNode(true);
        for (const b of c.querySelectorAll(".base")) {
          b.textContent = b.dataset.base;
        }
        return [c.querySelector("h3").textContent, c.textContent];
      }),
    );
    const [h3, testo] = blocchi[blocchi.length - 1] ?? ["", ""];
    if (
      blocchi.length !== 1 ||
      h3 !== `1. ${titolo}` ||
      !testo.includes(frase) ||
      (!frase.includes("non cont") && testo.includes("non cont"))
    ) {
      guai.push(`${scelta} then ${parola.slice(0, 12)}: ${JSON.stringify(blocchi).slice(0, 300)}`);
    }
  }
  if (guai.length > 0) {
    throw new Error(`${dove}: "Come si fa" for what was typed: ${guai.join("; ")}`);
  }
}

// A line end that comes without the Enter key, as a phone's keyboard may
// give it, with the caret inside the line: the whole line is sent.
async function lineEndAnywhere(scheda, url, dove) {
  const modi = [
    ["a line end put in as text", () => document.execCommand("insertText", false, "\n")],
    ["a line break put in", () => document.execCommand("insertLineBreak")],
  ];
  for (const [nome, fai] of modi) {
    await scheda.goto(url);
    await attendiStato(scheda, ["attesa"]);
    await riga(scheda, "2");
    await attendiStato(scheda, ["attesa"]);
    await scheda.keyboard.type("1010");
    await scheda.evaluate(() => document.getElementById("riga").setSelectionRange(2, 2));
    await scheda.evaluate(fai);
    const atteso = MENU + "2\n" + BINARIO + "1010\n" + inDecimale(10);
    const visto = await scheda
      .waitForFunction(
        (a) => document.getElementById("trascrizione").textContent === a && document.body.dataset.stato === "attesa",
        { timeout: 3000 },
        atteso,
      )
      .then(
        () => null,
        () => corrente(scheda),
      );
    const resto = await scheda.$eval("#riga", (e) => e.value);
    if (visto !== null || resto !== "") {
      throw new Error(
        `${dove}, ${nome} after "10|10": the page shows ${breve(visto ?? atteso)}, the line keeps ${JSON.stringify(resto)}`,
      );
    }
  }
}

// What the page tells, in the order it tells it: each run's mark, what it
// says of a file beside its run, each run's end.
function registra(scheda) {
  return scheda.evaluate(() => {
    globalThis.registro = [];
    const nota = (tipo, testo) => globalThis.registro.push([tipo, testo]);
    new MutationObserver((cambi) => {
      for (const c of cambi) {
        for (const n of c.addedNodes) {
          if (c.target.id === "trascrizione" && n.className === "ripresa") {
            nota("segno", n.textContent.trim());
          } else if (c.target.id === "stato" && n.tagName === "STRONG") {
            nota("stato", n.textContent);
          } else if (c.target.id === "avvertenza" && n.tagName === "P") {
            nota("avviso", n.textContent);
          }
        }
      }
    }).observe(document.body, { childList: true, subtree: true });
  });
}

const utf16 = (testo, grande) => {
  const b = Buffer.from(testo, "utf16le");
  return grande ? b.swap16() : b;
};
// A PNG's first bytes: its signature, then its header's length with NULs.
const PNG = Buffer.from("89504e470d0a1a0a0000000d4948445200000001000000010806000000", "hex");
const FILE = {
  "unicode.txt": [Buffer.concat([Buffer.from([0xff, 0xfe]), utf16("1\r\n10\r\n0\r\n")]), /UTF-16 LE.*«Unicode»/],
  "be.txt": [utf16("2\r\n101\r\n", true), /UTF-16 BE/],
  "immagine.png": [PNG, /byte nulli/],
  "ansi.txt": [Buffer.from("2\n\xe8\n1\n5\n", "latin1"), /ANSI/],
  "giusto.txt": [Buffer.from("1\n10\n2\n1010\n", "utf8"), null],
  "grande.txt": [Buffer.from("1\n1073741823\n".repeat(3000000), "latin1"), null],
  "piccolo.txt": [Buffer.from("2\n11\n", "latin1"), null],
  "riga\nnuova\u202Etxt.exe": [Buffer.from("1\n6\n", "latin1"), null],
};
// A name with a line end or U+202E, which would break the mark over two
// lines or show it reversed, is shown escaped.
const MOSTRATO = { "riga\nnuova\u202Etxt.exe": "riga\\nnuova\\u202Etxt.exe" };

// What the native program writes for the bytes given, of which a long
// output's end, and its exit status.
function nativoCoda(programma, ingresso) {
  const fatto = spawnSync(programma, [], { input: ingresso, maxBuffer: 1 << 30 });
  return { uscita: fatto.stdout.subarray(-LIMITE).toString("utf8"), stato: fatto.status };
}

async function scegli(scheda, cartella, nomi, ancora = true) {
  // A button that moved as it was clicked (the end of a run told above it)
  // is clicked again where it now is, as a person would.
  try {
    const [finestra] = await Promise.all([scheda.waitForFileChooser({ timeout: 3000 }), scheda.click("#apri")]);
    await finestra.accept(nomi.map((n) => path.join(cartella, n)));
  } catch (e) {
    if (!ancora) {
      throw e;
    }
    await scegli(scheda, cartella, nomi, false);
  }
}

function lascia(scheda, nomi) {
  return scheda.evaluate(
    (file) => {
      const dati = new DataTransfer();
      for (const [nome, base64] of file) {
        dati.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], nome, { type: "text/plain" }));
      }
      const bersaglio = document.getElementById("trascrizione");
      for (const tipo of ["dragenter", "dragover", "drop"]) {
        bersaglio.dispatchEvent(new DragEvent(tipo, { dataTransfer: dati, bubbles: true, cancelable: true }));
      }
    },
    nomi.map((n) => [n, FILE[n][0].toString("base64")]),
  );
}

// Files, each case from a fresh page whose typed run is ended first, after
// what was typed and not sent (as «Chiudi l'input» ends it; where a case
// gives it, the typed run shows just that): the runs in the order given,
// each marked, each told beside its run when it is not UTF-8 (with
// Notepad's way to save it so), each with its end, and each showing what
// `travasio < file` writes.
async function filesInOrder(scheda, url, dove, ambiente) {
  for (const [nome, byte] of Object.entries(FILE)) {
    fs.writeFileSync(path.join(ambiente.cartella, nome), byte[0]);
  }
  const casi = [
    [
      "three chosen at once",
      async () => scegli(scheda, ambiente.cartella, ["unicode.txt", "be.txt", "immagine.png"]),
      ["unicode.txt", "be.txt", "immagine.png"],
    ],
    ["two dropped at once", async () => lascia(scheda, ["ansi.txt", "giusto.txt"]), ["ansi.txt", "giusto.txt"]],
    [
      "a large one, then a small one chosen before it ends",
      async () => {
        await scegli(scheda, ambiente.cartella, ["grande.txt"]);
        await scegli(scheda, ambiente.cartella, ["piccolo.txt"]);
      },
      ["grande.txt", "piccolo.txt"],
    ],
    [
      "a small one dropped while a large paste is answered",
      async () => {
        await incolla(scheda, richieste(40000));
        await lascia(scheda, ["piccolo.txt"]);
      },
      ["piccolo.txt"],
    ],
    [
      "one chosen with a line typed and not sent",
      async () => {
        await riga(scheda, "1");
        await scheda.keyboard.type("5");
        await scegli(scheda, ambiente.cartella, ["piccolo.txt"]);
      },
      ["piccolo.txt"],
      // The program's output for 1, 5 and the end, with the echo of each.
      (() => {
        const [menu, resto] = nativo(ambiente.programma, "1\n5").uscita.split(DECIMALE);
        return menu + "1\n" + DECIMALE + "5" + resto;
      })(),
    ],
    [
      "one whose name has a line end and U+202E",
      async () => lascia(scheda, Object.keys(MOSTRATO)),
      Object.keys(MOSTRATO),
    ],
  ];
  for (const [caso, fai, nomi, digitato] of casi) {
    const d = `${dove}, ${caso}`;
    await scheda.goto(url);
    await attendiStato(scheda, ["attesa"]);
    await scheda.focus("#riga");
    await registra(scheda);
    await fai().catch((e) => {
      throw new Error(`${d}: ${e.message}`);
    });
    // The typed run ends as its input closes, after all that was sent.
    const voluto = [["stato", "Il programma è terminato con stato di uscita 0: tutto regolare."]];
    const uscite = [];
    for (const n of nomi) {
      const { uscita, stato } = nativoCoda(ambiente.programma, FILE[n][0]);
      uscite.push(uscita);
      voluto.push(["segno", `── Nuova sessione: richieste dal file «${MOSTRATO[n] ?? n}» ──`]);
      if (FILE[n][1]) {
        voluto.push(["avviso", FILE[n][1]]);
      }
      voluto.push([
        "stato",
        `Il programma è terminato con stato di uscita ${stato}: ` +
          (stato === 0 ? "tutto regolare." : "l'input è finito prima del numero da convertire."),
      ]);
    }
    await scheda
      .waitForFunction(
        (n) => globalThis.registro.filter((r) => r[0] === "stato").length === n,
        { timeout: 30000 },
        nomi.length + 1,
      )
      .catch(() => {});
    await attendiStato(scheda, ["finito"], 30000);
    const visto = await scheda.evaluate(() => globalThis.registro);
    const uguale =
      visto.length === voluto.length &&
      voluto.every(
        ([tipo, testo], i) =>
          visto[i][0] === tipo &&
          (testo instanceof RegExp
            ? testo.test(visto[i][1]) && /«Salva con nome».*«Codifica».*«UTF-8»/.test(visto[i][1])
            : visto[i][1] === testo),
      );
    if (!uguale) {
      throw new Error(`${d}: the page tells ${JSON.stringify(visto).slice(0, 600)}`);
    }
    // What each run showed: all of the last; the end of the one before.
    const sezioni = (await tutto(scheda)).split(/── Nuova sessione: richieste dal file «[^»]*» ──\n/);
    if (digitato !== undefined && sezioni[0] !== digitato) {
      throw new Error(`${d}: the typed run shows ${breve(sezioni[0])}, not ${breve(digitato)}`);
    }
    for (let i = 1; i <= Math.min(2, nomi.length); i++) {
      const mostrato = sezioni[sezioni.length - i];
      const uscita = uscite[uscite.length - i];
      if (i === 1 ? mostrato !== uscita : !uscita.endsWith(mostrato)) {
        throw new Error(
          `${d}, ${nomi[nomi.length - i]}: the page shows ${breve(mostrato)} where the program writes ${breve(uscita)}`,
        );
      }
    }
  }
  // The next run, typed, says nothing of the files before it.
  await scheda.keyboard.press("Enter");
  await attendiStato(scheda, ["attesa"]);
  if (await scheda.$eval("#avvertenza", (e) => e.checkVisibility())) {
    throw new Error(
      `${dove}: after files, the next run still shows ${await scheda.$eval("#avvertenza", (e) => e.textContent)}`,
    );
  }
}

// Long work shows the bytes taken against the whole, where a screen reader
// hears it, and «Ferma» ends it as Ctrl-C: what was shown stays, then ^C,
// then the status 130 told. A file of more than 2 GB runs as any other.
// «Ferma» stops the files waiting too, as Ctrl-C stops a shell's loop over
// files: none of them starts, and the status says so.
async function longWork(scheda, url, dove, ambiente) {
  // Enough for the fastest browser to take a second over it.
  const n = 8000000;
  const grande = path.join(ambiente.cartella, "lungo.txt");
  fs.writeFileSync(grande, richieste(n));
  const enorme = path.join(ambiente.cartella, "enorme.txt");
  const fd = fs.openSync(enorme, "w");
  fs.ftruncateSync(fd, 2 ** 31 + 4096);
  fs.closeSync(fd);
  const dopo = ["poi.txt", "infine.txt"];
  for (const n of dopo) {
    fs.writeFileSync(path.join(ambiente.cartella, n), "1\n5\n");
  }
  const casi = [
    // Its output repeats one answer: what a stop shows is within a few
    // more than it holds.
    [
      "a file",
      () => scegli(scheda, ambiente.cartella, ["lungo.txt"]),
      fs.statSync(grande).size,
      (mostrato) => (DECIMALE + inBinario(trenta)).repeat(mostrato.length / 80 + 3),
    ],
    [
      "a paste",
      () => incolla(scheda, richieste(80000)),
      richieste(80000).length,
      () => MENU + richieste(80000) + risposte(80000),
    ],
    ["a file of more than 2 GB", () => scegli(scheda, ambiente.cartella, ["enorme.txt"]), 2 ** 31 + 4096, null],
    [
      "a file with two more waiting",
      () => scegli(scheda, ambiente.cartella, ["lungo.txt", ...dopo]),
      fs.statSync(grande).size,
      (mostrato) => (DECIMALE + inBinario(trenta)).repeat(mostrato.length / 80 + 3),
      " Non sono stati letti nemmeno i 2 file che erano in attesa: «Ferma», come Ctrl+C in un terminale, ferma anche i file in coda.",
    ],
    [
      "a file with one more waiting",
      () => scegli(scheda, ambiente.cartella, ["lungo.txt", dopo[1]]),
      fs.statSync(grande).size,
      (mostrato) => (DECIMALE + inBinario(trenta)).repeat(mostrato.length / 80 + 3),
      " Non è stato letto nemmeno il file che era in attesa («infine.txt»): «Ferma», come Ctrl+C in un terminale, ferma anche i file in coda.",
    ],
  ];
  try {
    for (const [nome, fai, tutti, atteso, saltati] of casi) {
      const d = `${dove}, ${nome}`;
      await scheda.goto(url);
      await attendiStato(scheda, ["attesa"]);
      await scheda.focus("#riga");
      const attesa = scheda.evaluate(
        () =>
          new Promise((fatto) => {
            const occupato = document.getElementById("occupato");
            const barra = document.getElementById("barra");
            const guarda = () => {
              if (occupato.checkVisibility() && barra.value > 0) {
                const visto = {
                  max: barra.max,
                  valore: barra.value,
                  ruolo: barra.closest("[role=status]") !== null,
                  testo: occupato.textContent.replace(/[ \t\n\r]+/g, " "),
                };
                document.getElementById("ferma").click();
                fatto(visto);
              } else {
                setTimeout(guarda, 0);
              }
            };
            guarda();
          }),
      );
      await fai();
      const visto = await Promise.race([attesa, new Promise((fatto) => setTimeout(() => fatto(null), 20000))]);
      if (
        visto === null ||
        visto.max !== tutti ||
        !visto.ruolo ||
        !/ha letto (lo 0|il [1-79]0|l'80|il 100)\u00a0% /.test(visto.testo)
      ) {
        throw new Error(`${d}: the progress shown is ${JSON.stringify(visto)}, of ${tutti} bytes`);
      }
      await attendiStato(scheda, ["finito"], 10000);
      if (saltati !== undefined) {
        // Long enough for a file's run to start and end, had it started.
        await pausa(500);
      }
      const detto = await scheda.$eval("#stato", (e) => e.textContent);
      const altri = await scheda.$$eval("#trascrizione .ripresa", (r) =>
        r.map((e) => e.textContent).filter((t) => /«(poi|infine)\.txt»/.test(t)),
      );
      const mostrato = await corrente(scheda);
      const avviso = await scheda.$eval("#avvertenza", (e) => (e.checkVisibility() ? e.textContent : ""));
      if (
        !detto.startsWith(
          "Il programma è terminato con stato di uscita 130: interrotto con «Ferma», come con Ctrl+C",
        ) ||
        !detto.includes("fermato prima della fine") ||
        (saltati !== undefined && !detto.endsWith(saltati)) ||
        altri.length > 0 ||
        !mostrato.endsWith("^C\n") ||
        (atteso !== null && !atteso(mostrato).includes(mostrato.slice(0, -3))) ||
        /leggere/.test(avviso)
      ) {
        throw new Error(
          `${d}, stopped: the page says ${JSON.stringify(detto)} ${JSON.stringify(avviso)} and shows ${breve(mostrato)}` +
            (altri.length > 0 ? `, then starts ${JSON.stringify(altri)}` : ""),
        );
      }
    }
  } finally {
    for (const f of [grande, enorme, ...dopo.map((n) => path.join(ambiente.cartella, n))]) {
      fs.rmSync(f, { force: true });
    }
  }
}

// The lesser points, each as a person meets them.
async function lesserPoints(scheda, url, dove, ambiente) {
  const guai = [];
  try {
    // At 320 px, the working of a 30-digit word keeps the page as wide as
    // the screen; the buttons are for a thumb; no empty band is left where
    // the progress shows; the line's description is short.
    await scheda.setViewport({ width: 320, height: 640 });
    await scheda.goto(url);
    await attendiStato(scheda, ["attesa"]);
    await scheda.click("#come summary");
    await scheda.focus("#riga");
    await riga(scheda, "2");
    await riga(scheda, trenta);
    await scheda.waitForFunction(() => document.querySelector("#calcoli section table"), { timeout: 3000 });
    const f = await scheda.evaluate(() => ({
      largo: document.documentElement.scrollWidth,
      bassi: [...document.querySelectorAll(".riga button, .comandi button")]
        .filter((b) => b.checkVisibility())
        .map((b) => [b.id, b.getBoundingClientRect().height])
        .filter(([, h]) => h < 44),
      fascia: document.getElementById("occupato").getBoundingClientRect().height,
      descrizione:
        (document.getElementById(document.getElementById("riga").getAttribute("aria-describedby")) || {}).textContent ||
        "",
    }));
    if (f.largo > 320) {
      guai.push(`with the working of a 30-digit word the page is ${f.largo} px wide on a screen of 320`);
    }
    if (f.bassi.length > 0) {
      guai.push(`buttons lower than 44 px: ${JSON.stringify(f.bassi)}`);
    }
    if (f.fascia > 0) {
      guai.push(`the progress, hidden, takes ${f.fascia} px`);
    }
    if (f.descrizione === "" || f.descrizione.length > 100) {
      guai.push(`the line's description is ${JSON.stringify(f.descrizione)}`);
    }
    await scheda.setViewport({ width: 760, height: 640 });
    // A file dragged over the page shows where it goes, and no more once
    // it has left.
    const trascina = (tipo) =>
      scheda.evaluate((t) => {
        const dati = new DataTransfer();
        dati.items.add(new File(["1\n"], "a.txt", { type: "text/plain" }));
        document
          .getElementById("trascrizione")
          .dispatchEvent(new DragEvent(t, { dataTransfer: dati, bubbles: true, cancelable: true }));
        return document.getElementById("bersaglio").checkVisibility();
      }, tipo);
    const [dentro, fuori] = [await trascina("dragenter"), await trascina("dragleave")];
    if (!dentro || fuori) {
      guai.push(
        `a drag over the page shows ${dentro ? "" : "no "}drop target, ${fuori ? "still shown" : "gone"} once it leaves`,
      );
    }
    // A megabyte line with no end, pasted, goes to the program, not into
    // the box; Enter ends it there.
    const lunga = "1".repeat(1 << 20);
    await scheda.goto(url);
    await attendiStato(scheda, ["attesa"]);
    await scheda.focus("#riga");
    await riga(scheda, "2");
    await attendiStato(scheda, ["attesa"]);
    await incolla(scheda, lunga);
    const nelBox = await scheda.$eval("#riga", (e) => e.value.length);
    await scheda.keyboard.press("Enter");
    await attendiStato(scheda, ["attesa"]);
    const visto = await tutto(scheda);
    if (nelBox > 0 || !visto.endsWith(lunga.slice(-1000) + "\n" + LUNGO)) {
      guai.push(`a pasted line of 1 MB leaves ${nelBox} characters in the box and the page shows ${breve(visto)}`);
    }
    // The transcript trimmed, the saved session says so on its first line.
    await incolla(scheda, "0\n0\n");
    await attendiStato(scheda, ["finito"]);
    const mostrato = await tutto(scheda);
    await salva(
      scheda,
      dove,
      ambiente,
      "[Il testo più vecchio della sessione è stato eliminato: la pagina ne conserva gli ultimi 200.000 caratteri circa.]\n" +
        mostrato,
    ).catch((e) => guai.push(e.message.slice(dove.length + 2)));
    // A file of more than 2 GB that the browser cannot read on: what the
    // page says helps, the program's read fails as a disk's would, and the
    // next run says nothing of it.
    const enorme = path.join(ambiente.cartella, "enorme.txt");
    const fd = fs.openSync(enorme, "w");
    fs.ftruncateSync(fd, 2 ** 31 + 4096);
    fs.closeSync(fd);
    try {
      await scheda.goto(url);
      await attendiStato(scheda, ["attesa"]);
      await scheda.evaluate(() => {
        const vero = Blob.prototype.stream;
        Blob.prototype.stream = function () {
          const lettore = vero.call(this).getReader();
          let primo = true;
          return new ReadableStream({
            pull(c) {
              if (primo) {
                primo = false;
                return lettore.read().then((x) => c.enqueue(x.value));
              }
              c.error(
                new DOMException(
                  "The requested file could not be read, typically due to permission problems " +
                    "that have occurred after a reference to a file was acquired.",
                  "NotReadableError",
                ),
              );
              return undefined;
            },
          });
        };
      });
      await scegli(scheda, ambiente.cartella, ["enorme.txt"]);
      await attendiStato(scheda, ["finito"], 10000);
      const [detto, avviso, fine] = await scheda.evaluate(() => [
        document.getElementById("stato").textContent,
        document.getElementById("avvertenza").textContent,
        document.getElementById("trascrizione").textContent.slice(-200),
      ]);
      await scheda.keyboard.press("Enter");
      await attendiStato(scheda, ["attesa"]);
      const resta = await scheda.$eval("#avvertenza", (e) => e.checkVisibility());
      if (
        !detto.includes("stato di uscita 2:") ||
        !/più grande di 2 GB.*travasio < file/.test(avviso) ||
        /Riprova/.test(avviso) ||
        !fine.includes("travasio: errore di lettura") ||
        resta
      ) {
        guai.push(
          `a file of more than 2 GB the browser cannot read on: the page says ${JSON.stringify(detto.slice(0, 80))}, ` +
            `${JSON.stringify(avviso)}, shows ${JSON.stringify(fine.slice(-60))}${resta ? ", and the warning stays after the next run" : ""}`,
        );
      }
    } finally {
      fs.rmSync(enorme, { force: true });
    }
  } finally {
    await scheda.setViewport({ width: 760, height: 640 });
  }
  if (guai.length > 0) {
    throw new Error(`${dove}: ${guai.join("; ")}`);
  }
}

module.exports = {
  answersInSight,
  workingFollows,
  workingNamesWhatWasTyped,
  lineEndAnywhere,
  filesInOrder,
  longWork,
  lesserPoints,
};
