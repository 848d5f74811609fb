// The practice's levels (web/livelli.js): each draws across its whole
// range both ways, from 2 to its top, and nothing past it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { LIVELLI, estrai } from "../../web/livelli.js";

// A fixed sequence, so that a failure comes back the same.
function semina(seme) {
  return () => {
    seme = (seme * 1103515245 + 12345) % 2147483648;
    return seme / 2147483648;
  };
}

test("each level draws across its whole range, both ways", () => {
  assert.deepEqual(
    LIVELLI.map((l) => l.massimo),
    [15, 255, 1023, 65535, 1073741823],
  );
  const caso = semina(55);
  for (const livello of LIVELLI) {
    for (const verso of ["decimale-binario", "binario-decimale"]) {
      const valori = Array.from({ length: 4000 }, () => {
        const e = estrai(livello, verso, caso);
        assert.equal(e.verso, verso);
        assert.match(e.domanda, verso === "decimale-binario" ? /^[1-9]\d*$/ : /^1[01]*$/);
        return verso === "decimale-binario" ? Number(e.domanda) : parseInt(e.domanda, 2);
      });
      const riga = `${livello.nome}, ${verso}`;
      assert.ok(Math.min(...valori) >= 2 && Math.max(...valori) <= livello.massimo, riga);
      // Every value of the smallest level; the others reach their top
      // sixteenth and their bottom one.
      const alto = valori.filter((v) => v > livello.massimo - livello.massimo / 16).length;
      const basso = valori.filter((v) => v <= 2 + livello.massimo / 16).length;
      assert.ok(alto > 100 && basso > 100, `${riga}: ${alto} at the top, ${basso} at the bottom`);
      if (livello.massimo === 15) {
        assert.equal(new Set(valori).size, 14, riga);
      }
    }
  }
  const versi = new Set(Array.from({ length: 100 }, () => estrai(LIVELLI[0], "entrambi", caso).verso));
  assert.equal(versi.size, 2);
});
