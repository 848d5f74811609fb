// The page's small DOM helpers, one of each.

// The element of the page with this id.
export const elemento = (id) => document.getElementById(id);

// A new element named `nome`, of the class `classe` if one is given, holding
// `figli`: nodes, or strings for their text.
export function crea(nome, classe = null, figli = []) {
  const e = document.createElement(nome);
  if (classe) {
    e.className = classe;
  }
  e.append(...figli);
  return e;
}

// A button that acts on Enter at once, the key taken from the browser, so
// that the key that moved the focus here does not press it too.
export function pulsante(el, azione) {
  el.addEventListener("click", azione);
  el.addEventListener("keydown", (evento) => {
    if (evento.key === "Enter") {
      evento.preventDefault();
      if (!evento.repeat) {
        azione();
      }
    }
  });
}

// A text saved as a file named `nome`, as the browser saves a download.
export function scarica(nome, testo) {
  const a = crea("a");
  a.href = URL.createObjectURL(new Blob([testo], { type: "text/plain;charset=utf-8" }));
  a.download = nome;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
}
