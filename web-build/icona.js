// The icon of the web folder: "10" in white on the page's blue, drawn from a
// few rectangles on a grid of 16 by 16, as SVG and as PNG of any size that
// is a multiple of 32, where every edge falls on a pixel's edge; and as a
// maskable PNG, which a launcher crops to its own shape (a circle, a
// rounded square) leaving whole only the circle of 80 % of its side: the
// same grid in the middle of one of 20 by 20, of any size that is a
// multiple of 40. The same size gives the same bytes.
"use strict";
const zlib = require("node:zlib");

const LATO = 16;
const FONDO = [0x0a, 0x4f, 0xb8];
const CIFRE = [0xff, 0xff, 0xff];
// x, y, width, height, in grid units; the digits keep to the middle, their
// corners 6.4 units from its centre.
const RETTANGOLI = [
  // 1: the flag, the stem, the foot
  [3, 4, 2, 1.5],
  [4.5, 4, 1.5, 8],
  [3, 10.5, 4.5, 1.5],
  // 0: four sides
  [8.5, 4, 1.5, 8],
  [11.5, 4, 1.5, 8],
  [8.5, 4, 4.5, 1.5],
  [8.5, 10.5, 4.5, 1.5],
];

const esadecimale = (colore) => "#" + colore.map((c) => c.toString(16).padStart(2, "0")).join("");

function svg() {
  const tratti = RETTANGOLI.map(([x, y, l, a]) => `M${x} ${y}h${l}v${a}h-${l}z`).join("");
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${LATO} ${LATO}">` +
    `<rect width="${LATO}" height="${LATO}" fill="${esadecimale(FONDO)}"/>` +
    `<path fill="${esadecimale(CIFRE)}" d="${tratti}"/></svg>\n`
  );
}

const TABELLA_CRC = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) {
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});

function crc(byte) {
  let c = 0xffffffff;
  for (const b of byte) {
    c = TABELLA_CRC[(c ^ b) & 0xff] ^ (c >>> 8);
  }
  return (c ^ 0xffffffff) >>> 0;
}

function pezzo(tipo, dati) {
  const testa = Buffer.alloc(8);
  testa.writeUInt32BE(dati.length, 0);
  testa.write(tipo, 4, "latin1");
  const coda = Buffer.alloc(4);
  coda.writeUInt32BE(crc(Buffer.concat([testa.subarray(4), dati])), 0);
  return Buffer.concat([testa, dati, coda]);
}

// The grid's margin in a maskable icon: the digits' corners then lie 6.4
// units from the centre of a side of 20, within the circle of radius 8 that
// a mask leaves whole.
const MARGINE = 2;

// An 8-bit RGB PNG of `lato` by `lato` pixels, each row unfiltered; with
// `ritaglio`, the maskable one.
function png(lato, { ritaglio = false } = {}) {
  const margine = ritaglio ? MARGINE : 0;
  const griglia = LATO + 2 * margine;
  if (lato % (2 * griglia) !== 0) {
    throw new Error(`icona.js: ${lato} px is not a multiple of ${2 * griglia}`);
  }
  const scala = lato / griglia;
  const riga = 1 + 3 * lato;
  const pixel = Buffer.alloc(riga * lato);
  for (let y = 0; y < lato; y++) {
    pixel[y * riga] = 0;
    for (let x = 0; x < lato; x++) {
      const u = (x + 0.5) / scala - margine;
      const v = (y + 0.5) / scala - margine;
      const dentro = RETTANGOLI.some(([rx, ry, l, a]) => u >= rx && u < rx + l && v >= ry && v < ry + a);
      Buffer.from(dentro ? CIFRE : FONDO).copy(pixel, y * riga + 1 + 3 * x);
    }
  }
  const testa = Buffer.alloc(13);
  testa.writeUInt32BE(lato, 0);
  testa.writeUInt32BE(lato, 4);
  testa[8] = 8; // bits a channel
  testa[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pezzo("IHDR", testa),
    pezzo("IDAT", zlib.deflateSync(pixel, { level: 9 })),
    pezzo("IEND", Buffer.alloc(0)),
  ]);
}

module.exports = { svg, png, FONDO: esadecimale(FONDO) };
