// The program's answers as the page reads them (web/programma.js), from the
// native program's own output.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import test from "node:test";
import { risposte, MASSIMO, CIFRE } from "../../web/programma.js";

const nativo = process.env.TRAVASIO_NATIVO ?? "build/travasio";
const uscita = (ingresso) => spawnSync(nativo, [], { input: ingresso, encoding: "latin1" }).stdout;

test("each answer of the program is read once, in order, with its kind", () => {
  const casi = [
    ["1\n10\n0\n", [{ tipo: "binario", risposta: "1010" }]],
    ["2\n101\n0\n", [{ tipo: "decimale", risposta: "5" }]],
    [`1\n${MASSIMO}\n0\n`, [{ tipo: "binario", risposta: "1".repeat(CIFRE) }]],
    ["2\n" + "1".repeat(CIFRE + 1) + "\n1\n0\n", [{ tipo: "lungo" }, { tipo: "decimale", risposta: "1" }]],
    ["2\n12\n10\n0\n", [{ tipo: "cifre" }, { tipo: "decimale", risposta: "2" }]],
    ["1\n-1\n5\n0\n", [{ tipo: "domanda" }, { tipo: "binario", risposta: "101" }]],
    [`1\n${MASSIMO + 1} 0\n0\n`, [{ tipo: "domanda" }, { tipo: "binario", risposta: "0" }]],
    [
      "1\n2\n2\n11\n0\n",
      [
        { tipo: "binario", risposta: "10" },
        { tipo: "decimale", risposta: "3" },
      ],
    ],
    ["3\n0\n", []],
  ];
  for (const [ingresso, attese] of casi) {
    const lette = risposte(uscita(ingresso)).map(({ tipo, risposta }) =>
      risposta === undefined ? { tipo } : { tipo, risposta },
    );
    assert.deepEqual(lette, attese, `input=${JSON.stringify(ingresso)}`);
  }
});
