// What the two builders of pages share: a mark of the template filled in,
// and the hashes that a content security policy names a page's own scripts
// and styles by.
"use strict";
const crypto = require("node:crypto");

// Each mark must be found where `chi` has it, or the page is wrong.
function metti(testo, segno, valore, chi) {
  if (!testo.includes(segno)) {
    console.error(`${chi} has no ${segno}`);
    process.exit(1);
  }
  return testo.split(segno).join(valore);
}

// The policy's name for a script's or a style's text.
const impronta = (testo) => "'sha256-" + crypto.createHash("sha256").update(testo, "utf8").digest("base64") + "'";

// The hashes of each element that `re` finds in the page, its text the first group.
const impronte = (pagina, re) => [...pagina.matchAll(re)].map((m) => impronta(m[1]));

module.exports = { metti, impronta, impronte };
