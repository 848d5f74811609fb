#!/usr/bin/env bash
# Checks the release files that `make package` gathered in dist/: that they
# are all there and nothing else, and match SHA256SUMS; lintian on the three
# .deb files, the README's example session from the unpacked program of
# each (the arm64 and armhf ones under qemu), both manual pages, the stated
# Depends of the cross packages, Debian's hardening; each tarball's folder,
# its static program (no interpreter, no library, hardened, stripped) run
# through the dialogue tests alone, in an empty root or under qemu given no
# library folder; the zip's texts (CRLF, and the two manuals as plain text)
# and the exe's version resource. Installs nothing.
#
#   package-test.sh VERSION MACHINE...
set -euo pipefail
cd "$(dirname "$0")/.."
versione=$1
shift
macchine=("$@")
deb=dist/travasio_${versione}_amd64.deb
deb_arm64=dist/travasio_${versione}_arm64.deb
deb_armhf=dist/travasio_${versione}_armhf.deb
zip=dist/travasio-${versione}-win64.zip
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
sbagli=0
sbaglio() {
  echo "package-test: $*" >&2
  sbagli=$((sbagli + 1))
}

attesi=("$deb" "$deb_arm64" "$deb_armhf" "$zip" dist/SHA256SUMS)
for macchina in "${macchine[@]}"; do
  attesi+=("dist/travasio-${versione}-${macchina}-linux.tar.gz")
done
for file in "${attesi[@]}"; do
  [ -f "$file" ] || { echo "package-test: $file is missing; run make package" >&2; exit 1; }
done
[ "$(LC_ALL=C ls dist | sort)" = "$(printf '%s\n' "${attesi[@]#dist/}" | LC_ALL=C sort)" ] ||
  sbaglio "dist/ holds other files than the release files: $(ls dist | tr '\n' ' ')"
echo "== dist/SHA256SUMS"
(cd dist && sha256sum -c SHA256SUMS) || sbaglio "dist/SHA256SUMS does not match the files"
[ "$(wc -l < dist/SHA256SUMS)" -eq $((${#attesi[@]} - 1)) ] || sbaglio "dist/SHA256SUMS does not list every file"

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
prova_deb "$deb_armhf" "$cartella/deb-armhf" qemu-arm -L /usr/arm-linux-gnueabihf

# The cross packages state their Depends: they must be the ones that
# dpkg-shlibdeps found for the amd64 package, and their programs must need
# the same libraries, the same versions of all but glibc, and the same
# newest version of glibc, whose first versions differ from one machine to
# another. The dynamic loader, which comes with libc6, is left aside: on
# arm64 the stack protector's guard is its.
bisogni() {
  readelf -W -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v '^ld-linux' | sort
  readelf -W -V "$1" | sed -n 's/.*Name: \([A-Z_]*_[0-9][0-9.]*\).*/\1/p' | grep -v '^GLIBC_' | sort -u
  readelf -W -V "$1" | sed -n 's/.*Name: GLIBC_\([0-9][0-9.]*\).*/GLIBC_\1/p' | sort -V | tail -n 1
}
bisogni "$cartella/deb/usr/bin/travasio" > "$cartella/bisogni-amd64"
for coppia in "$deb_arm64:arm64" "$deb_armhf:armhf"; do
  pacco=${coppia%%:*}
  arch=${coppia#*:}
  echo "== $pacco against $deb"
  [ "$(dpkg-deb -f "$pacco" Architecture)" = "$arch" ] || sbaglio "$pacco is not for $arch"
  [ "$(dpkg-deb -f "$pacco" Depends)" = "$(dpkg-deb -f "$deb" Depends)" ] ||
    sbaglio "$pacco does not depend on what $deb depends on"
  # ARM's own unwinder is versioned GCC_3.5 in every libgcc_s of armhf,
  # which any libgcc-s1 satisfies as it satisfies GCC_3.0.
  bisogni "$cartella/deb-$arch/usr/bin/travasio" | { [ "$arch" = armhf ] && grep -vx 'GCC_3\.5' || cat; } \
    > "$cartella/bisogni-$arch"
  cat "$cartella/bisogni-$arch"
  diff "$cartella/bisogni-amd64" "$cartella/bisogni-$arch" ||
    sbaglio "the $arch program needs other libraries or versions than the amd64 one"
done

# Each tarball: one folder with the program, the two manual pages, LICENSE
# and README; a static, hardened, stripped program that passes the dialogue
# tests with nothing else beside it.
for macchina in "${macchine[@]}"; do
  nome=travasio-${versione}-${macchina}-linux
  pacco=dist/$nome.tar.gz
  echo "== $pacco"
  tar -tzvf "$pacco"
  tar -tzf "$pacco" | LC_ALL=C sort > "$cartella/membri"
  printf '%s\n' "$nome/" "$nome/LICENSE" "$nome/README" "$nome/man/" "$nome/man/it/" "$nome/man/it/man1/" \
    "$nome/man/it/man1/travasio.1" "$nome/man/man1/" "$nome/man/man1/travasio.1" "$nome/travasio" |
    LC_ALL=C sort > "$cartella/membri-attesi"
  diff "$cartella/membri-attesi" "$cartella/membri" || sbaglio "$pacco does not hold what a tarball holds"
  mkdir -p "$cartella/tar-$macchina"
  tar -xzf "$pacco" -C "$cartella/tar-$macchina"
  radice=$cartella/tar-$macchina/$nome
  programma=$radice/travasio
  [ -x "$programma" ] || { sbaglio "$pacco: the program is missing"; continue; }
  file "$programma" | grep -q ', stripped' || sbaglio "$pacco: travasio is not stripped"
  if readelf -W -l "$programma" | grep -q INTERP; then
    sbaglio "$pacco: travasio asks for an interpreter"
  fi
  if readelf -W -d "$programma" | grep -q NEEDED; then
    sbaglio "$pacco: travasio needs a shared library"
  fi
  readelf -W -l "$programma" | grep -q GNU_RELRO || sbaglio "$pacco: travasio has no RELRO"
  case $macchina in
    x86_64 | aarch64)
      file "$programma" | grep -q 'static-pie linked' || sbaglio "$pacco: travasio is not static-pie"
      readelf -W -d "$programma" | grep -q 'BIND_NOW' || sbaglio "$pacco: travasio does not bind at once"
      ;;
    *) file "$programma" | grep -q 'statically linked' || sbaglio "$pacco: travasio is not static" ;;
  esac
  # The stripped program has no symbols left: the build's own copy tells
  # that the stack protector and the fortified functions were compiled in.
  readelf -W -s "build-static-$macchina/travasio" > "$cartella/simboli"
  grep -q ' __stack_chk_fail$' "$cartella/simboli" || sbaglio "$pacco: no stack protector in travasio"
  grep -qE ' __[a-z]+_chk$' "$cartella/simboli" || sbaglio "$pacco: no fortified function in travasio"
  for pagina in man/man1/travasio.1 man/it/man1/travasio.1; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$radice/$pagina" > "$cartella/pagina" 2> "$cartella/avvisi" ||
      sbaglio "$pacco: man -l failed on $pagina"
    [ -s "$cartella/avvisi" ] && { cat "$cartella/avvisi" >&2; sbaglio "$pacco: man warns on $pagina"; }
    grep -q "travasio $versione" "$cartella/pagina" || sbaglio "$pacco: $pagina does not carry version $versione"
  done
  cmp -s "$radice/LICENSE" LICENSE || sbaglio "$pacco: LICENSE is not the project's"
  cmp -s "$radice/README" packaging/README || sbaglio "$pacco: README is not the user's README"
  # Alone: the x86_64 program in a root that holds nothing else, the others
  # under qemu with no library folder.
  case $macchina in
    x86_64)
      vuota=$cartella/radice-vuota
      mkdir -p "$vuota"
      cp "$programma" "$vuota/travasio"
      radicale=chroot
      [ "$(id -u)" = 0 ] || radicale="unshare -r chroot"
      solo="$radicale $vuota /travasio"
      ;;
    aarch64) solo="qemu-aarch64 $programma" ;;
    armv7) solo="qemu-arm $programma" ;;
    riscv64) solo="qemu-riscv64 $programma" ;;
    *) sbaglio "no way to run the $macchina program here"; continue ;;
  esac
  printf '1\n10\n0\n' | $solo > "$cartella/uscita-tar" || sbaglio "$pacco: travasio failed alone"
  cmp "$cartella/uscita-tar" "$cartella/sessione" || sbaglio "$pacco: travasio does not give the README's session"
  TRAVASIO="$solo" ctest --test-dir build --output-on-failure -R '^Dialogo\.' > "$cartella/dialogo" 2>&1 ||
    { tail -n 40 "$cartella/dialogo" >&2; sbaglio "$pacco: travasio fails the dialogue tests alone"; }
  grep 'tests passed' "$cartella/dialogo" || true
done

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
