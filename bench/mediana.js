// The median of the benchmarks' figures: the middle one, or the mean of the
// two in the middle.
"use strict";

function Mediana(valori) {
  const ordinati = [...valori].sort((a, b) => a - b);
  const meta = ordinati.length >> 1;
  return ordinati.length % 2 ? ordinati[meta] : (ordinati[meta - 1] + ordinati[meta]) / 2;
}

module.exports = { Mediana };
