// The practice's marking: a student's answer read as the program would take
// it, then set against the program's own answer (never against a second
// converter) to name the mistake as a teacher would, and the place to mark.
// It computes and builds no DOM; web/pratica.js shows what it finds.
//
//   leggiBinaria(testo)    a typed binary answer: { cifre, spaziata } or { errore }
//   leggiDecimale(testo)   a typed decimal answer, written as an Italian may
//                          write it (24931, 24.931, 24 931): { cifre } or { errore }
//   classifica({ verso, domanda, risposta, cifre })
//     verso: "decimale-binario" or "binario-decimale"; domanda: the number
//     asked, as written; risposta: the program's answer; cifre: the
//     student's digits as read (leading zeros kept). Gives { errore: null }
//     for a right answer, else the mistake:
//       decimal to binary: errore "invertita", "prima-mancante", "cifra" or
//       "lunghezza"; peso, the power of two of the place marked (0 for the
//       units), lined up from the right; manca, no digit of the student's
//       there; troppo, a digit past the last division; sbagliate, how many
//       digits differ; divisioni, how many the working has;
//       binary to decimal: errore "doppio", "meta", "peso", "altra-base" or
//       "altro"; peso, the weight to mark (0 for the units) or null;
//       come, for "peso": "fuori" (a weight of a 1 left out), "zero" (the
//       weight of a 0 counted), "due-volte" (a weight counted twice) or
//       "somma" (a sum slipped by that weight).
//   spiega(verso, esito, domanda)  what a teacher says of it, in Italian

import { apice, italiano, senzaZeri } from "./notazione.js";

// What a student may set between groups of digits: a blank, a tab, or a
// no-break space, wide or narrow.
const TRA_GRUPPI = "[ \\t\\u00a0\\u202f]";

export function leggiBinaria(testo) {
  const t = String(testo).trim();
  if (t === "") {
    return { errore: "vuota" };
  }
  if (/^[01]+$/.test(t)) {
    return { cifre: t, spaziata: false };
  }
  if (new RegExp(`^[01]+(?:${TRA_GRUPPI}+[01]+)+$`).test(t)) {
    return { cifre: t.replace(new RegExp(`${TRA_GRUPPI}+`, "g"), ""), spaziata: true };
  }
  return { errore: "cifre" };
}

// Thousands set apart by a dot or a blank, in groups of three, as an
// Italian writes them; a comma is a decimal one.
export function leggiDecimale(testo) {
  const t = String(testo).trim();
  if (t === "") {
    return { errore: "vuota" };
  }
  if (/^\d+$/.test(t)) {
    return { cifre: t };
  }
  if (/^\d{1,3}(?:\.\d{3})+$/.test(t) || new RegExp(`^\\d{1,3}(?:${TRA_GRUPPI}\\d{3})+$`).test(t)) {
    return { cifre: t.replace(/\D/g, "") };
  }
  if (/,/.test(t) && /^[\d.,]+$/.test(t)) {
    return { errore: "virgola" };
  }
  if (new RegExp(`^[\\d.]+(?:${TRA_GRUPPI}+[\\d.]+)*$`).test(t)) {
    return { errore: "gruppi" };
  }
  return { errore: "cifre" };
}

// A binary answer lined up with the right one from the right: the weights
// where they differ, the units first.
function differenze(cifre, giusta) {
  const pesi = [];
  for (let p = 0; p < Math.max(cifre.length, giusta.length); p++) {
    const suo = cifre[cifre.length - 1 - p] ?? "0";
    const vero = giusta[giusta.length - 1 - p] ?? "0";
    if (suo !== vero || (p >= cifre.length && p < giusta.length)) {
      pesi.push(p);
    }
  }
  return pesi;
}

function inBinario(cifre, giusta) {
  const suo = senzaZeri(cifre);
  if (suo === giusta) {
    return { errore: null };
  }
  const rovescia = [...giusta].reverse().join("");
  const resto = giusta.slice(1);
  let errore;
  // Reversed, its leading zeros kept or not; an answer that is also the
  // right one without its leading 1 is taken as that.
  if (cifre !== resto && suo === senzaZeri(rovescia)) {
    errore = "invertita";
  } else if (giusta.length > 1 && (cifre === resto || (suo === senzaZeri(resto) && !/^0/.test(resto)))) {
    errore = "prima-mancante";
  } else {
    errore = suo.length === giusta.length ? "cifra" : "lunghezza";
  }
  const pesi = differenze(cifre, giusta);
  const peso = pesi[0];
  return {
    errore,
    peso,
    manca: peso >= cifre.length,
    troppo: peso >= giusta.length,
    sbagliate: pesi.length,
    lunghe: suo.length,
    divisioni: giusta.length,
  };
}

function inDecimale(domanda, cifre, giusta) {
  const suo = senzaZeri(cifre);
  if (suo === giusta) {
    return { errore: null };
  }
  const parola = senzaZeri(domanda);
  if (/^[01]+$/.test(suo) && suo === parola) {
    return { errore: "altra-base", peso: null };
  }
  const s = BigInt(suo);
  const g = BigInt(giusta);
  if (g > 0n && s === 2n * g) {
    return { errore: "doppio", peso: 0 };
  }
  if (g > 0n && 2n * s === g) {
    return { errore: "meta", peso: 0 };
  }
  const scarto = s > g ? s - g : g - s;
  const k = scarto.toString(2).length - 1;
  if ((scarto & (scarto - 1n)) === 0n && k < parola.length) {
    const cifra = parola[parola.length - 1 - k];
    const come = s < g ? (cifra === "1" ? "fuori" : "somma") : cifra === "0" ? "zero" : "due-volte";
    return { errore: "peso", peso: k, come };
  }
  return { errore: "altro", peso: null };
}

export function classifica({ verso, domanda, risposta, cifre }) {
  return verso === "decimale-binario" ? inBinario(cifre, risposta) : inDecimale(domanda, cifre, risposta);
}

const cifreDette = (n) => (n === 1 ? "una cifra" : `${n} cifre`);
const potenza = (k) => `2${apice(k)} = ${italiano(2 ** k)}`;

// The division whose remainder is the digit of weight p, counted from the
// first: its dividend is the number asked halved p times.
export const dividendo = (domanda, p) => Math.floor(Number(domanda) / 2 ** p);

function dettoBinario(e, domanda) {
  const n = dividendo(domanda, e.peso);
  const riga = e.troppo ? "" : ` È il resto della divisione ${italiano(n)} : 2, la riga segnata.`;
  switch (e.errore) {
    case "invertita":
      return (
        "Hai letto i resti dall'alto verso il basso: si leggono dal basso verso l'alto. " +
        "Il primo resto è la cifra delle unità, l'ultima a destra." +
        riga
      );
    case "prima-mancante":
      return (
        "Manca l'ultimo resto, la cifra più a sinistra: si divide finché il quoziente non diventa 0, " +
        "e anche il resto di quell'ultima divisione si scrive." +
        riga
      );
    case "cifra":
      return (
        (e.sbagliate === 1
          ? "La cifra segnata è sbagliata."
          : `Le cifre sbagliate sono ${e.sbagliate}: quella segnata è la prima, contando da destra.`) + riga
      );
    default: {
      const quante = Math.abs(e.lunghe - e.divisioni);
      const conta = `Le divisioni sono ${e.divisioni} e ognuna dà una cifra: `;
      const sbaglio =
        e.lunghe < e.divisioni
          ? `${quante === 1 ? "manca" : "mancano"} ${cifreDette(quante)}.`
          : `${quante === 1 ? "c'è una cifra" : `ci sono ${quante} cifre`} di troppo.`;
      const dove = e.troppo
        ? " La cifra segnata è di troppo."
        : e.manca
          ? quante === 1 || e.lunghe > e.divisioni
            ? " Qui manca una cifra."
            : " Il segno è al posto della prima che manca, contando da destra."
          : " La cifra segnata è la prima sbagliata, contando da destra.";
      return conta + sbaglio + dove + riga;
    }
  }
}

function dettoDecimale(e) {
  switch (e.errore) {
    case "altra-base":
      return "Hai riscritto il numero in base due: la risposta va in base dieci, la somma dei pesi delle cifre 1.";
    case "doppio":
      return (
        "La tua risposta è il doppio del valore: hai contato le posizioni da 1. " +
        `La cifra più a destra è in posizione 0, e il suo peso è ${potenza(0)} (segnato nella tabella).`
      );
    case "meta":
      return (
        "La tua risposta è la metà del valore: hai dato a ogni cifra il peso di quella alla sua destra. " +
        `La cifra più a destra ha peso ${potenza(0)} (segnato nella tabella), e ogni peso verso sinistra è il doppio del precedente.`
      );
    case "peso":
      return {
        fuori: `Hai lasciato fuori il peso ${potenza(e.peso)}, segnato nella tabella: la sua cifra è 1, quindi si somma.`,
        zero: `Hai sommato il peso ${potenza(e.peso)}, segnato nella tabella, ma la sua cifra è 0: non si somma.`,
        "due-volte": `Hai sommato due volte il peso ${potenza(e.peso)}, segnato nella tabella: si somma una volta sola.`,
        somma: `La tua risposta differisce di ${potenza(e.peso)}: rifai la somma dei pesi delle cifre 1.`,
      }[e.come];
    default:
      return "Somma i pesi delle cifre 1, nella tabella: le cifre 0 non contano.";
  }
}

export function spiega(verso, esito, domanda) {
  return verso === "decimale-binario" ? dettoBinario(esito, domanda) : dettoDecimale(esito);
}
