// How the program reads a typed line (web/lettura.js), held against the
// native program itself: each line typed at each prompt, what the page says
// the program read and left, and what the program answered.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import test from "node:test";
import { risposte } from "../../web/programma.js";
import {
  leggi,
  invisibili,
  dettoInvisibili,
  avviso,
  numero,
  parola,
  visibile,
  domandaDi,
  seguente,
} from "../../web/lettura.js";
import { letto } from "../../web/letto.js";

const nativo = process.env.TRAVASIO_NATIVO ?? "build/travasio";
function esegui(ingresso) {
  const r = spawnSync(nativo, [], { input: Buffer.from(ingresso, "utf8"), encoding: "latin1" });
  return { uscita: r.stdout, stato: r.status };
}
// What brings the program to each prompt, and what ends it from any.
const PRIMA = { scelta: "", decimale: "1\n", binario: "2\n" };
const FINE = "0\n0\n";
const DOMANDE = {
  scelta: "Scelta: ",
  decimale: "Numero decimale da convertire: ",
  binario: "Numero binario da convertire: ",
};
const NUL = String.fromCharCode(0);

// Lines at each prompt, with what the page says the program does with them.
const RIGHE = [
  // The six white space characters, and nothing else, are white space.
  ["decimale", "\t5", { esito: "convertito", letto: "5", resto: "" }],
  ["decimale", "\v\f\r 5\t", { esito: "convertito", letto: "5", resto: "\t" }],
  ["decimale", "\u00a05", { esito: "non-numero", letto: "", scartato: "\u00a05" }],
  ["decimale", "\ufeff5", { esito: "non-numero", letto: "", scartato: "\ufeff5" }],
  ["decimale", "\u30005", { esito: "non-numero", letto: "", scartato: "\u30005" }],
  ["decimale", NUL + "5", { esito: "non-numero", letto: "" }],
  ["decimale", "5\u00a0", { esito: "convertito", letto: "5", resto: "\u00a0" }],
  ["decimale", "5" + NUL + "7", { esito: "convertito", letto: "5", resto: NUL + "7" }],
  ["decimale", "1 000", { esito: "convertito", letto: "1", resto: " 000" }],
  ["decimale", "24.931", { esito: "convertito", letto: "24", resto: ".931" }],
  ["decimale", "0x1f", { esito: "convertito", letto: "0", resto: "x1f" }],
  ["decimale", "+007", { esito: "convertito", letto: "+007", valore: 7 }],
  ["decimale", "-0", { esito: "convertito", letto: "-0", valore: 0 }],
  ["decimale", "+ 5", { esito: "non-numero" }],
  ["decimale", "-1 5", { esito: "fuori", letto: "-1", resto: " 5" }],
  ["decimale", "1073741824", { esito: "fuori", valore: 1073741824 }],
  ["decimale", "99999999999999999999", { esito: "fuori", valore: 2147483647 }],
  ["decimale", "-99999999999999999999", { esito: "fuori", valore: -2147483648 }],
  ["decimale", " \t ", { esito: "vuota" }],
  ["binario", "101\u00a0", { esito: "cifre", letto: "101\u00a0" }],
  ["binario", "\u00a0101", { esito: "cifre" }],
  ["binario", "101\ufeff", { esito: "cifre" }],
  ["binario", "101\u3000", { esito: "cifre" }],
  ["binario", "\t101\t", { esito: "convertito", letto: "101", valore: 5 }],
  ["binario", "1" + NUL + "1", { esito: "cifre", letto: "1" + NUL + "1" }],
  ["binario", "1111 1101", { esito: "convertito", letto: "1111", resto: " 1101" }],
  ["binario", "1\v1", { esito: "convertito", letto: "1", resto: "\v1" }],
  ["binario", "1 0 1", { esito: "convertito", letto: "1", resto: " 0 1" }],
  ["binario", "11111101₂", { esito: "cifre" }],
  ["binario", "1".repeat(30), { esito: "convertito" }],
  // The program counts a word's bytes: a no-break space is two.
  ["binario", "1".repeat(29) + "\u00a0", { esito: "lungo" }],
  ["binario", "1".repeat(28) + "\u00a0", { esito: "cifre" }],
  ["binario", "1".repeat(27) + "\ufeff", { esito: "cifre" }],
  ["binario", "1".repeat(28) + "\ufeff", { esito: "lungo" }],
  ["binario", "12 1", { esito: "cifre", letto: "12", resto: " 1" }],
  ["scelta", "1 2", { esito: "scelta", valore: 1, scartato: " 2", prossima: "decimale" }],
  ["scelta", "+2", { valore: 2, prossima: "binario" }],
  ["scelta", "-0", { valore: 0, prossima: null }],
  ["scelta", "\u00a01", { valore: -1, prossima: "scelta" }],
  ["scelta", "4294967297", { valore: 2147483647, prossima: "scelta" }],
];

test("what the program reads of a line at each prompt, as the program reads it", () => {
  for (const [domanda, riga, attesa] of RIGHE) {
    const l = leggi(riga, domanda);
    const caso = `${domanda} ${JSON.stringify(riga)}`;
    for (const [chiave, valore] of Object.entries(attesa)) {
      assert.deepEqual(l[chiave], valore, `${caso}: ${chiave}`);
    }
    const { uscita, stato } = esegui(PRIMA[domanda] + riga + "\n5\n" + FINE);
    // From the prompt on: a decimal prompt asked again is an answer.
    const daQui = uscita.slice(uscita.indexOf(DOMANDE[domanda]));
    const dopoPrima = daQui.slice(DOMANDE[domanda].length);
    const prima = risposte(daQui)[0];
    if (domanda === "scelta") {
      // The prompt that follows the menu's, or the program's end.
      const dove = (d) => (dopoPrima.includes(d) ? dopoPrima.indexOf(d) : Infinity);
      const seguente = Object.keys(DOMANDE).sort((a, b) => dove(DOMANDE[a]) - dove(DOMANDE[b]))[0];
      const errata = dopoPrima.startsWith("Scelta errata.");
      assert.equal(l.prossima === "scelta", errata, `${caso}: «Scelta errata.»`);
      assert.equal(l.prossima === null ? null : seguente, l.prossima === null ? null : l.prossima, caso);
      assert.equal(l.prossima === null, dopoPrima === "" && stato === 0, `${caso}: the end`);
      continue;
    }
    const attesi = {
      convertito:
        domanda === "decimale"
          ? { tipo: "binario", risposta: l.valore?.toString(2) }
          : { tipo: "decimale", risposta: String(l.valore) },
      fuori: { tipo: "domanda" },
      "non-numero": { tipo: "domanda" },
      lungo: { tipo: "lungo" },
      cifre: { tipo: "cifre" },
      // A line of white space alone: the program reads the next.
      vuota: domanda === "decimale" ? { tipo: "binario", risposta: "101" } : { tipo: "cifre" },
    };
    assert.deepEqual(
      { tipo: prima?.tipo, risposta: prima?.risposta },
      { risposta: undefined, ...attesi[l.esito] },
      `${caso}: the program's first answer`,
    );
    // Where the reading stops: what was read and what is left, put on two
    // lines, are answered as the one line is; a line that holds no number
    // is dropped whole, as any other would be.
    const spezzata =
      l.esito === "non-numero" ? "x" : l.esito === "vuota" ? "" : l.letto + "\n" + l.resto.replace(/^\n/, "");
    assert.equal(
      esegui(PRIMA[domanda] + spezzata + "\n5\n" + FINE).uscita,
      uscita,
      `${caso}: read ${JSON.stringify(l.letto)}, left ${JSON.stringify(l.resto)}`,
    );
  }
});

test("a number and a word read from the start of what is left", () => {
  assert.deepEqual(numero("  +12ab"), { letto: true, valore: 12, testo: "+12", resto: "ab" });
  assert.deepEqual(numero("\u00a012"), { letto: false, valore: null, testo: "", resto: "\u00a012" });
  assert.deepEqual(numero("-x"), { letto: false, valore: null, testo: "", resto: "x" });
  assert.deepEqual(parola("\f\u00a0ab\tc"), { parola: "\u00a0ab", byte: 4, resto: "\tc" });
  assert.deepEqual(parola(" \t"), { parola: "", byte: 0, resto: "" });
});

// Invisible and look-alike characters, named with their position; a tab,
// which the program takes as white space, is none of them.
const INVISIBILI = [
  ["\u00a05", [["U+00A0", "uno spazio unificatore", 1]]],
  ["5\ufeff", [["U+FEFF", "un segno di ordine dei byte", 2]]],
  ["1\u30000", [["U+3000", "uno spazio ideografico", 2]]],
  ["1\u200b0", [["U+200B", "uno spazio a larghezza zero", 2]]],
  ["12\u202f345", [["U+202F", "uno spazio unificatore stretto", 3]]],
  [NUL + "1", [["U+0000", "un carattere nullo (NUL)", 1]]],
  ["\t1\v0\f", []],
  ["😀\u00a0", [["U+00A0", "uno spazio unificatore", 2]]],
  ["11111101₂", [["U+2082", "un pedice ₂", 9]]],
  [
    "１０１",
    [
      ["U+FF11", "una cifra a larghezza piena １", 1],
      ["U+FF10", "una cifra a larghezza piena ０", 2],
      ["U+FF11", "una cifra a larghezza piena １", 3],
    ],
  ],
  ["1O1", [["U+004F", "la lettera O", 2]]],
  ["ciao", []],
  ["lol", []],
  [
    "I0l",
    [
      ["U+0049", "la lettera I", 1],
      ["U+006C", "la lettera l", 3],
    ],
  ],
  ["\u22125", [["U+2212", "un segno meno tipografico −", 1]]],
  ["\u0665", [["U+0665", "una cifra di un'altra scrittura, \u0665,", 1]]],
];

test("each invisible or look-alike character is named, with its position", () => {
  for (const [riga, attesi] of INVISIBILI) {
    assert.deepEqual(
      invisibili(riga).map((t) => [t.codice, t.nome, t.posizione]),
      attesi,
      JSON.stringify(riga),
    );
  }
});

test("«Hai scritto» shows each invisible character by its code, and a look-alike as it is", () => {
  assert.equal(visibile("\u00a05\t"), "⟨U+00A0⟩5\t");
  assert.equal(visibile("1\ufeff1\u30000₂"), "1⟨U+FEFF⟩1⟨U+3000⟩0₂");
});

// «Come si fa»'s sentence, each true of what the native program did.
const DETTI = [
  [
    "decimale",
    "\u00a05",
    /^La riga contiene uno spazio unificatore \(U\+00A0\) al carattere 1, che non si vede ma che il programma legge come un carattere: per il programma la riga non comincia con un numero/,
  ],
  ["decimale", "\ufeff5", /U\+FEFF.*non comincia con un numero/],
  ["decimale", "\u30005", /U\+3000.*non comincia con un numero/],
  [
    "decimale",
    "5\u00a0",
    /U\+00A0.*il programma ha letto 5 e ha lasciato il resto della riga alla domanda successiva, «Scelta:»/,
  ],
  ["binario", "101\u00a0", /U\+00A0\) al carattere 4.*fa parte della parola letta, che così non è fatta solo di 0 e 1/],
  ["binario", "101\ufeff", /U\+FEFF.*fa parte della parola letta/],
  ["binario", "101\u3000", /U\+3000.*fa parte della parola letta/],
  ["binario", "1".repeat(29) + "\u00a0", /lunga 31 byte, più di 30/],
  [
    "binario",
    "1O1",
    /la lettera O \(U\+004F\) al carattere 2, che somiglia a 0 ma per il programma è un altro carattere/,
  ],
  [
    "binario",
    "\u00a01\u00a0",
    /^La riga contiene uno spazio unificatore \(U\+00A0\) al carattere 1 e uno spazio unificatore \(U\+00A0\) al carattere 3, che non si vedono ma che il programma legge come caratteri: fa parte della parola letta/,
  ],
  [
    "decimale",
    "\u0665",
    /U\+0665\) al carattere 1, che somiglia a una cifra ma per il programma è un altro carattere: per il programma la riga non comincia con un numero/,
  ],
  ["decimale", "\u00a0x", /non comincia con un numero, e la scarta\.$/],
  ["decimale", "\t5", null],
  ["binario", "\t101", null],
];

test("«Come si fa» says what an invisible character did, true to the program", () => {
  for (const [domanda, riga, atteso] of DETTI) {
    const detto = dettoInvisibili(riga, domanda);
    const caso = `${domanda} ${JSON.stringify(riga)}`;
    if (atteso === null) {
      assert.equal(detto, null, caso);
      continue;
    }
    assert.match(detto ?? "", atteso, caso);
    const prima = risposte(esegui(PRIMA[domanda] + riga + "\n" + FINE).uscita)[0];
    const esito = leggi(riga, domanda).esito;
    assert.equal(
      prima.tipo,
      { "non-numero": "domanda", convertito: domanda === "decimale" ? "binario" : "decimale" }[esito] ?? esito,
      `${caso}: the program's answer`,
    );
  }
});

test("«Come si fa» ends on the program's own «Scelta errata.», with no second full stop", () => {
  assert.match(dettoInvisibili("\u200b5", "scelta") ?? "", /U\+200B.*non comincia con un numero: «Scelta errata\.»$/);
  assert.match(esegui("\u200b5\n0\n").uscita, /^Scelta: Scelta errata\.$/m);
});

// A spaced line at the prompts: the notice, and the program's own answers
// to the line and to the number written as the notice says.
const SPAZIATE = [
  [
    "binario",
    "1111 1101",
    { letto: "1111", resto: "1101", prossima: "scelta", scrivi: "11111101" },
    /«Scelta errata\.»/,
  ],
  [
    "binario",
    "1 0 1",
    { letto: "1", resto: "0 1", prossima: "scelta", scrivi: "101" },
    /la scelta 0, «Esci»: il programma finisce/,
  ],
  ["binario", "10 1", { letto: "10", resto: "1", prossima: "scelta", scrivi: "101" }, /la scelta 1\./],
  [
    "binario",
    "12 1",
    { letto: "12", resto: "1", prossima: "binario", scrivi: null },
    /«Numero binario da convertire:»\.$/,
  ],
  ["decimale", "1 000", { letto: "1", resto: "000", prossima: "scelta", scrivi: "1000" }, /la scelta 0, «Esci»/],
  [
    "decimale",
    "1 0 1",
    { letto: "1", resto: "0 1", prossima: "scelta", scrivi: "101" },
    /scrivilo senza spazi: 101\.$/,
  ],
  ["decimale", "24.931", { letto: "24", resto: ".931", prossima: "scelta", scrivi: "24931" }, /senza punti: 24931\./],
  [
    "decimale",
    "-1 5",
    { letto: "-1", resto: "5", prossima: "decimale", scrivi: null },
    /«Numero decimale da convertire:»\.$/,
  ],
  ["decimale", "5\u00a0", { letto: "5", resto: "\u00a0", prossima: "scelta", scrivi: null }, /una scelta che non c'è/],
  [
    "decimale",
    "5 1 7",
    { letto: "5", resto: "1 7", prossima: "scelta", scrivi: "517" },
    /la scelta 1, e scarta il resto, «7»\./,
  ],
  [
    "binario",
    "1111 1101 11",
    { letto: "1111", resto: "1101 11", prossima: "scelta", scrivi: "1111110111" },
    /«Scelta errata\.», e scarta il resto, «11»\./,
  ],
];

test("a line that holds more than the program reads at the prompt is told", () => {
  for (const [domanda, riga, attesi, testo] of SPAZIATE) {
    const a = avviso(riga, domanda);
    const caso = `${domanda} ${JSON.stringify(riga)}`;
    assert.deepEqual({ letto: a.letto, resto: a.resto, prossima: a.prossima, scrivi: a.scrivi }, attesi, caso);
    assert.match(a.testo, testo, caso);
    // What the notice says the next prompt does, the program does.
    const { uscita, stato } = esegui(PRIMA[domanda] + riga + "\n" + FINE);
    if (/il programma finisce/.test(a.testo)) {
      assert.ok(uscita.endsWith("Scelta: ") && stato === 0, `${caso}: the end`);
    }
    assert.equal(/Scelta errata/.test(a.testo), uscita.includes("Scelta errata."), `${caso}: «Scelta errata.»`);
    // What the menu drops is never read: the line without it is answered
    // the same.
    const perso = /scarta il resto, «(.*)»\.$/.exec(a.testo)?.[1];
    if (perso !== undefined) {
      const senza = riga.slice(0, riga.lastIndexOf(perso));
      assert.equal(esegui(PRIMA[domanda] + senza + "\n" + FINE).uscita, uscita, `${caso}: what is dropped`);
    }
    if (a.scrivi !== null) {
      const unita = risposte(esegui(PRIMA[domanda] + a.scrivi + "\n" + FINE).uscita);
      const valore = domanda === "binario" ? String(parseInt(a.scrivi, 2)) : Number(a.scrivi).toString(2);
      assert.deepEqual(
        unita.map((r) => r.risposta),
        [valore],
        `${caso}: written as ${a.scrivi}`,
      );
    }
  }
  for (const [domanda, riga] of [
    ["decimale", "1000"],
    ["binario", "\t101 "],
    ["decimale", "\u00a05"],
    ["scelta", "1 2"],
  ]) {
    assert.equal(avviso(riga, domanda), null, `${domanda} ${JSON.stringify(riga)}`);
  }
});

// The terminal's record of the typed line read before a write (web/letto.js):
// the word «Come si fa» is told, as the program reads it, and the notice
// given for the prompt that the output before it ended with; the line in
// pieces as the program's reads take it, a character split between two.
const LETTI = [
  ["Numero decimale da convertire: ", "\u00a05", "\u00a05", null],
  ["Numero decimale da convertire: ", "\ufeff5", "\ufeff5", null],
  ["Numero binario da convertire: ", "\t101\t", "101", null],
  ["Numero binario da convertire: ", "101\u3000", "101\u3000", null],
  ["Numero binario da convertire: ", "1111 1101", null, "1111"],
  ["Numero decimale da convertire: ", "1 000", null, "1"],
  ["Numero decimale da convertire: ", "5\u00a0", "5\u00a0", "5"],
  ["Scelta: ", "1 2", null, null],
  ["Scelta errata.\n** Programma", "1 2", null, null],
];

test("the typed line read before a write, as the program reads it, and its notice", () => {
  const codifica = new TextEncoder();
  for (const [prima, riga, parolaAttesa, lettoAtteso] of LETTI) {
    for (const taglio of [0, 1, 2, 3]) {
      const detti = [];
      const r = letto({ avvisa: (a) => detti.push(a) });
      r.scritto("** Programma di conversione di base **\n" + prima);
      const byte = codifica.encode(riga + "\n");
      const caso = `${JSON.stringify(prima)} ${JSON.stringify(riga)}, cut at ${taglio}`;
      if (taglio > 0) {
        r.preso(byte.subarray(0, taglio));
      }
      r.preso(byte.subarray(taglio));
      assert.equal(r.scritto("\n** Il numero"), parolaAttesa, caso);
      assert.equal(detti.at(-1)?.letto ?? null, lettoAtteso, caso);
      // Nothing read since: no word; a new line read takes the notice away.
      assert.equal(r.scritto("…"), null, caso);
      r.preso(codifica.encode("0\n"));
      assert.equal(detti.at(-1), null, caso);
    }
  }
  assert.deepEqual(
    ["Scelta: ", "Numero binario da convertire: ", "Numero decimale da convertire: ", "Scelta errata.\n", ""].map(
      domandaDi,
    ),
    ["scelta", "binario", "decimale", null, null],
  );
});

// Lines pasted at once, each read at the prompt that the one before left the
// program at: the prompt after the last is where the native program waits,
// or its end; the notice is of the last line that held more, quoted.
const INCOLLATE = [
  ["scelta", ["2", "1111 1101", "1", "5"], "scelta", "1111 1101"],
  ["scelta", ["1", "1 000"], null, "1 000"],
  ["scelta", ["1", "-1 5 7", "1"], "decimale", "-1 5 7"],
  ["scelta", ["2", "12 1", "", "101"], "scelta", "12 1"],
  ["scelta", ["1", "\u00a05", "5 1", "7"], "scelta", "5 1"],
  ["decimale", ["5", "2", "1 0 1"], null, "1 0 1"],
  ["binario", ["  ", "\t", "101", "3 x"], "scelta", null],
  ["scelta", ["1 2", "7"], "scelta", null],
];

test("lines pasted at once are followed prompt by prompt, as the program reads them", () => {
  const codifica = new TextEncoder();
  const testi = {
    scelta: "Scelta: ",
    decimale: "Numero decimale da convertire: ",
    binario: "Numero binario da convertire: ",
  };
  for (const [prima, righe, ultima, citata] of INCOLLATE) {
    const caso = `${prima} ${JSON.stringify(righe)}`;
    let d = prima;
    for (const r of righe) {
      d = seguente(r, d);
    }
    assert.equal(d, ultima, caso);
    const { uscita, stato } = esegui(PRIMA[prima] + righe.map((r) => r + "\n").join(""));
    if (ultima === null) {
      assert.ok(stato === 0 && uscita.endsWith("Scelta: "), `${caso}: the end`);
    } else {
      assert.ok(uscita.endsWith(testi[ultima] + "\n"), `${caso}: waits at ${ultima}`);
    }
    const detti = [];
    const l = letto({ avvisa: (a) => detti.push(a) });
    l.scritto("** Programma di conversione di base **\n" + DOMANDE[prima]);
    for (const r of righe) {
      l.preso(codifica.encode(r + "\n"));
    }
    assert.equal(l.scritto("…"), null, `${caso}: no one word`);
    const detto = detti.at(-1);
    if (citata === null) {
      assert.equal(detto, null, caso);
    } else {
      assert.match(detto?.testo ?? "", new RegExp(`della riga «${citata}» ha letto`), caso);
    }
  }
});

test("a long line costs nothing to follow, and gets no notice", () => {
  const detti = [];
  const l = letto({ avvisa: (a) => detti.push(a) });
  l.scritto(DOMANDE.binario);
  const lunga = new TextEncoder().encode("1 " + "1".repeat(1 << 20) + "\n");
  for (let i = 0; i < lunga.length; i += 65536) {
    l.preso(lunga.subarray(i, i + 65536));
  }
  assert.equal(l.scritto("\n** Il numero"), null);
  assert.deepEqual(detti, [null]);
  assert.deepEqual(numero("7".repeat(1 << 20)), {
    letto: true,
    valore: 2147483647,
    testo: "7".repeat(1 << 20),
    resto: "",
  });
});
