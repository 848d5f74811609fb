// The program's module, compiled once from the page's own copy of it, for
// the terminal, the practice and the worksheet alike; and the module run on
// a whole input, as `travasio < file` runs, which gives the practice and the
// worksheet their key: the program's own answers, never a second converter.
import { esegui } from "./wasi.js";
import { ESCI, SCELTA, risposte } from "./programma.js";

let compilato = null;

// The compiled module, a Promise; compiled at the first call.
export function modulo() {
  if (compilato === null) {
    const testo = document.getElementById("modulo").textContent.trim();
    compilato = WebAssembly.compile(Uint8Array.from(atob(testo), (c) => c.charCodeAt(0)));
  }
  return compilato;
}

// The module run on a whole input, to its end: its output and exit status.
async function eseguiTutto(compilato, ingresso) {
  const byte = new TextEncoder().encode(ingresso);
  const decodifica = new TextDecoder();
  let letti = 0;
  let uscita = "";
  const stato = await esegui(compilato, {
    leggi(quanti) {
      const pezzo = byte.subarray(letti, letti + quanti);
      letti += pezzo.length;
      return pezzo;
    },
    scrivi(pezzo) {
      uscita += decodifica.decode(pezzo, { stream: true });
    },
    pronto: () => true,
  });
  return { uscita: uscita + decodifica.decode(), stato };
}

// The program's answers to the exercises ({ verso, domanda }), in their
// order, from one run.
export async function chiave(compilato, esercizi) {
  const ingresso = esercizi.map((e) => `${SCELTA[e.verso]}\n${e.domanda}\n`).join("") + `${ESCI}\n`;
  const { uscita, stato } = await eseguiTutto(compilato, ingresso);
  const date = risposte(uscita)
    .filter((r) => r.risposta !== undefined)
    .map((r) => r.risposta);
  if (stato !== 0 || date.length !== esercizi.length) {
    throw new Error(`il programma ha dato ${date.length} risposte a ${esercizi.length} esercizi (stato ${stato})`);
  }
  return date;
}
