// The page's learning tools, named in its first lines: a link to each
// opens it and brings it into sight, its header given the focus.
export function strumenti(barra) {
  barra.addEventListener("click", (evento) => {
    const a = evento.target.closest('a[href^="#"]');
    const dove = a && document.getElementById(a.getAttribute("href").slice(1));
    if (!dove) {
      return;
    }
    evento.preventDefault();
    dove.open = true;
    dove.scrollIntoView({ block: "start" });
    dove.querySelector("summary").focus({ preventScroll: true });
  });
}
