// Numbers as the page writes them: in groups of three as an Italian writes
// them (1.073.741.823). Pure: no DOM.
//
//   italiano(n)         1073741823 → "1.073.741.823"

export const italiano = (n) => String(n).replace(/\B(?=(\d{3})+$)/g, ".");
