// What the program accepts and how it answers, as the page needs to know it:
// the largest decimal number it converts, the most binary digits it takes,
// the menu's choice for each direction, and its answers read from its output,
// once, here.

// The largest decimal number the program converts, 2^30 − 1.
export const MASSIMO = 1073741823;
// The most characters of a binary word the program converts.
export const CIFRE = 30;

// For each direction of a conversion: the menu's choice, and the bases of
// what is asked and of what is answered; and the choice that ends the program.
export const SCELTA = { "decimale-binario": "1", "binario-decimale": "2" };
export const ESCI = "0";
export const BASE = { "decimale-binario": [10, 2], "binario-decimale": [2, 10] };

// The program's prompts and messages that the page reads back.
export const DOMANDA_SCELTA = "Scelta: ";
export const DOMANDA_DECIMALE = "Numero decimale da convertire: ";
export const DOMANDA_BINARIA = "Numero binario da convertire: ";
const LUNGO = "Errore: non puoi convertire numeri binari piu' lunghi di 30 bit";
const CIFRE_BINARIE = "Errore: il numero binario puo' contenere solo le cifre 0 e 1";

// The lines of the program's output that answer a conversion: a result, or
// a binary word refused; and, read where the prompt for a decimal number
// comes twice in a row, the number refused, which brought it back.
export const RISPOSTA = new RegExp(
  "\\n\\*\\* (?:Il numero binario e': (?<binario>[01]+)|Il numero decimale e': (?<decimale>[0-9]+)" +
    `|(?<lungo>${LUNGO})|(?<cifre>${CIFRE_BINARIE})) \\*\\*(?=\\n)` +
    `|${DOMANDA_DECIMALE}(?<domanda>)(?=${DOMANDA_DECIMALE})`,
  "g",
);

// What one match of RISPOSTA says: { tipo, risposta } for a result
// ("binario" or "decimale"), { tipo, messaggio } for a refusal ("lungo",
// "cifre", or "domanda" for the decimal prompt asked again).
export function risposta(m) {
  const g = m.groups;
  if (g.binario !== undefined) {
    return { tipo: "binario", risposta: g.binario };
  }
  if (g.decimale !== undefined) {
    return { tipo: "decimale", risposta: g.decimale };
  }
  if (g.lungo !== undefined) {
    return { tipo: "lungo", messaggio: g.lungo };
  }
  if (g.cifre !== undefined) {
    return { tipo: "cifre", messaggio: g.cifre };
  }
  return { tipo: "domanda", messaggio: DOMANDA_DECIMALE.trim() };
}

// Every answer in a whole output, in order.
export const risposte = (uscita) => [...("\n" + uscita).matchAll(RISPOSTA)].map(risposta);
