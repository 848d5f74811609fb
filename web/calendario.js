// Dates and times as the page writes them, in local time: in a file's name
// and a sheet's address (2027-01-04, 2027-01-04-1405), and in words on the
// first line of what it saves or prints (4 gennaio 2027, ore 14:05).

const MESI = "gennaio febbraio marzo aprile maggio giugno luglio agosto settembre ottobre novembre dicembre".split(" ");
const due = (n) => String(n).padStart(2, "0");

// The day: 2027-01-04.
export const giorno = (ora = new Date()) => `${ora.getFullYear()}-${due(ora.getMonth() + 1)}-${due(ora.getDate())}`;

// The day and the minute, for a file's name: 2027-01-04-1405.
export const timbro = (ora) => `${giorno(ora)}-${due(ora.getHours())}${due(ora.getMinutes())}`;

// A day written as giorno() writes it, in words: 4 gennaio 2027.
export function giornoDetto(data) {
  const [anno, mese, numero] = data.split("-").map(Number);
  return `${numero} ${MESI[mese - 1] ?? "?"} ${anno}`;
}

// The day and the minute in words: 4 gennaio 2027, ore 14:05.
export const momentoDetto = (ora) => `${giornoDetto(giorno(ora))}, ore ${due(ora.getHours())}:${due(ora.getMinutes())}`;
