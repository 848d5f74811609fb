// A power's raised digits and a base's lowered ones (web/notazione.js), each
// digit in its place, numbers of more than one digit too; and leading zeros
// dropped, never the last digit.
import assert from "node:assert/strict";
import test from "node:test";
import { apice, pedice, senzaZeri } from "../../web/notazione.js";

test("raised and lowered digits, in order", () => {
  const casi = [
    [apice, 0, "⁰"],
    [apice, 29, "²⁹"],
    [apice, 1234567890, "¹²³⁴⁵⁶⁷⁸⁹⁰"],
    [pedice, 2, "₂"],
    [pedice, 10, "₁₀"],
    [pedice, 1234567890, "₁₂₃₄₅₆₇₈₉₀"],
  ];
  for (const [f, n, atteso] of casi) {
    assert.equal(f(n), atteso, `${f.name}(${n})`);
  }
});

test("leading zeros dropped, a digit always left", () => {
  const casi = [
    ["0010", "10"],
    ["000", "0"],
    ["0", "0"],
    ["101", "101"],
    ["", ""],
  ];
  for (const [cifre, atteso] of casi) {
    assert.equal(senzaZeri(cifre), atteso, JSON.stringify(cifre));
  }
});
