// A static server on 127.0.0.1 that serves one page, with any further
// headers given, and records every path it is asked for, served or not.
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");

function Servente(pagina, intestazioni = {}) {
  const percorso = "/" + encodeURIComponent(path.basename(pagina));
  const richieste = [];
  const server = http.createServer((richiesta, risposta) => {
    richieste.push(richiesta.url);
    if (richiesta.url !== percorso) {
      risposta.writeHead(404, { "Content-Type": "text/plain" }).end("no\n");
      return;
    }
    risposta.writeHead(200, {
      "Content-Type": "text/html; charset=utf-8",
      "Cache-Control": "no-store",
      ...intestazioni,
    });
    risposta.end(fs.readFileSync(pagina));
  });
  return new Promise((pronto) => {
    server.listen(0, "127.0.0.1", () => {
      pronto({
        url: `http://127.0.0.1:${server.address().port}${percorso}`,
        percorso,
        richieste,
        chiudi: () => new Promise((fatto) => server.close(fatto)),
      });
    });
  });
}

module.exports = { Servente };
