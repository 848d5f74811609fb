// Numbers as the page writes them: in groups of three as an Italian writes
// them (1.073.741.823), and a power's raised digits and a base's lowered
// ones (2⁵, ₁₀), with the base's name as it is read. Pure: no DOM.
//
//   italiano(n)         1073741823 → "1.073.741.823"
//   senzaZeri(cifre)    the leading zeros dropped, the last digit kept: "0010" → "10"
//   APICI, apice(n)     the raised digits; 15 → "¹⁵"
//   PEDICI, pedice(n)   the lowered digits; 10 → "₁₀"
//   NOME_BASE           { 2: "due", 10: "dieci" }

export const italiano = (n) => String(n).replace(/\B(?=(\d{3})+$)/g, ".");
export const senzaZeri = (cifre) => cifre.replace(/^0+(?=.)/, "");

export const APICI = "⁰¹²³⁴⁵⁶⁷⁸⁹";
export const PEDICI = "₀₁₂₃₄₅₆₇₈₉";
const cifreIn = (segni) => (n) => [...String(n)].map((c) => segni[c]).join("");
export const apice = cifreIn(APICI);
export const pedice = cifreIn(PEDICI);

export const NOME_BASE = { 2: "due", 10: "dieci" };
