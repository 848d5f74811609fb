// What the files' part shows (web/file.js): a file's name with its control
// characters escaped, and the progress's percentage as Italian says it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { percentuale, nomeVisibile } from "../../web/file.js";

test("a file's name is shown with its control characters escaped", () => {
  const casi = [
    ["richieste.txt", "richieste.txt"],
    ["perché è così.txt", "perché è così.txt"],
    ["riga\nnuova.txt", "riga\\nnuova.txt"],
    ["a\r\nb\tc", "a\\r\\nb\\tc"],
    ["foto\u202Etxt.exe", "foto\\u202Etxt.exe"],
    ["\u2066x\u2069\u200Fy\u061C", "\\u2066x\\u2069\\u200Fy\\u061C"],
    ["\u0000\u0007\u001B\u007F\u0085", "\\u0000\\u0007\\u001B\\u007F\\u0085"],
    ["\uFEFFa\u200Bb\u2028c\u2029", "\\uFEFFa\\u200Bb\\u2028c\\u2029"],
    // Joiners are part of words and emoji, and stay.
    ["👩\u200D💻 می\u200Cخواهم.txt", "👩\u200D💻 می\u200Cخواهم.txt"],
  ];
  for (const [nome, mostrato] of casi) {
    assert.equal(nomeVisibile(nome), mostrato, JSON.stringify(nome));
  }
});

test("a percentage has its article and a space that does not break", () => {
  const casi = [
    [0, "lo 0\u00a0%"],
    [1, "l'1\u00a0%"],
    [8, "l'8\u00a0%"],
    [10, "il 10\u00a0%"],
    [11, "l'11\u00a0%"],
    [50, "il 50\u00a0%"],
    [80, "l'80\u00a0%"],
    [88, "l'88\u00a0%"],
    [90, "il 90\u00a0%"],
    [100, "il 100\u00a0%"],
  ];
  for (const [n, detto] of casi) {
    assert.equal(percentuale(n), detto, String(n));
  }
});
