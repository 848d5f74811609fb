// The sessions the page is driven through, each as what a terminal shows
// for the same typing: the program's first output, then for each step what
// is typed (echoed where a terminal echoes it) and what the program answers.
"use strict";

const MENU =
  "** Programma di conversione di base **\n" +
  "\n" +
  "1) Conversione decimale -> binario\n" +
  "2) Conversione binario -> decimale\n" +
  "0) Esci\n" +
  "Scelta: ";
const DECIMALE = "Numero decimale da convertire: ";
const BINARIO = "Numero binario da convertire: ";
const ERRATA = "Scelta errata.\n" + MENU;
const LUNGO = "\n** Errore: non puoi convertire numeri binari piu' lunghi di 30 bit **\n" + BINARIO;
const CIFRE = "\n** Errore: il numero binario puo' contenere solo le cifre 0 e 1 **\n" + BINARIO;
const inBinario = (b) => `\n** Il numero binario e': ${b} **\n\n` + MENU;
const inDecimale = (d) => `\n** Il numero decimale e': ${d} **\n\n` + MENU;

// A step is one of:
//   ["riga", text]      the text typed, then Enter;
//   ["incolla", text]   the text pasted at once, line ends and all;
//   ["inserisci", text] the text put in at once by the editor, as a phone's
//                       keyboard does, line ends and all;
//   ["ctrl-d"]          Ctrl-D, ending the input on an empty line;
//   ["pulsante"]        a click on the button that ends the input, what is
//                       typed handed over first;
//   ["scrivi", text]    the text typed, without Enter;
//   ["ricomincia"]      Enter on the page's button that starts again;
// followed by what the program answers. `uscita` is the exit status the page
// must show at the end.
const trenta = "1".repeat(30);
const richieste = (n) => "1\n1073741823\n".repeat(n);
const risposte = (n) => (DECIMALE + inBinario(trenta)).repeat(n);

const SESSIONI = [
  {
    nome: "the README's session",
    passi: [
      [["riga", "1"], DECIMALE],
      [["riga", "10"], inBinario("1010")],
      [["riga", "0"], ""],
    ],
    uscita: 0,
  },
  {
    nome: "wrong choices",
    passi: [
      [["riga", "3"], ERRATA],
      [["riga", "-1"], ERRATA],
      [["riga", "a"], ERRATA],
      [["riga", ""], ""],
      [["riga", "4294967297"], ERRATA],
      [["riga", "0"], ""],
    ],
    uscita: 0,
  },
  {
    nome: "numbers out of range",
    passi: [
      [["riga", "1"], DECIMALE],
      [["riga", "1073741824"], DECIMALE],
      [["riga", "-1"], DECIMALE],
      [["riga", "1073741823"], inBinario(trenta)],
      [["riga", "1"], DECIMALE],
      [["riga", "2000000000 5"], DECIMALE + inBinario("101")],
      [["riga", "00"], ""],
    ],
    uscita: 0,
  },
  {
    nome: "signs",
    passi: [
      [["riga", "+1"], DECIMALE],
      [["riga", "+5"], inBinario("101")],
      [["riga", "1"], DECIMALE],
      [["riga", "-"], DECIMALE],
      [["riga", "-0"], inBinario("0")],
      [["riga", "-0"], ""],
    ],
    uscita: 0,
  },
  {
    nome: "words that are not binary",
    passi: [
      [["riga", "2"], BINARIO],
      [["riga", "102"], CIFRE],
      [["riga", "è"], CIFRE],
      [["riga", "abc"], CIFRE],
      [["riga", "0001"], inDecimale(1)],
      [["riga", "0"], ""],
    ],
    uscita: 0,
  },
  {
    nome: "a word of 31 digits",
    passi: [
      [["riga", "2"], BINARIO],
      [["riga", "1".repeat(31)], LUNGO],
      [["riga", trenta], inDecimale(1073741823)],
      [["riga", "0"], ""],
    ],
    uscita: 0,
  },
  {
    nome: "two numbers on one line",
    passi: [
      [["riga", "1 42"], DECIMALE],
      [["riga", "5 7"], inBinario("101") + ERRATA],
      [["riga", "2"], BINARIO],
      [["riga", "101 0"], inDecimale(5)],
    ],
    uscita: 0,
  },
  {
    nome: "lines pasted at once",
    passi: [
      [["incolla", "1\n10\n2\n1010\n"], DECIMALE + inBinario("1010") + BINARIO + inDecimale(10)],
      // What follows the last line end stays in the line, to be finished.
      [["inserisci", "2\n11"], BINARIO],
      [["riga", "0"], inDecimale(6)],
      [["incolla", "0\n"], ""],
    ],
    uscita: 0,
  },
  {
    // Enough output to fill the program's buffer more than once before it
    // waits again.
    nome: "many lines pasted at once",
    passi: [
      [["incolla", richieste(400)], risposte(400)],
      [["riga", "0"], ""],
    ],
    uscita: 0,
  },
  {
    // A read takes at most what the program's buffer holds, 65536 bytes: a
    // line that fills it exactly, and one that goes one byte beyond.
    nome: "lines as long as the program's buffer",
    passi: [
      [["incolla", "2\n" + "1".repeat(65535) + "\n"], BINARIO + LUNGO],
      [["incolla", "1".repeat(65536) + "\n"], LUNGO],
      [["riga", "101"], inDecimale(5)],
      [["riga", "0"], ""],
    ],
    uscita: 0,
  },
  {
    nome: "Ctrl-D at the menu",
    passi: [[["ctrl-d"], "\n"]],
    uscita: 0,
  },
  {
    nome: "Ctrl-D in a conversion",
    passi: [
      [["riga", "2"], BINARIO],
      [["ctrl-d"], "\n"],
    ],
    uscita: 1,
  },
  {
    // As at a terminal: Ctrl-D after a sign hands the sign over without a
    // line end, and the next one ends the input.
    nome: "Ctrl-D after a sign",
    passi: [
      [["riga", "1"], DECIMALE],
      [["scrivi", "-"], ""],
      [["ctrl-d"], ""],
      [["ctrl-d"], DECIMALE + "\n"],
    ],
    uscita: 1,
  },
  {
    // Ctrl-D inside a word hands over its first part; the word goes on in
    // the next line.
    nome: "a word handed over in two pieces",
    passi: [
      [["riga", "2"], BINARIO],
      [["scrivi", "10"], ""],
      [["ctrl-d"], ""],
      [["riga", "1"], inDecimale(5)],
      [["riga", "0"], ""],
    ],
    uscita: 0,
  },
  {
    // The button ends the input in one press, handing a half-typed line
    // over first, where Ctrl-D takes two.
    nome: "the button that ends the input, on a phone",
    passi: [
      [["riga", "1"], DECIMALE],
      [["scrivi", "12"], ""],
      [["pulsante"], inBinario("1100") + "\n"],
    ],
    uscita: 0,
  },
  {
    nome: "Ctrl-D after lines pasted at once",
    passi: [
      [["incolla", "1\n12\n"], DECIMALE + inBinario("1100")],
      [["ctrl-d"], "\n"],
    ],
    uscita: 0,
  },
  {
    nome: "the end and the start again",
    passi: [
      [["riga", "1"], DECIMALE],
      [["riga", "7"], inBinario("111")],
      // A line typed after the end is not read by the next run.
      [["incolla", "0\n1\n"], ""],
      [["ricomincia"], null],
      [["riga", "2"], BINARIO],
      [["riga", "111"], inDecimale(7)],
      [["riga", "0"], ""],
    ],
    uscita: 0,
  },
];

// What is echoed of a step: a line the moment it is sent, with what was
// left in the input line before it; a pasted text up to its last line end,
// the rest left in the input line; what Ctrl-D hands over, without a line
// end. Gives the echo and what stays in the input line.
function eco(azione, resto) {
  switch (azione[0]) {
    case "riga":
      return [resto + azione[1] + "\n", ""];
    case "incolla":
    case "inserisci": {
      const testo = resto + azione[1];
      const fine = testo.lastIndexOf("\n") + 1;
      return [testo.slice(0, fine), testo.slice(fine)];
    }
    case "scrivi":
      return ["", resto + azione[1]];
    case "ctrl-d":
    case "pulsante":
      return [resto, ""];
    default:
      return ["", resto];
  }
}

module.exports = { MENU, DECIMALE, BINARIO, LUNGO, CIFRE, SESSIONI, eco, inBinario, inDecimale, richieste, risposte };
