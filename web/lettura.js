// How the program reads a typed line, as the page must read it to say what
// the program did: its white space is six ASCII characters (blank, tab, line
// end, carriage return, vertical tab, form feed) and nothing else, so a
// no-break space, a byte order mark or an ideographic space is a character
// like a letter to it; a number is an optional sign and decimal digits, held
// at the signed 32-bit range; a word is the run up to the next white space,
// counted in the bytes of its UTF-8. Pure: no DOM.
//
//   spazio(c)                 whether c is the program's white space
//   senzaSpazi(t)             t without it at both ends
//   numero(riga)              { letto, valore, testo, resto } a number read
//   parola(riga)              { parola, byte, resto } a word read
//   leggi(riga, domanda)      what the program does with the line at a prompt
//   invisibili(riga)          each invisible or look-alike character, named
//   dettoInvisibili(riga, domanda)  «Come si fa»'s sentence on them, or null
//   avviso(riga, domanda, citata)  the notice for a line that holds more
//                             than the program reads at the prompt, or null;
//                             citata: the line quoted in it
//   seguente(riga, domanda)   the prompt that the line leaves the program at
//   domandaDi(uscita)         the prompt that the output ends with
//
// `domanda` is the prompt the line answers: "scelta" (the menu),
// "decimale" or "binario". `riga` is one typed line without its line end.
import { CIFRE, DOMANDA_BINARIA, DOMANDA_DECIMALE, DOMANDA_SCELTA, ESCI, MASSIMO, SCELTA } from "./programma.js";
import { APICI, PEDICI } from "./notazione.js";

// The program's white space, and its character classes for the patterns.
const SPAZI = " \t\n\r\v\f";
const BIANCO = `[${SPAZI}]`;
const NERO = `[^${SPAZI}]`;
export const spazio = (c) => c.length === 1 && SPAZI.includes(c);
const NON_SPAZIO = new RegExp(NERO);
const AI_CAPI = new RegExp(`^${BIANCO}+|${BIANCO}+$`, "g");
const OVUNQUE = new RegExp(`${BIANCO}+`, "g");
const IN_TESTA = new RegExp(`^${BIANCO}+`);
const NUMERO = new RegExp(`^(${BIANCO}*)([+-]?)(\\d*)`);
const PAROLA = new RegExp(`^${BIANCO}*(${NERO}*)`);
export const senzaSpazi = (testo) => testo.replace(AI_CAPI, "");
const unito = (testo) => testo.replace(OVUNQUE, "");
const saltaSpazi = (testo) => testo.replace(IN_TESTA, "");

const codifica = new TextEncoder();
const byte = (testo) => codifica.encode(testo).length;

const ALTO = 2147483647;

// A number as LeggiNumero reads it: the white space skipped, an optional
// sign followed at once by a digit, the digits, the value held at the
// signed 32-bit range. What follows stays unread: `resto`. Where no number
// is there, `resto` starts where the reading stopped (past a sign).
export function numero(riga) {
  const m = NUMERO.exec(riga);
  const [tutto, , segno, cifre] = m;
  if (cifre === "") {
    return { letto: false, valore: null, testo: "", resto: riga.slice(tutto.length) };
  }
  // Past the bound the value stays there: the digits after it change nothing.
  let valore = 0;
  for (let i = 0; i < cifre.length && valore <= ALTO; i++) {
    valore = Math.min(valore * 10 + Number(cifre[i]), ALTO + 1);
  }
  valore = segno === "-" ? -valore : Math.min(valore, ALTO);
  return { letto: true, valore: valore === 0 ? 0 : valore, testo: segno + cifre, resto: riga.slice(tutto.length) };
}

// A word as LeggiParola reads it: the white space skipped, the run up to
// the next white space, and its length in bytes, which is what the program
// counts; "" where the line holds nothing but white space.
export function parola(riga) {
  const m = PAROLA.exec(riga);
  return { parola: m[1], byte: byte(m[1]), resto: riga.slice(m[0].length) };
}

// The prompt each choice of the menu leads to; null for the end. Any other
// number brings the menu back.
const DOPO_LA_SCELTA = new Map([
  [Number(ESCI), null],
  [Number(SCELTA["decimale-binario"]), "decimale"],
  [Number(SCELTA["binario-decimale"]), "binario"],
]);

// What the program does with the line at the prompt `domanda`:
//   esito: "vuota" (white space only: the program waits for the next line),
//          "convertito", "fuori" (a number out of range: asked again),
//          "non-numero" (the line dropped, asked again), "lungo", "cifre"
//          (a word refused: asked again), or at the menu "scelta";
//   letto: what was read (the number as written, or the word), or "";
//   valore: the number read, or the binary word's value;
//   resto: what is left for the next prompt, `prossima`;
//   scartato: what the program drops unread (the rest of a line that held
//             no number, or all after the menu's choice).
export function leggi(riga, domanda) {
  if (!NON_SPAZIO.test(riga)) {
    return { esito: "vuota", letto: "", valore: null, resto: "", scartato: "", prossima: domanda };
  }
  if (domanda === "binario") {
    const p = parola(riga);
    const esito = p.byte > CIFRE ? "lungo" : /^[01]+$/.test(p.parola) ? "convertito" : "cifre";
    return {
      esito,
      letto: p.parola,
      valore: esito === "convertito" ? parseInt(p.parola, 2) : null,
      resto: p.resto,
      scartato: "",
      prossima: esito === "convertito" ? "scelta" : "binario",
    };
  }
  const n = numero(riga);
  if (domanda === "scelta") {
    const valore = n.letto ? n.valore : -1;
    const prossima = DOPO_LA_SCELTA.has(valore) ? DOPO_LA_SCELTA.get(valore) : "scelta";
    return { esito: "scelta", letto: n.testo, valore, resto: "", scartato: n.resto, prossima };
  }
  if (!n.letto) {
    return { esito: "non-numero", letto: "", valore: null, resto: "", scartato: n.resto, prossima: "decimale" };
  }
  const dentro = n.valore >= 0 && n.valore <= MASSIMO;
  return {
    esito: dentro ? "convertito" : "fuori",
    letto: n.testo,
    valore: n.valore,
    resto: n.resto,
    scartato: "",
    prossima: dentro ? "scelta" : "decimale",
  };
}

// The characters a student cannot see, or takes for others: each with its
// name in Italian, as said after «La riga contiene», and for a look-alike
// the character it looks like. The program takes each as a character of the
// input, never as white space and never as a digit.
const NOMI = new Map([
  [0x00, "un carattere nullo (NUL)"],
  [0x85, "un a capo Unicode (NEL)"],
  [0xa0, "uno spazio unificatore"],
  [0xad, "un trattino morbido"],
  [0x061c, "un segno di direzione del testo"],
  [0x1680, "uno spazio ogamico"],
  [0x180e, "un separatore di vocali mongolo"],
  [0x2007, "uno spazio per cifre"],
  [0x2009, "uno spazio sottile"],
  [0x200a, "uno spazio finissimo"],
  [0x200b, "uno spazio a larghezza zero"],
  [0x200c, "un separatore a larghezza zero"],
  [0x200d, "un unitore a larghezza zero"],
  [0x2028, "un separatore di riga"],
  [0x2029, "un separatore di paragrafo"],
  [0x202f, "uno spazio unificatore stretto"],
  [0x205f, "uno spazio matematico"],
  [0x2060, "un unificatore di parola"],
  [0x3000, "uno spazio ideografico"],
  [0x3164, "un riempitivo hangul"],
  [0xfeff, "un segno di ordine dei byte"],
]);
const INTERVALLI = [
  [0x01, 0x1f, "un carattere di controllo"],
  [0x7f, 0x9f, "un carattere di controllo"],
  [0x2000, 0x200a, "uno spazio tipografico"],
  [0x200e, 0x200f, "un segno di direzione del testo"],
  [0x202a, 0x202e, "un segno di direzione del testo"],
  [0x2061, 0x2064, "un operatore invisibile"],
  [0x2066, 0x2069, "un segno di direzione del testo"],
  [0xfe00, 0xfe0f, "un selettore di variante"],
  [0xe0000, 0xe007f, "un carattere di etichetta"],
];
// Look-alikes that are never anything else: digits of other kinds, signs.
function somigliante(c) {
  const k = c.codePointAt(0);
  if (PEDICI.includes(c)) {
    return { nome: `un pedice ${c}`, somiglia: String(PEDICI.indexOf(c)) };
  }
  if (APICI.includes(c)) {
    return { nome: `un esponente ${c}`, somiglia: String(APICI.indexOf(c)) };
  }
  if (k >= 0xff10 && k <= 0xff19) {
    return { nome: `una cifra a larghezza piena ${c}`, somiglia: String(k - 0xff10) };
  }
  if (/\p{Nd}/u.test(c) && !/[0-9]/.test(c)) {
    return { nome: `una cifra di un'altra scrittura, ${c},`, somiglia: "una cifra" };
  }
  if (c === "\u2212") {
    return { nome: `un segno meno tipografico ${c}`, somiglia: "-" };
  }
  if (c === "\u2013" || c === "\u2010" || c === "\u2011") {
    return { nome: `un trattino tipografico ${c}`, somiglia: "-" };
  }
  if (c === "\uff0b") {
    return { nome: `un più a larghezza piena ${c}`, somiglia: "+" };
  }
  return null;
}
// Letters taken for 0 and 1, named only in a line that is digits but for
// them: in a word they are just letters.
const LETTERE = { O: "0", o: "0", l: "1", I: "1" };

const codice = (k) => "U+" + k.toString(16).toUpperCase().padStart(4, "0");

function nomeInvisibile(k) {
  if (spazio(String.fromCodePoint(k))) {
    return null;
  }
  return NOMI.get(k) ?? INTERVALLI.find(([da, a]) => k >= da && k <= a)?.[2] ?? null;
}

// Each invisible or look-alike character of the line, in order:
// { carattere, codice ("U+00A0"), nome, posizione (from 1, in characters),
//   somiglia (the character it is taken for) or null if invisible }.
export function invisibili(riga) {
  const caratteri = [...riga];
  const cifrata =
    /[0-9]/.test(riga) &&
    caratteri.every((c) => spazio(c) || /[0-9+-]/.test(c) || c in LETTERE || !/[\p{L}\p{P}\p{S}]/u.test(c));
  const trovati = [];
  caratteri.forEach((carattere, i) => {
    const k = carattere.codePointAt(0);
    const nome = nomeInvisibile(k);
    if (nome !== null) {
      trovati.push({ carattere, codice: codice(k), nome, posizione: i + 1, somiglia: null });
      return;
    }
    const simile = somigliante(carattere) ?? (cifrata && carattere in LETTERE ? lettera(carattere) : null);
    if (simile !== null) {
      trovati.push({ carattere, codice: codice(k), nome: simile.nome, posizione: i + 1, somiglia: simile.somiglia });
    }
  });
  return trovati;
}
const lettera = (c) => ({ nome: `la lettera ${c}`, somiglia: LETTERE[c] });

// The line as «Hai scritto» shows it: each invisible character as its code
// between angle brackets, ⟨U+00A0⟩, so that it is seen where it lies.
export const visibile = (riga) =>
  [...riga].map((c) => (nomeInvisibile(c.codePointAt(0)) !== null ? `⟨${codice(c.codePointAt(0))}⟩` : c)).join("");

// The prompt that the program's output so far ends with, which the next
// typed line answers: "scelta", "decimale", "binario", or null.
const DOMANDE = [
  [DOMANDA_SCELTA, "scelta"],
  [DOMANDA_DECIMALE, "decimale"],
  [DOMANDA_BINARIA, "binario"],
];
export const domandaDi = (uscita) => DOMANDE.find(([d]) => uscita.endsWith(d))?.[1] ?? null;

// Each prompt as a sentence names it: «Scelta:».
const NOMI_DOMANDE = Object.fromEntries(DOMANDE.map(([d, nome]) => [nome, `«${d.trimEnd()}»`]));

function elenco(parti) {
  return parti.length < 2 ? parti.join("") : `${parti.slice(0, -1).join(", ")} e ${parti[parti.length - 1]}`;
}

function nominati(trovati) {
  const primi = trovati.slice(0, 4).map((t) => `${t.nome} (${t.codice}) al carattere ${t.posizione}`);
  return elenco(trovati.length > 4 ? [...primi, `altri ${trovati.length - 4}`] : primi);
}

// Where, in what the program did with the line, the character at
// `posizione` (from 1) fell: in what it read ("letto"), or past it.
function dove(riga, letto, posizione) {
  const prima = [...riga].slice(0, posizione - 1).join("").length;
  const inizio = riga.length - saltaSpazi(riga).length;
  return letto !== "" && prima >= inizio && prima < inizio + letto.length ? "letto" : "oltre";
}

// «Come si fa»'s sentence on the invisible and look-alike characters of a
// line typed at `domanda`, with what the program made of them; null if the
// line holds none.
export function dettoInvisibili(riga, domanda) {
  if (typeof riga !== "string") {
    return null;
  }
  const trovati = invisibili(riga);
  if (trovati.length === 0) {
    return null;
  }
  const nascosti = trovati.filter((t) => t.somiglia === null);
  const simili = trovati.filter((t) => t.somiglia !== null);
  const frasi = [];
  if (nascosti.length > 0) {
    const uno = nascosti.length === 1;
    frasi.push(
      `${nominati(nascosti)}, che non si ${uno ? "vede" : "vedono"} ma che il programma legge come ` +
        (uno ? "un carattere" : "caratteri"),
    );
  }
  if (simili.length > 0) {
    const uno = simili.length === 1;
    const forme = elenco([...new Set(simili.map((t) => t.somiglia))]);
    frasi.push(
      `${nominati(simili)}, che ${uno ? "somiglia" : "somigliano"} a ${forme} ma per il programma ` +
        (uno ? "è un altro carattere" : "sono altri caratteri"),
    );
  }
  // No second full stop after a quoted sentence that has its own.
  return `La riga contiene ${frasi.join("; contiene anche ")}: ${effetto(riga, domanda, trovati[0].posizione)}`.replace(
    /(?<!\.»)$/,
    ".",
  );
}

// What the program made of the line, told from the first such character.
function effetto(riga, domanda, posizione) {
  const l = leggi(riga, domanda);
  if (l.esito === "non-numero" || (l.esito === "scelta" && l.letto === "")) {
    return `per il programma la riga non comincia con un numero${l.esito === "scelta" ? ": «Scelta errata.»" : ", e la scarta"}`;
  }
  if (dove(riga, l.letto, posizione) === "letto") {
    return l.esito === "cifre"
      ? "fa parte della parola letta, che così non è fatta solo di 0 e 1"
      : l.esito === "lungo"
        ? `fa parte della parola letta, che così è lunga ${byte(l.letto)} byte, più di ${CIFRE}`
        : "fa parte di quello che il programma ha letto";
  }
  if (l.esito === "scelta") {
    return `il programma ha letto la scelta ${l.letto} e ha scartato il resto della riga`;
  }
  return `il programma ha letto ${l.letto} e ha lasciato il resto della riga alla domanda successiva, ${NOMI_DOMANDE[l.prossima]}`;
}

// The prompt at which the program reads the next line, once it has read
// this one at `domanda`: what is left of the line read at each prompt that
// follows, to its end; null once the program ends, or if `domanda` is.
export function seguente(riga, domanda) {
  let resto = riga;
  for (let d = domanda; d !== null;) {
    const l = leggi(resto, d);
    if (l.esito === "vuota") {
      return d;
    }
    d = l.prossima;
    resto = l.resto;
    if (!NON_SPAZIO.test(resto)) {
      return d;
    }
  }
  return null;
}

// How a line of digit groups is written as one number, or null: blanks
// between groups, and at a decimal prompt the dots of an Italian number
// (24.931), go; the joined number must be one the program converts.
function unita(riga, domanda) {
  const t = senzaSpazi(riga);
  if (domanda === "binario") {
    const u = unito(t);
    return /^[01]+(?:[ \t]+[01]+)+$/.test(t) && u.length <= CIFRE ? u : null;
  }
  const u = /^\+?\d+(?:[ \t]+\d+)+$/.test(t)
    ? unito(t)
    : /^\+?\d{1,3}(?:\.\d{3})+$/.test(t)
      ? t.replace(/\./g, "")
      : null;
  return u !== null && Number(u) <= MASSIMO ? u : null;
}

// The notice beside the transcript for a line typed at the decimal or the
// binary prompt that holds more than the program reads there: what it read,
// what is left for the next prompt and what that prompt makes of it, and
// how to write the number in one piece. Null for a line read whole.
export function avviso(riga, domanda, citata = false) {
  if (domanda !== "decimale" && domanda !== "binario") {
    return null;
  }
  const l = leggi(riga, domanda);
  if (!NON_SPAZIO.test(l.resto)) {
    return null;
  }
  const resto = senzaSpazi(l.resto);
  const dopo = leggi(l.resto, l.prossima);
  const legge =
    l.prossima !== "scelta"
      ? ""
      : dopo.prossima === null
        ? ", che lo legge come la scelta 0, «Esci»: il programma finisce"
        : dopo.prossima === "scelta"
          ? `, che lo legge come una scelta che non c'è: «Scelta errata.»`
          : `, che lo legge come la scelta ${dopo.valore}`;
  // What the menu drops after its choice, unless the program ends there.
  const perso = l.prossima === "scelta" && dopo.prossima !== null && dopo.letto !== "" ? senzaSpazi(dopo.scartato) : "";
  const scarta = perso !== "" ? `, e scarta il resto, «${perso}»` : "";
  const come = unita(riga, domanda);
  const unità =
    domanda === "binario"
      ? "una parola alla volta, fino al primo spazio"
      : "un numero alla volta, fino al primo carattere che non è una cifra";
  return {
    letto: l.letto,
    resto,
    prossima: l.prossima,
    scrivi: come,
    testo:
      `Il programma legge ${unità}: ${citata ? `della riga «${visibile(senzaSpazi(riga))}»` : "di questa riga"} ` +
      `ha letto ${l.letto === "" ? "niente" : l.letto}` +
      `, e «${resto}» resta per la domanda successiva, ${NOMI_DOMANDE[l.prossima]}${legge}${scarta}`.replace(
        /(?<!\.»)$/,
        ".",
      ) +
      (come !== null
        ? ` Per dare il numero intero, scrivilo senza ${/\./.test(riga) ? "punti" : "spazi"}: ${come}.`
        : ""),
  };
}
