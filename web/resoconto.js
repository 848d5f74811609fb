// The practice's record, kept in the browser across visits and handed in:
// each exercise as asked, the answers given, right or wrong or skipped, the
// hints used; the score, the skipped counted; the report's text and its
// file's name. It computes only; web/pratica.js keeps it and shows it.
//
//   nuovo()                     an empty record
//   leggi(testo)                a record from what was stored (JSON), or an
//                               empty one
//   inCorso(registro)           the exercise begun and not left, or null: a
//                               visit that ends in the middle takes it up again
//   inizia(registro, esercizio) a new exercise { verso, domanda, livello }
//   rispondi(registro, testo, giusta)  an answer to the current one
//   aiuto(registro) / soluzione(registro)  a hint given, the working shown
//   punteggio(registro)         { giuste, su, saltati, fila, testo }
//   resoconto(registro, ora)    the report's text
//   nomeFile(ora)               travasio-esercizi-AAAA-MM-GG-hhmm.txt

import { momentoDetto, timbro } from "./calendario.js";
import { NOME_BASE, italiano, pedice } from "./notazione.js";
import { BASE } from "./programma.js";

const TENUTI = 500;

export const nuovo = () => ({ esercizi: [], fila: 0 });

export function leggi(testo) {
  try {
    const r = JSON.parse(testo);
    if (!r || !Array.isArray(r.esercizi) || !Number.isInteger(r.fila)) {
      return nuovo();
    }
    const esercizi = r.esercizi.filter(
      (e) => e && BASE[e.verso] && typeof e.domanda === "string" && Array.isArray(e.risposte),
    );
    // Only the last can be in the middle.
    for (const e of esercizi.slice(0, -1)) {
      if (e.stato === "in corso") {
        e.stato = esito(e) ?? "saltato";
      }
    }
    return { esercizi, fila: r.fila };
  } catch {
    return nuovo();
  }
}

export const inCorso = (r) => {
  const e = r.esercizi[r.esercizi.length - 1];
  return e && e.stato === "in corso" ? e : null;
};

// The current one left, as a new one begins: skipped if unanswered.
function chiudi(r) {
  const e = inCorso(r);
  if (e !== null) {
    e.stato = esito(e) ?? "saltato";
    if (e.stato !== "giusta" && e.stato !== "sbagliata") {
      r.fila = 0;
    }
  }
}

export function inizia(r, { verso, domanda, livello }) {
  chiudi(r);
  r.esercizi.push({ verso, domanda, livello, risposte: [], aiuti: 0, soluzione: false, stato: "in corso" });
  r.esercizi.splice(0, Math.max(0, r.esercizi.length - TENUTI));
}

// The first answer counts in the score, and in the run of right ones.
export function rispondi(r, testo, giusta) {
  const e = inCorso(r);
  if (e === null) {
    return;
  }
  if (e.risposte.length === 0 && !e.soluzione) {
    r.fila = giusta ? r.fila + 1 : 0;
  }
  e.primaVista ||= e.risposte.length === 0 && e.soluzione;
  e.risposte.push({ testo, giusta });
}

export function aiuto(r) {
  const e = inCorso(r);
  if (e !== null) {
    e.aiuti++;
  }
}

export function soluzione(r) {
  const e = inCorso(r);
  if (e !== null) {
    e.soluzione = true;
  }
}

// An exercise counts once it is answered or left; its first answer
// decides, unless the working was shown before it.
function esito(e) {
  if (e.stato !== "in corso") {
    return e.stato;
  }
  if (e.risposte.length > 0 && !e.primaVista) {
    return e.risposte[0].giusta ? "giusta" : "sbagliata";
  }
  return e.soluzione ? "vista" : null;
}

export function punteggio(r) {
  const esiti = r.esercizi.map(esito).filter((x) => x !== null);
  const giuste = esiti.filter((x) => x === "giusta").length;
  const saltati = esiti.filter((x) => x === "saltato").length;
  const su = esiti.length;
  return { giuste, su, saltati, fila: r.fila, testo: `Giuste: ${giuste} su ${su}, saltati: ${saltati}` };
}

export const nomeFile = (ora) => `travasio-esercizi-${timbro(ora)}.txt`;

function domandaScritta({ verso, domanda }) {
  const [da, a] = BASE[verso];
  return `Converti ${da === 10 ? italiano(domanda) : domanda}${pedice(da)} in base ${NOME_BASE[a]}`;
}

const DETTO = {
  giusta: "prima risposta giusta",
  sbagliata: "prima risposta sbagliata",
  saltato: "saltato",
  vista: "soluzione vista senza risposta",
};

export function resoconto(r, ora) {
  const righe = [`Esercizi di travasio del ${momentoDetto(ora)}`, ""];
  r.esercizi.forEach((e, i) => {
    const fatto = esito(e);
    righe.push(
      `${i + 1}. ${domandaScritta(e)}${e.livello ? ` (livello ${e.livello})` : ""}: ${fatto === null ? "in corso" : DETTO[fatto]}`,
    );
    if (e.risposte.length > 0) {
      const date = e.risposte.map((x) => `${x.testo} (${x.giusta ? "giusta" : "sbagliata"})`).join(", ");
      righe.push(`   ${e.risposte.length === 1 ? "Risposta data" : "Risposte date"}: ${date}`);
    }
    const aiuti = [];
    if (e.aiuti > 0) {
      aiuti.push(e.aiuti === 1 ? "un suggerimento" : `${e.aiuti} suggerimenti`);
    }
    if (e.soluzione) {
      aiuti.push("la soluzione mostrata");
    }
    if (aiuti.length > 0) {
      righe.push(`   Aiuti: ${aiuti.join(", ")}`);
    }
  });
  if (r.esercizi.length === 0) {
    righe.push("Nessun esercizio.");
  }
  righe.push("", punteggio(r).testo, "");
  return righe.join("\n");
}
