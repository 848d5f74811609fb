#!/usr/bin/env bash
# Checks the two release files that `make package` built: lintian on the .deb,
# the README's example session from the unpacked program of each, the manual
# page, and the CRLF line ends of the zip's texts. Installs nothing.
#
#   package-test.sh VERSION
set -euo pipefail
cd "$(dirname "$0")/.."
versione=$1
deb=build/travasio_${versione}_amd64.deb
zip=build-windows/travasio-${versione}-win64.zip
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
sbagli=0
sbaglio() {
  echo "package-test: $*" >&2
  sbagli=$((sbagli + 1))
}

for file in "$deb" "$zip"; do
  [ -f "$file" ] || { echo "package-test: $file is missing; run make package" >&2; exit 1; }
done

# The session the README shows, byte for byte: its indented block, without the
# indent, and without the line end after the last prompt.
awk '/prints, byte for byte/ { dentro = 1; next }
     dentro && /^At a terminal/ { exit }
     dentro && (/^    / || /^$/) { print substr($0, 5) }' README.md |
  sed -e '1{/^$/d}' | sed -e '${/^$/d}' | head -c -1 > "$cartella/sessione"
[ -s "$cartella/sessione" ] || sbaglio "no example session found in README.md"
sed 's/$/\r/' "$cartella/sessione" | head -c -1 > "$cartella/sessione-crlf"

echo "== lintian $deb"
lintian --allow-root "$deb" > "$cartella/lintian" 2>&1 || true
cat "$cartella/lintian"
if grep -E '^(E|W):' "$cartella/lintian" > /dev/null; then
  sbaglio "lintian has errors or warnings"
fi

echo "== $deb unpacked"
dpkg-deb -c "$deb"
dpkg-deb -x "$deb" "$cartella/deb"
file "$cartella/deb/usr/bin/travasio" | grep -q ', stripped' || sbaglio "usr/bin/travasio is not stripped"
printf '1\n10\n0\n' | "$cartella/deb/usr/bin/travasio" > "$cartella/uscita-deb" || sbaglio "usr/bin/travasio failed"
cmp "$cartella/uscita-deb" "$cartella/sessione" || sbaglio "usr/bin/travasio does not give the README's session"
pagina=$cartella/deb/usr/share/man/man1/travasio.1.gz
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$pagina" > "$cartella/pagina" 2> "$cartella/avvisi" ||
  sbaglio "man -l failed on the manual page"
if [ -s "$cartella/avvisi" ]; then
  cat "$cartella/avvisi" >&2
  sbaglio "man -l warns on the manual page"
fi
grep -q "travasio $versione" "$cartella/pagina" || sbaglio "the manual page does not carry version $versione"
for doc in README.md copyright changelog.gz; do
  [ -f "$cartella/deb/usr/share/doc/travasio/$doc" ] || sbaglio "usr/share/doc/travasio/$doc is missing"
done

echo "== $zip unpacked"
unzip -l "$zip"
unzip -q "$zip" -d "$cartella/zip"
radice=$cartella/zip/travasio-${versione}-win64
[ "$(ls "$cartella/zip")" = "travasio-${versione}-win64" ] || sbaglio "the zip does not hold one folder"
for testo in README.txt LICENSE.txt; do
  [ -s "$radice/$testo" ] || { sbaglio "$testo is missing"; continue; }
  LC_ALL=C awk '!/\r$/ { nude++ } END { exit nude > 0 }' "$radice/$testo" || sbaglio "$testo has a bare LF"
  [ "$(tail -c 2 "$radice/$testo" | od -An -c | tr -d ' ')" = '\r\n' ] || sbaglio "$testo does not end in CRLF"
done
printf '1\n10\n0\n' | WINEDEBUG=-all wine "$radice/travasio.exe" > "$cartella/uscita-exe" ||
  sbaglio "travasio.exe failed"
cmp "$cartella/uscita-exe" "$cartella/sessione-crlf" || sbaglio "travasio.exe does not give the README's session"

if [ "$sbagli" -gt 0 ]; then
  echo "package-test: $sbagli check(s) failed" >&2
  exit 1
fi
echo "package-test: all checks passed"
