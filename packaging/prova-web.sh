#!/usr/bin/env bash
# The web files of dist/: the WebAssembly module's imports and the README's
# session under node; the page, a few sessions in Chromium and Firefox ESR;
# the web folder's zip, its members, its manifest, its LEGGIMI.txt, and the
# folder started again offline in both browsers. A browser run is left out
# where the file it would drive is byte for byte one that make web-test
# drove and passed (below). Installs nothing.
#
#   packaging/prova-web.sh VERSION MACHINE...
source "$(dirname "$0")/prova-comune.sh"
servono node:nodejs python3:python3 unzip:unzip dpkg-parsechangelog:dpkg-dev
modulo=travasio-${versione}-wasm32-wasi.wasm
pagina=travasio-${versione}.html
zip_web=dist/travasio-${versione}-web.zip
web=travasio-${versione}-web
presenti "dist/$modulo" "dist/$pagina" "$zip_web"
mkdir -p "$cartella/web"
unzip -q "$zip_web" -d "$cartella/web"

# make web-test, once both its browser runs have passed, lists the sha256 of
# the page and of the web folder's files that it drove in $passato. A
# release file that cmp finds identical to the build-wasm/ file listed
# there is not driven again; one that differs, or whose build-wasm/ file is
# missing or was not passed (web-test not run since make web, or failed), is
# driven here, so that this check run alone proves what it says.
passato=build-wasm/web-test-passato
provato() { # RELEASE-FILE FILE-IN-BUILD-WASM
  cmp -s "$1" "build-wasm/$2" && [ -f "$passato" ] && grep -qxF "$(cd build-wasm && sha256sum "$2")" "$passato"
}
cartella_provata() { # RELEASE-FOLDER FOLDER-IN-BUILD-WASM
  local file
  diff -rq "$1" "build-wasm/$2" > /dev/null || return 1
  for file in "$1"/*; do
    provato "$file" "$2/${file##*/}" || return 1
  done
}
pagina_da_provare=1
cartella_da_provare=1
if provato "dist/$pagina" "$pagina"; then
  echo "== dist/$pagina is byte for byte build-wasm/$pagina, which make web-test drove and passed: not driven again"
  pagina_da_provare=0
fi
if cartella_provata "$cartella/web/$web" "$web"; then
  echo "== $zip_web holds byte for byte build-wasm/$web, which make web-test drove and passed: not driven again"
  cartella_da_provare=0
fi
# The browser runs need puppeteer-core, which npm ci puts in node_modules:
# without it they would fail as though the page were at fault.
if [ $((pagina_da_provare + cartella_da_provare)) -gt 0 ]; then
  [ -d node_modules/puppeteer-core ] ||
    { echo "package-test: $prova: puppeteer-core is missing; run npm ci at the top of the tree" >&2; exit 1; }
  servono chromium:chromium firefox-esr:firefox-esr
fi

# The WebAssembly module: no import beyond ARCHITECTURE.md's list, and the
# README's session through node's own WASI as the README runs it, and through
# the project's host; wasmtime and wasmer are not here, and only stand there.
TRAVASIO_MODULO=dist/$modulo node --no-warnings --test tests/web/host-importazioni.js > "$cartella/importazioni" ||
  { cat "$cartella/importazioni" >&2; sbaglio "dist/$modulo imports more than ARCHITECTURE.md lists"; }
esempio README.md "wasmtime $modulo"
esempio README.md "wasmer run $modulo"
nodo="node --no-warnings -e \"const fs = require('node:fs'), w = new (require('node:wasi').WASI)({ version: 'preview1' }); process.on('exit', () => [0, 1, 2].forEach((d) => { try { fs.closeSync(d); } catch {} })); process.exitCode = w.start(new WebAssembly.Instance(new WebAssembly.Module(fs.readFileSync('$modulo')), w.getImportObject()))\""
esempio README.md "$nodo"
(cd dist && printf '1\n10\n0\n' | eval "$nodo") > "$cartella/uscita-wasi" || sbaglio "$modulo under node's WASI failed"
cmp -s "$cartella/uscita-wasi" "$cartella/sessione" || sbaglio "$modulo under node's WASI does not print the README's session"
printf '1\n10\n0\n' | node web/esegui.js "dist/$modulo" > "$cartella/uscita-host" || sbaglio "$modulo through web/esegui.js failed"
cmp -s "$cartella/uscita-host" "$cartella/sessione" || sbaglio "$modulo through web/esegui.js does not print the README's session"
# The page as shipped, a few sessions in both browsers.
if [ $pagina_da_provare = 1 ]; then
  node --no-warnings tests/web/pagina.js "dist/$pagina" --breve > "$cartella/pagina" 2>&1 ||
    { cat "$cartella/pagina" >&2; sbaglio "dist/$pagina does not show what a terminal shows"; }
fi
# The web folder's zip: one folder with the page, its manifest, service
# worker and icons, in order, with fixed modes and the changelog's time; the
# manifest parses, holds what a browser needs to install the page and names
# files that are there, as the worker's list does, and makes two folders of
# one site two apps; the page is the single
# page but for a script that links the manifest and registers the worker,
# under a policy that allows its own files alone, and the single page does
# neither. Then the folder over http
# in Chromium and Firefox ESR, started again with the server stopped.
echo "== $zip_web"
unzip -Z "$zip_web"
membri_web="$web/
$web/LEGGIMI.txt
$web/icona-192.png
$web/icona-512.png
$web/icona-maskable-480.png
$web/icona.svg
$web/index.html
$web/manifest.webmanifest
$web/sw.js"
[ "$(unzip -Z1 "$zip_web")" = "$membri_web" ] ||
  sbaglio "$zip_web holds other members, or in another order: $(unzip -Z1 "$zip_web" | tr '\n' ' ')"
[ "$(unzip -Z "$zip_web" | awk '/^[d-]/ { print $1 }' | sort -u | tr '\n' ' ')" = "-rw-r--r-- drwxr-xr-x " ] ||
  sbaglio "$zip_web: its members' modes are not 644 and, for the folder, 755"
python3 - "$zip_web" "$cartella/web/$web" "$(dpkg-parsechangelog -l changelog -STimestamp)" \
  "dist/$pagina" << 'PY' ||
import hashlib, json, os, re, struct, sys, time, zipfile
from urllib.parse import urljoin

archivio, cartella, epoca, singola = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
sbagli = []
# A zip keeps even seconds.
ora = time.gmtime(epoca)[:5] + (time.gmtime(epoca)[5] // 2 * 2,)
for membro in zipfile.ZipFile(archivio).infolist():
    if membro.date_time != ora:
        sbagli.append(f"{membro.filename} is stamped {membro.date_time}, not the changelog's time")
c = lambda nome: os.path.join(cartella, nome)
try:
    m = json.load(open(c("manifest.webmanifest"), encoding="utf-8"))
except ValueError as e:
    sys.exit(f"manifest.webmanifest does not parse: {e}")
# Each folder its own app: a browser takes for the app's identity the id,
# resolved against the site alone, or without one the start address,
# resolved against the folder's; the same folder put up as /3A/travasio/
# and /3B/travasio/ of one site must give two.
def app(dove):
    inizio = urljoin(urljoin("https://scuola.example/" + dove, "manifest.webmanifest"), m.get("start_url", ""))
    return urljoin("https://scuola.example/", m["id"]) if "id" in m else inizio
if app("3A/travasio/") == app("3B/travasio/"):
    sbagli.append(f"the manifest makes /3A/travasio/ and /3B/travasio/ of one site one app, {app('3A/travasio/')}")
for campo in ("name", "short_name", "start_url", "display", "icons"):
    if not m.get(campo):
        sbagli.append(f"the manifest has no {campo}")
if m.get("display") not in ("standalone", "fullscreen", "minimal-ui"):
    sbagli.append(f"the manifest's display {m.get('display')!r} does not install as an app")
if not os.path.isfile(c(m.get("start_url", "").split("?")[0])):
    sbagli.append(f"the manifest's start_url {m.get('start_url')!r} is no file of the folder")
png = set()
for icona in m.get("icons", []):
    if not os.path.isfile(c(icona["src"])):
        sbagli.append(f"the manifest names the icon {icona['src']}, which is not there")
        continue
    with open(c(icona["src"]), "rb") as f:
        testa = f.read(24)
    if icona.get("type") == "image/png":
        if testa[:8] != b"\x89PNG\r\n\x1a\n":
            sbagli.append(f"{icona['src']} is not a PNG")
            continue
        lato = "%dx%d" % struct.unpack(">II", testa[16:24])
        if lato != icona.get("sizes"):
            sbagli.append(f"{icona['src']} is {lato}, the manifest says {icona.get('sizes')}")
        png.add(lato)
for lato in ("192x192", "512x512"):
    if lato not in png:
        sbagli.append(f"the manifest has no PNG icon of {lato}")
servizio = open(c("sw.js"), encoding="utf-8").read()
lista = re.search(r"^\s*const FILE = (\[.*\]);$", servizio, re.M)
if not lista:
    sbagli.append("sw.js lists no files")
else:
    for nome in json.loads(lista.group(1)):
        if not os.path.isfile(c(nome)):
            sbagli.append(f"sw.js keeps {nome}, which is not there")
    if sorted(json.loads(lista.group(1)) + ["sw.js", "LEGGIMI.txt"]) != sorted(os.listdir(cartella)):
        sbagli.append("sw.js does not keep every file of the folder")
if 'addEventListener("fetch"' not in servizio:
    sbagli.append("sw.js has no fetch handler")
pagina = open(c("index.html"), encoding="utf-8").read()
lavoratore = re.search(r'<meta name="travasio-lavoratore" content="([0-9a-f]{64})">', pagina)
if not lavoratore or lavoratore.group(1) != hashlib.sha256(open(c("sw.js"), "rb").read()).hexdigest():
    sbagli.append("index.html does not carry the SHA-256 of sw.js")
if 'manifesto.href = "manifest.webmanifest";' not in pagina:
    sbagli.append("index.html does not link the manifest")
if 'navigator.serviceWorker.register("sw.js")' not in pagina:
    sbagli.append("index.html does not register sw.js")
politica = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', pagina)
politica = politica.group(1) if politica else ""
if not politica.startswith("default-src 'none';") or re.search(r"https?:|\*|'unsafe-inline'", politica):
    sbagli.append(f"index.html's content security policy is {politica!r}")
for direttiva in ("manifest-src 'self'", "worker-src 'self'", "connect-src 'self'"):
    if direttiva not in politica.split("; "):
        sbagli.append(f"index.html's policy does not say {direttiva}")
# The same page as the single one, but for its policy, its links, the
# worker's digest and the script that registers the worker.
def nuda(testo):
    testo = re.sub(r'<meta http-equiv="Content-Security-Policy" content="[^"]*">', "", testo)
    testo = re.sub(r'<link rel="icon"[^>]*>\n(<link rel="apple-touch-icon"[^>]*>\n<meta name="theme-color"[^>]*>\n'
                   r'<meta name="travasio-lavoratore"[^>]*>\n)?', "", testo)
    return re.sub(r'<script>[^<]*serviceWorker[^<]*</script>\n(?=</body>)', "", testo)
if nuda(pagina) != nuda(open(singola, encoding="utf-8").read()):
    sbagli.append(f"index.html is not the page {os.path.basename(singola)} but for what makes it installable")
for s in sbagli:
    print(f"package-test: {archivio}: {s}", file=sys.stderr)
sys.exit(1 if sbagli else 0)
PY
  sbaglio "$zip_web: its folder is not what a site serves for an offline start and an install"
if grep -qE 'rel="manifest"|serviceWorker' "dist/$pagina"; then
  sbaglio "dist/$pagina links a manifest or a service worker: the single page is for the disk"
fi
# The teacher's recipe, LEGGIMI.txt, as the Windows zip's texts: UTF-8 with
# a BOM and CRLF, its title underlined to its length, naming this release's
# files; what it quotes of the page (its practice, its worksheet and the
# sheet's link, the notice of a new version) stands in the page; and it
# gives the folder's index.html for a site that does not answer a folder's
# address.
leggimi_web=$cartella/web/$web/LEGGIMI.txt
[ "$(head -c 3 "$leggimi_web" | od -An -tx1 | tr -d ' ')" = efbbbf ] || sbaglio "$web/LEGGIMI.txt does not start with a BOM"
LC_ALL=C awk '!/\r$/ { nude++ } END { exit nude > 0 }' "$leggimi_web" || sbaglio "$web/LEGGIMI.txt has a bare LF"
titolo=$(head -n 1 "$leggimi_web" | sed 's/^\xef\xbb\xbf//' | tr -d '\r')
[ "$(sed -n 2p "$leggimi_web" | tr -d '\r')" = "$(printf '%*s' "$(printf %s "$titolo" | LC_ALL=C.UTF-8 wc -m)" '' | tr ' ' =)" ] ||
  sbaglio "$web/LEGGIMI.txt: the title's underline is not as long as the title"
[ "$titolo" = "travasio $versione: la pagina per il sito della scuola" ] || sbaglio "$web/LEGGIMI.txt's title is $titolo"
for detto in "travasio-$versione-web.zip" "travasio-$versione.html" "/3A/travasio/index.html"; do
  grep -qF -- "$detto" "$leggimi_web" || sbaglio "$web/LEGGIMI.txt does not say $detto"
done
if grep -qE '@[A-Z]+@|<versione>' "$leggimi_web"; then
  sbaglio "$web/LEGGIMI.txt holds a placeholder: $(grep -oE '@[A-Z]+@|<versione>' "$leggimi_web" | head -1)"
fi
# Its lines joined, as a quotation may run over a line's end.
tr -d '\r' < "$leggimi_web" | tr '\n' ' ' | tr -s ' ' > "$cartella/leggimi-unito"
for detto in "Esercitati" "Scheda di esercizi" "Copia il collegamento per la classe" "È disponibile una nuova versione: ricarica la pagina"; do
  grep -qF -- "«$detto»" "$cartella/leggimi-unito" || sbaglio "$web/LEGGIMI.txt does not name «$detto»"
  grep -qF -- "$detto" "$cartella/web/$web/index.html" || sbaglio "$web/LEGGIMI.txt names «$detto», which the page does not show"
done
if [ $cartella_da_provare = 1 ]; then
  node --no-warnings tests/web/cartella.js "$cartella/web/$web" --programma build/travasio > "$cartella/cartella" 2>&1 ||
    { cat "$cartella/cartella" >&2; sbaglio "$zip_web: the folder does not start offline in both browsers, or is not installable"; }
fi

fine
