// Dates as the page writes them (web/calendario.js): in a file's name and a
// sheet's address, and in words, in local time, at the ends of the day, the
// month and the year.
import assert from "node:assert/strict";
import test from "node:test";
import { giorno, giornoDetto, momentoDetto, timbro } from "../../web/calendario.js";

test("a moment in a name and in words", () => {
  const casi = [
    [new Date(2027, 0, 4, 9, 5), "2027-01-04", "2027-01-04-0905", "4 gennaio 2027, ore 09:05"],
    [new Date(2027, 0, 4, 23, 59), "2027-01-04", "2027-01-04-2359", "4 gennaio 2027, ore 23:59"],
    [new Date(2027, 11, 31, 0, 0), "2027-12-31", "2027-12-31-0000", "31 dicembre 2027, ore 00:00"],
  ];
  for (const [ora, g, t, detto] of casi) {
    assert.deepEqual([giorno(ora), timbro(ora), momentoDetto(ora)], [g, t, detto], String(ora));
    assert.equal(giornoDetto(g), detto.split(",")[0], g);
  }
});
