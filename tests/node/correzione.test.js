// The practice's marking (web/correzione.js) against the native program's
// answers: over every exercise up to 255 both ways, the reversed answer,
// the answer without its leading 1, twice, half and one weight off are
// named so, with the place marked by its power of two; then a table of
// single answers for the rest, and how typed answers are read.
//
//   node --test tests/node/   (TRAVASIO_NATIVO names the program; build/travasio by default)
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { classifica, dividendo, leggiBinaria, leggiDecimale, spiega } from "../../web/correzione.js";
import { italiano } from "../../web/notazione.js";

const PROGRAMMA = process.env.TRAVASIO_NATIVO ?? fileURLToPath(new URL("../../build/travasio", import.meta.url));
const DB = "decimale-binario";
const BD = "binario-decimale";

// The program's answers to [verso, domanda] requests, in their order.
function nativo(richieste) {
  const ingresso = richieste.map(([v, d]) => `${v === DB ? 1 : 2}\n${d}\n`).join("") + "0\n";
  const uscita = spawnSync(PROGRAMMA, [], { input: ingresso, encoding: "latin1", maxBuffer: 1 << 26 }).stdout;
  const risposte = [...uscita.matchAll(/^\*\* Il numero (?:binario|decimale) e': (\d+) \*\*$/gm)].map((m) => m[1]);
  assert.equal(risposte.length, richieste.length);
  return risposte;
}

const senza = !existsSync(PROGRAMMA) && `the program ${PROGRAMMA} is not built`;
const numeri = Array.from({ length: 254 }, (_, i) => String(i + 2));

// The mark: the student's digit of that weight (or its absence) differs
// from the program's, every digit to its right agrees, and the division
// marked has that digit for its remainder.
function segnoGiusto(esito, cifre, giusta, domanda) {
  const cifra = (s, p) => s[s.length - 1 - p] ?? (p < giusta.length ? "" : "0");
  for (let p = 0; p < esito.peso; p++) {
    assert.equal(cifra(cifre, p), cifra(giusta, p), `a digit right of the mark, weight ${p}, differs`);
  }
  assert.notEqual(cifra(cifre, esito.peso), cifra(giusta, esito.peso));
  assert.equal(esito.manca, esito.peso >= cifre.length);
  if (!esito.troppo) {
    assert.equal(String(dividendo(domanda, esito.peso) % 2), cifra(giusta, esito.peso));
  }
}

test("decimal to binary: every exercise up to 255 reversed, and without its leading 1", { skip: senza }, () => {
  const chiave = nativo(numeri.map((n) => [DB, n]));
  numeri.forEach((domanda, i) => {
    const giusta = chiave[i];
    const rovescia = [...giusta].reverse().join("");
    const casi = [
      [rovescia, rovescia === giusta ? null : "invertita"],
      [rovescia.replace(/^0+/, ""), rovescia === giusta ? null : "invertita"],
      [giusta.slice(1), "prima-mancante"],
    ];
    for (const [cifre, voluto] of casi) {
      const esito = classifica({ verso: DB, domanda, risposta: giusta, cifre });
      assert.equal(esito.errore, voluto, `${domanda} = ${giusta}₂ answered ${cifre}`);
      if (voluto !== null) {
        segnoGiusto(esito, cifre, giusta, domanda);
      }
      if (voluto === "prima-mancante") {
        assert.equal(esito.peso, giusta.length - 1, `${domanda} answered ${cifre}: the last division marked`);
      }
    }
  });
});

test(
  "binary to decimal: every word up to 255 doubled, halved, a weight left out or a 0 counted, typed back",
  { skip: senza },
  () => {
    const parole = numeri.map((n) => Number(n).toString(2));
    const chiave = nativo(parole.map((p) => [BD, p]));
    parole.forEach((domanda, i) => {
      const g = Number(chiave[i]);
      const casi = [
        [2 * g, "doppio", 0],
        [domanda, "altra-base", null],
      ];
      if (g % 2 === 0) {
        casi.push([g / 2, "meta", 0]);
      }
      [...domanda].reverse().forEach((c, k) => {
        const altro = c === "1" ? g - 2 ** k : g + 2 ** k;
        if (altro !== g / 2) {
          casi.push([altro, "peso", k, c === "1" ? "fuori" : "zero"]);
        }
      });
      for (const [scritto, voluto, peso, come] of casi) {
        const esito = classifica({ verso: BD, domanda, risposta: chiave[i], cifre: String(scritto) });
        assert.deepEqual(
          [esito.errore, esito.peso, esito.come],
          [voluto, peso, come],
          `${domanda}₂ = ${g} answered ${scritto}`,
        );
      }
    });
  },
);

// Single answers, each the program's key: what is named, the weight
// marked, and words the student must read.
const CASI = [
  [DB, "40", "000101", "invertita", 0, ["dal basso verso l'alto", "40 : 2"]],
  [DB, "98", "100010", "prima-mancante", 6, ["finché il quoziente non diventa 0", "1 : 2"]],
  [DB, "37", "100111", "cifra", 1, ["La cifra segnata è sbagliata", "18 : 2"]],
  [DB, "37", "110111", "cifra", 1, ["Le cifre sbagliate sono 2", "18 : 2"]],
  [DB, "37", "10101", "lunghezza", 4, ["manca una cifra", "2 : 2"]],
  [DB, "37", "1001010", "lunghezza", 0, ["c'è una cifra di troppo", "37 : 2"]],
  [DB, "5", "0101", null, undefined, []],
  [DB, "1073741823", "1", "lunghezza", 1, ["mancano 29 cifre", "536.870.911 : 2"]],
  [
    DB,
    "4",
    "1000",
    "lunghezza",
    2,
    ["c'è una cifra di troppo", "La cifra segnata è la prima sbagliata, contando da destra.", "1 : 2"],
  ],
  [DB, "37", "1100101", "lunghezza", 6, ["c'è una cifra di troppo", "La cifra segnata è di troppo"]],
  [BD, "11011", "54", "doppio", 0, ["il doppio", "posizione 0"]],
  [BD, "11011", "11", "peso", 4, ["lasciato fuori il peso 2⁴ = 16"]],
  [BD, "11011", "31", "peso", 2, ["ma la sua cifra è 0"]],
  [BD, "11011", "35", "peso", 3, ["due volte il peso 2³ = 8"]],
  [BD, "11011", "126", "altro", null, ["Somma i pesi"]],
  [BD, "11011", "011011", "altra-base", null, ["in base due"]],
  [BD, "1" + "0".repeat(29), "268435456", "meta", 0, ["la metà"]],
  [BD, "10010", "10", "peso", 3, ["2³ = 8"]],
  [BD, "10010", "014", "peso", 2, ["rifai la somma"]],
];

test("single answers: the mistake, the weight marked and what is said", { skip: senza }, () => {
  const chiave = nativo(CASI.map(([v, d]) => [v, d]));
  CASI.forEach(([verso, domanda, cifre, voluto, peso, parole], i) => {
    const esito = classifica({ verso, domanda, risposta: chiave[i], cifre });
    const riga = `${domanda} answered ${cifre}`;
    assert.deepEqual([esito.errore, esito.peso], [voluto, peso], riga);
    const detto = voluto === null ? "" : spiega(verso, esito, domanda);
    for (const p of parole) {
      assert.ok(detto.includes(p), `${riga}: «${detto}» lacks «${p}»`);
    }
  });
});

test("typed answers as read: spaced binary told, decimal thousands as an Italian writes them", () => {
  const casi = [
    [leggiBinaria, "101", { cifre: "101", spaziata: false }],
    [leggiBinaria, " 1111 1101 ", { cifre: "11111101", spaziata: true }],
    [leggiBinaria, "1 0 1", { cifre: "101", spaziata: true }],
    [leggiBinaria, "102", { errore: "cifre" }],
    [leggiBinaria, "1111_1101", { errore: "cifre" }],
    [leggiBinaria, "  ", { errore: "vuota" }],
    [leggiDecimale, "24931", { cifre: "24931" }],
    [leggiDecimale, "24.931", { cifre: "24931" }],
    [leggiDecimale, "24 931", { cifre: "24931" }],
    [leggiDecimale, "24\u00a0931", { cifre: "24931" }],
    [leggiDecimale, "1.073.741.823", { cifre: "1073741823" }],
    [leggiDecimale, "2.4931", { errore: "gruppi" }],
    [leggiDecimale, "24 93 1", { errore: "gruppi" }],
    [leggiDecimale, "24.931 000", { errore: "gruppi" }],
    [leggiDecimale, "24,5", { errore: "virgola" }],
    [leggiDecimale, "1a", { errore: "cifre" }],
  ];
  for (const [leggi, testo, voluto] of casi) {
    assert.deepEqual(leggi(testo), voluto, `${leggi.name}(${JSON.stringify(testo)})`);
  }
  assert.deepEqual([0, 999, 1000, 65535, 1073741823].map(italiano), ["0", "999", "1.000", "65.535", "1.073.741.823"]);
});
