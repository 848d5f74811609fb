#!/usr/bin/env bash
# Checks the release files that `make package` built: lintian on the two .deb
# files, the README's example session from the unpacked program of each (the
# arm64 one under qemu), both manual pages, the arm64 package's stated
# Depends, Debian's hardening, the zip's texts (CRLF, and the two manuals as
# plain text) and the exe's version resource. Installs nothing.
#
#   package-test.sh VERSION
set -euo pipefail
cd "$(dirname "$0")/.."
versione=$1
deb=build/travasio_${versione}_amd64.deb
deb_arm64=build-arm64/travasio_${versione}_arm64.deb
zip=build-windows/travasio-${versione}-win64.zip
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
sbagli=0
sbaglio() {
  echo "package-test: $*" >&2
  sbagli=$((sbagli + 1))
}

for file in "$deb" "$deb_arm64" "$zip"; do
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

# Lintian, the unpacked program run by "$@" on the README's session, the
# manual page and the documentation, for the .deb $1 unpacked into $2.
prova_deb() {
  local deb=$1 dentro=$2
  shift 2
  echo "== lintian $deb"
  lintian --allow-root "$deb" > "$cartella/lintian" 2>&1 || true
  cat "$cartella/lintian"
  if grep -E '^(E|W):' "$cartella/lintian" > /dev/null; then
    sbaglio "lintian has errors or warnings on $deb"
  fi
  echo "== $deb unpacked"
  dpkg-deb -c "$deb"
  dpkg-deb -x "$deb" "$dentro"
  file "$dentro/usr/bin/travasio" | grep -q ', stripped' || sbaglio "$deb: usr/bin/travasio is not stripped"
  printf '1\n10\n0\n' | "$@" "$dentro/usr/bin/travasio" > "$cartella/uscita-deb" ||
    sbaglio "$deb: usr/bin/travasio failed"
  cmp "$cartella/uscita-deb" "$cartella/sessione" || sbaglio "$deb: usr/bin/travasio does not give the README's session"
  local pagina
  for pagina in man1 it/man1; do
    pagina=$dentro/usr/share/man/$pagina/travasio.1.gz
    [ -f "$pagina" ] || { sbaglio "$deb: ${pagina#"$dentro"/} is missing"; continue; }
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$pagina" > "$cartella/pagina" 2> "$cartella/avvisi" ||
      sbaglio "$deb: man -l failed on ${pagina#"$dentro"/}"
    zcat "$pagina" | mandoc -Tlint >> "$cartella/avvisi" 2>&1 || sbaglio "$deb: mandoc -Tlint fails on ${pagina#"$dentro"/}"
    if [ -s "$cartella/avvisi" ]; then
      cat "$cartella/avvisi" >&2
      sbaglio "$deb: man -l or mandoc warns on ${pagina#"$dentro"/}"
    fi
    grep -q "travasio $versione" "$cartella/pagina" ||
      sbaglio "$deb: ${pagina#"$dentro"/} does not carry version $versione"
  done
  # The Italian page is the one that man finds for an Italian reader.
  MANPATH=$dentro/usr/share/man LC_ALL=C.UTF-8 MANWIDTH=80 man -L it_IT.UTF-8 travasio 2> /dev/null |
    grep -q '^DESCRIZIONE' ||
    sbaglio "$deb: man -L it does not find the Italian manual page"
  for doc in README.md copyright changelog.gz; do
    [ -f "$dentro/usr/share/doc/travasio/$doc" ] || sbaglio "$deb: usr/share/doc/travasio/$doc is missing"
  done
  # Debian's hardening, all but control-flow protection: Debian 12's start
  # files lack its mark, so that no program linked here shows it.
  hardening-check --nocfprotection "$dentro/usr/bin/travasio" || sbaglio "$deb: usr/bin/travasio is not hardened"
  lintian -I --allow-root "$deb" > "$cartella/lintian-i" 2>&1 || true
  if grep hardening "$cartella/lintian-i"; then
    sbaglio "lintian finds the hardening of $deb wanting"
  fi
}

prova_deb "$deb" "$cartella/deb"
prova_deb "$deb_arm64" "$cartella/deb-arm64" qemu-aarch64 -L /usr/aarch64-linux-gnu

# The arm64 package states its Depends: they must be the ones that
# dpkg-shlibdeps found for the amd64 package, and its program must need the
# same libraries, the same versions of all but glibc, and the same newest
# version of glibc, whose first versions differ from one machine to another.
# The dynamic loader, which comes with libc6, is left aside: on arm64 the
# stack protector's guard is its.
echo "== $deb_arm64 against $deb"
[ "$(dpkg-deb -f "$deb_arm64" Architecture)" = arm64 ] || sbaglio "$deb_arm64 is not for arm64"
[ "$(dpkg-deb -f "$deb_arm64" Depends)" = "$(dpkg-deb -f "$deb" Depends)" ] ||
  sbaglio "$deb_arm64 does not depend on what $deb depends on"
bisogni() {
  readelf -W -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v '^ld-linux' | sort
  readelf -W -V "$1" | sed -n 's/.*Name: \([A-Z_]*_[0-9][0-9.]*\).*/\1/p' | grep -v '^GLIBC_' | sort -u
  readelf -W -V "$1" | sed -n 's/.*Name: GLIBC_\([0-9][0-9.]*\).*/GLIBC_\1/p' | sort -V | tail -n 1
}
bisogni "$cartella/deb/usr/bin/travasio" > "$cartella/bisogni-amd64"
bisogni "$cartella/deb-arm64/usr/bin/travasio" > "$cartella/bisogni-arm64"
cat "$cartella/bisogni-arm64"
diff "$cartella/bisogni-amd64" "$cartella/bisogni-arm64" ||
  sbaglio "the arm64 program needs other libraries or versions than the amd64 one"

echo "== $zip unpacked"
unzip -l "$zip"
unzip -q "$zip" -d "$cartella/zip"
radice=$cartella/zip/travasio-${versione}-win64
[ "$(ls "$cartella/zip")" = "travasio-${versione}-win64" ] || sbaglio "the zip does not hold one folder"
for testo in README.txt LEGGIMI.txt LICENSE.txt; do
  [ -s "$radice/$testo" ] || { sbaglio "$testo is missing"; continue; }
  LC_ALL=C awk '!/\r$/ { nude++ } END { exit nude > 0 }' "$radice/$testo" || sbaglio "$testo has a bare LF"
  [ "$(tail -c 2 "$radice/$testo" | od -An -c | tr -d ' ')" = '\r\n' ] || sbaglio "$testo does not end in CRLF"
done
# The two manuals, rendered as plain UTF-8 text: no overstrike and no
# escape sequence, the manual's sections and version, and none of the
# developers' build instructions.
for coppia in "README.txt:NAME SYNOPSIS DESCRIPTION EXAMPLE EXIT.STATUS NOTES" \
  "LEGGIMI.txt:NOME SINTASSI DESCRIZIONE ESEMPIO STATO.DI.USCITA NOTE"; do
  testo=$radice/${coppia%%:*}
  [ -s "$testo" ] || continue
  [ "$(head -c 3 "$testo" | od -An -tx1 | tr -d ' ')" = efbbbf ] || sbaglio "${coppia%%:*} does not start with a BOM"
  iconv -f UTF-8 -t UTF-8 "$testo" > /dev/null 2>&1 || sbaglio "${coppia%%:*} is not UTF-8"
  if LC_ALL=C grep -q $'[\x08\x1b]' "$testo"; then
    sbaglio "${coppia%%:*} holds overstrike or escape sequences"
  fi
  for sezione in ${coppia#*:}; do
    grep -qE "^${sezione}"$'\r$' "$testo" || sbaglio "${coppia%%:*} has no section ${sezione//./ }"
  done
  grep -q "travasio $versione" "$testo" || sbaglio "${coppia%%:*} does not carry version $versione"
  if grep -nE 'make |cmake|apt-get|build-|CMakeLists' "$testo"; then
    sbaglio "${coppia%%:*} holds build instructions"
  fi
done
echo "== version resource of travasio.exe"
packaging/versione-exe.py "$radice/travasio.exe" > "$cartella/versione-exe" || sbaglio "travasio.exe has no version resource"
cat "$cartella/versione-exe"
numeri=$(echo "$versione" | tr . ,),0
for voce in "FILEVERSION=$numeri" "PRODUCTVERSION=$numeri" "FileVersion=$versione" "ProductVersion=$versione" \
  ProductName=travasio OriginalFilename=travasio.exe "CompanyName=the travasio authors"; do
  grep -qxF "$voce" "$cartella/versione-exe" || sbaglio "travasio.exe: the version resource lacks $voce"
done
grep -qE '^FileDescription=.+' "$cartella/versione-exe" || sbaglio "travasio.exe: the version resource has no description"
grep -qE '^LegalCopyright=.*travasio authors.*MIT' "$cartella/versione-exe" ||
  sbaglio "travasio.exe: the version resource has no MIT copyright"
# The stack protector and the fortified functions are linked in: the program
# needs nothing but what every Windows has.
x86_64-w64-mingw32-objdump -p "$radice/travasio.exe" | sed -n 's/^\s*DLL Name: //p' > "$cartella/dll"
if grep -viE '^(kernel32|msvcrt|advapi32)\.dll$' "$cartella/dll"; then
  sbaglio "travasio.exe needs a DLL that Windows does not have"
fi
printf '1\n10\n0\n' | WINEDEBUG=-all wine "$radice/travasio.exe" > "$cartella/uscita-exe" ||
  sbaglio "travasio.exe failed"
cmp "$cartella/uscita-exe" "$cartella/sessione-crlf" || sbaglio "travasio.exe does not give the README's session"

if [ "$sbagli" -gt 0 ]; then
  echo "package-test: $sbagli check(s) failed" >&2
  exit 1
fi
echo "package-test: all checks passed"
