#!/usr/bin/env bash
# Checks the release files that `make package` gathered in dist/: that they
# are all there and nothing else, and match SHA256SUMS; lintian on the three
# .deb files, the README's example session from the unpacked program of
# each (the arm64 and armhf ones under qemu), both manual pages, the stated
# Depends of the cross packages, Debian's hardening; rpmlint on the two .rpm
# files, what they hold and require, the x86_64 one installed, run and
# removed in an empty rpm root; each tarball's folder,
# its static program (no interpreter, no library, hardened, stripped) run
# through the dialogue tests alone, in an empty root or under qemu given no
# library folder; the zip's texts (CRLF, and the two manuals as plain text)
# and the exe's version resource, its copyright's © included; every example
# of the texts, and their other claims that a run can show (the results
# alone, arguments, the install for oneself before and after the next login,
# which page man -l shows, a request file with a byte order mark, in UTF-16,
# or with a Ctrl-Z, 141 as the shell shows it and only while output was
# left, 2 where SIGPIPE is ignored or the terminal is gone while SIGHUP is,
# numbers as people write them); the WebAssembly module's imports and the
# session under node; the page, a few sessions in both browsers; the web
# folder's zip, its members, its manifest, and the folder started again
# offline in both browsers. Installs nothing.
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

attesi=("$deb" "$deb_arm64" "$deb_armhf" "dist/travasio-${versione}-1.x86_64.rpm"
  "dist/travasio-${versione}-1.aarch64.rpm" "$zip" dist/SHA256SUMS)
for macchina in "${macchine[@]}"; do
  attesi+=("dist/travasio-${versione}-${macchina}-linux.tar.gz")
done
attesi+=("dist/travasio-${versione}-wasm32-wasi.wasm" "dist/travasio-${versione}.html" "dist/travasio-${versione}-web.zip")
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
  cmp -s "$dentro/usr/share/doc/travasio/README" packaging/README.pacchetto ||
    sbaglio "$deb: usr/share/doc/travasio/README is not the installed package's README"
  cmp -s "$dentro/usr/share/doc/travasio/LEGGIMI" packaging/LEGGIMI.pacchetto ||
    sbaglio "$deb: usr/share/doc/travasio/LEGGIMI is not the installed package's LEGGIMI"
  for doc in README LEGGIMI copyright changelog.gz; do
    [ -f "$dentro/usr/share/doc/travasio/$doc" ] || sbaglio "$deb: usr/share/doc/travasio/$doc is missing"
  done
  # The C library alone: its loader aside (on ARM the stack protector's
  # guard is the loader's), nothing else is loaded with the program, and
  # the package depends on libc6 alone.
  [ "$(readelf -W -d "$dentro/usr/bin/travasio" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v '^ld-linux')" = libc.so.6 ] ||
    sbaglio "$deb: usr/bin/travasio needs more than libc.so.6"
  dpkg-deb -f "$deb" Depends | grep -Eq '^libc6( \([^)]*\))?$' || sbaglio "$deb: depends on more than libc6"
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
  readelf -W -V "$1" | sed -n 's/.*Name: \([A-Z_]*_[0-9][0-9.]*\).*/\1/p' | { grep -v '^GLIBC_' || true; } | sort -u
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
  bisogni "$cartella/deb-$arch/usr/bin/travasio" > "$cartella/bisogni-$arch"
  cat "$cartella/bisogni-$arch"
  diff "$cartella/bisogni-amd64" "$cartella/bisogni-$arch" ||
    sbaglio "the $arch program needs other libraries or versions than the amd64 one"
done

# The .rpm files: rpmlint with the rpm world's settings; what each holds, its
# architecture, its documentation and licence, and its Requires, which rpm
# derived, against the x86_64 one's; the x86_64 one installed into an empty
# rpm root, its README's session run there and its manual pages read there,
# then removed without a trace; the aarch64 program's session under qemu.
rpm_x86_64=dist/travasio-${versione}-1.x86_64.rpm
rpm_aarch64=dist/travasio-${versione}-1.aarch64.rpm
echo "== rpmlint"
rpmlint -c packaging/rpmlint.toml "$rpm_x86_64" "$rpm_aarch64" > "$cartella/rpmlint" 2>&1 || true
cat "$cartella/rpmlint"
grep -q ' 0 errors' "$cartella/rpmlint" || sbaglio "rpmlint finds errors in the .rpm files"
membri_rpm='/usr/bin/travasio
/usr/share/doc/travasio
/usr/share/doc/travasio/LEGGIMI
/usr/share/doc/travasio/README
/usr/share/licenses/travasio
/usr/share/licenses/travasio/LICENSE
/usr/share/man/it
/usr/share/man/it/man1
/usr/share/man/it/man1/travasio.1.gz
/usr/share/man/man1/travasio.1.gz'
# What the program needs of the C library: the libraries but the loader,
# rtld, and the newest version of glibc.
bisogni_rpm() {
  rpm -qp --requires "$1" | grep -v '^rpmlib(' | grep -v '^ld-linux' | grep -v '(GLIBC_' | sort -u
  rpm -qp --requires "$1" | sed -n 's/.*(\(GLIBC_[0-9.]*\)).*/\1/p' | sort -V | tail -n 1
}
bisogni_rpm "$rpm_x86_64" > "$cartella/bisogni-rpm-x86_64"
for arch in x86_64 aarch64; do
  pacco=dist/travasio-${versione}-1.$arch.rpm
  echo "== $pacco"
  rpm -qpi "$pacco"
  [ "$(rpm -qp --qf '%{ARCH}' "$pacco")" = "$arch" ] || sbaglio "$pacco is not for $arch"
  [ "$(rpm -qp --qf '%{LICENSE}' "$pacco")" = MIT ] || sbaglio "$pacco does not name the licence MIT"
  rpm -qlp "$pacco" | grep -v '^/usr/lib/\.build-id' > "$cartella/membri-rpm"
  [ "$(cat "$cartella/membri-rpm")" = "$membri_rpm" ] || sbaglio "$pacco holds other files: $(tr '\n' ' ' < "$cartella/membri-rpm")"
  rpm -qdp "$pacco" > "$cartella/documenti-rpm"
  for doc in README LEGGIMI; do
    grep -qx "/usr/share/doc/travasio/$doc" "$cartella/documenti-rpm" || sbaglio "$pacco: $doc is not documentation"
  done
  [ "$(rpm -qLp "$pacco")" = /usr/share/licenses/travasio/LICENSE ] || sbaglio "$pacco: LICENSE is not its licence"
  rpm -qp --changelog "$pacco" | grep -q "^\* .* - ${versione}-1$" || sbaglio "$pacco has no changelog entry for $versione"
  bisogni_rpm "$pacco" > "$cartella/bisogni-rpm-$arch"
  cat "$cartella/bisogni-rpm-$arch"
  diff "$cartella/bisogni-rpm-x86_64" "$cartella/bisogni-rpm-$arch" ||
    sbaglio "$pacco requires other libraries or versions than the x86_64 one"
done
[ "$(head -n 2 "$cartella/bisogni-rpm-x86_64" | tr '\n' ' ')" = 'libc.so.6()(64bit) rtld(GNU_HASH) ' ] ||
  sbaglio "$rpm_x86_64 requires more than the C library"
radice_rpm=$cartella/radice-rpm
mkdir -p "$radice_rpm"
come_root=()
[ "$(id -u)" = 0 ] || come_root=(unshare -r)
"${come_root[@]}" rpm --root "$radice_rpm" --initdb
"${come_root[@]}" rpm --root "$radice_rpm" -i --nodeps "$rpm_x86_64" || sbaglio "$rpm_x86_64 does not install"
[ "$("${come_root[@]}" rpm --root "$radice_rpm" -q travasio)" = "travasio-${versione}-1.x86_64" ] ||
  sbaglio "$rpm_x86_64 is not listed as installed"
printf '1\n10\n0\n' | "$radice_rpm/usr/bin/travasio" > "$cartella/uscita-rpm" || sbaglio "the installed program fails"
cmp -s "$cartella/uscita-rpm" "$cartella/sessione" || sbaglio "$rpm_x86_64: the installed program does not print the session"
cmp -s "$radice_rpm/usr/share/doc/travasio/README" packaging/README.pacchetto ||
  sbaglio "$rpm_x86_64: its README is not the installed package's"
cmp -s "$radice_rpm/usr/share/doc/travasio/LEGGIMI" packaging/LEGGIMI.pacchetto ||
  sbaglio "$rpm_x86_64: its LEGGIMI is not the installed package's"
MANPATH=$radice_rpm/usr/share/man LC_ALL=C.UTF-8 man travasio 2> /dev/null | grep -q '^DESCRIPTION' ||
  sbaglio "$rpm_x86_64: man travasio does not find the page installed"
MANPATH=$radice_rpm/usr/share/man LC_ALL=C.UTF-8 man -L it_IT.UTF-8 travasio 2> /dev/null | grep -q '^DESCRIZIONE' ||
  sbaglio "$rpm_x86_64: man -L it does not find the Italian page installed"
# The installed package's texts show its changelog so (checked to stand
# there with the texts' other examples).
"${come_root[@]}" rpm --root "$radice_rpm" -q --changelog travasio | grep -q "^\* .* - ${versione}-1$" ||
  sbaglio "$rpm_x86_64: rpm -q --changelog travasio does not show the changelog installed"
"${come_root[@]}" rpm --root "$radice_rpm" -e travasio || sbaglio "$rpm_x86_64 does not uninstall"
# Nothing but the database is left, wherever this rpm keeps it.
banca=$(rpm --eval '%{_dbpath}')
rimasti=$(cd "$radice_rpm" && find . -mindepth 1 ! -type d ! -path "./${banca#/}/*")
[ -z "$rimasti" ] || sbaglio "rpm -e leaves $rimasti"
mkdir -p "$cartella/rpm-aarch64"
rpm2cpio "$rpm_aarch64" | (cd "$cartella/rpm-aarch64" && cpio -idm --quiet)
printf '1\n10\n0\n' | qemu-aarch64 -L /usr/aarch64-linux-gnu "$cartella/rpm-aarch64/usr/bin/travasio" \
  > "$cartella/uscita-rpm-aarch64" || sbaglio "the aarch64 program of $rpm_aarch64 fails under qemu"
cmp -s "$cartella/uscita-rpm-aarch64" "$cartella/sessione" ||
  sbaglio "$rpm_aarch64: the program does not print the session"

# Each tarball: one folder with the program, the two manual pages, LICENSE,
# README and LEGGIMI; a static, hardened, stripped program that passes the dialogue
# tests with nothing else beside it.
for macchina in "${macchine[@]}"; do
  nome=travasio-${versione}-${macchina}-linux
  pacco=dist/$nome.tar.gz
  echo "== $pacco"
  tar -tzvf "$pacco"
  tar -tzf "$pacco" | LC_ALL=C sort > "$cartella/membri"
  printf '%s\n' "$nome/" "$nome/LEGGIMI" "$nome/LICENSE" "$nome/README" "$nome/man/" "$nome/man/it/" "$nome/man/it/man1/" \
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
  cmp -s "$radice/LEGGIMI" packaging/LEGGIMI || sbaglio "$pacco: LEGGIMI is not the user's LEGGIMI"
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
# The two manuals for Windows, in plain UTF-8 text: no escape sequence, their
# sections and version, and nothing of Linux or of the developers' build.
for coppia in "README.txt:STARTING.IT A.SESSION NUMBERS STOPPING FROM.A.SCRIPT BAD.INPUT EXIT.STATUS LICENCE" \
  "LEGGIMI.txt:COME.AVVIARLO UNA.SESSIONE I.NUMERI COME.USCIRE DA.UNO.SCRIPT INPUT.NON.VALIDO CODICE.DI.USCITA LICENZA"; do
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
  head -n 1 "$testo" | grep -q "travasio $versione" || sbaglio "${coppia%%:*} does not carry version $versione"
  if grep -nE 'make |cmake|apt-get|build-|CMakeLists' "$testo"; then
    sbaglio "${coppia%%:*} holds build instructions"
  fi
  if grep -nE 'printf|/usr|man -|bc\(1\)|User Commands|Comandi (dell.)?utente|SIGPIPE|\./travasio' "$testo"; then
    sbaglio "${coppia%%:*} speaks of Linux"
  fi
done
echo "== version resource of travasio.exe"
PYTHONIOENCODING=utf-8 packaging/versione-exe.py "$radice/travasio.exe" > "$cartella/versione-exe" ||
  sbaglio "travasio.exe has no version resource"
cat "$cartella/versione-exe"
numeri=$(echo "$versione" | tr . ,),0
for voce in "FILEVERSION=$numeri" "PRODUCTVERSION=$numeri" "FileVersion=$versione" "ProductVersion=$versione" \
  ProductName=travasio OriginalFilename=travasio.exe "CompanyName=gli autori di travasio"; do
  grep -qxF "$voce" "$cartella/versione-exe" || sbaglio "travasio.exe: the version resource lacks $voce"
done
grep -qE '^FileDescription=.+' "$cartella/versione-exe" || sbaglio "travasio.exe: the version resource has no description"
# The copyright with its ©, as Windows shows it: a resource compiled from the
# UTF-8 file in another code page would give "Â©".
grep -qxF 'LegalCopyright=Copyright © 2026 gli autori di travasio. Licenza MIT.' "$cartella/versione-exe" ||
  sbaglio "travasio.exe: the version resource has not the MIT copyright with its ©"
# The stack protector and the fortified functions are linked in: the program
# needs nothing but what every Windows has.
x86_64-w64-mingw32-objdump -p "$radice/travasio.exe" | sed -n 's/^\s*DLL Name: //p' > "$cartella/dll"
if grep -viE '^(kernel32|msvcrt|advapi32)\.dll$' "$cartella/dll"; then
  sbaglio "travasio.exe needs a DLL that Windows does not have"
fi
printf '1\n10\n0\n' | WINEDEBUG=-all wine "$radice/travasio.exe" > "$cartella/uscita-exe" ||
  sbaglio "travasio.exe failed"
cmp "$cartella/uscita-exe" "$cartella/sessione-crlf" || sbaglio "travasio.exe does not give the README's session"

# Every example command in the README, the manual pages, the tarballs'
# README and the Windows texts: each must stand in its text as it is run
# here, and what it prints must be what the text shows or says.
echo "== the texts' examples"
esempio() { # TEXT COMMAND [NAME]: the command stands in the text, verbatim.
  grep -qF -- "$2" "$1" || sbaglio "${3:-$1} no longer shows the example $2"
}
# The session at a terminal, as the manuals show it: the piped session with
# the typed answers and their line ends where a terminal echoes them.
sed -e 's/^Scelta: Numero decimale da convertire: $/Scelta: 1\nNumero decimale da convertire: 10\n/' \
  -e '$s/^Scelta: $/Scelta: 0/' "$cartella/sessione" > "$cartella/sessione-digitata"
blocco() { # The lines of a manual page between its first .nf and .fi, as rendered.
  awk '/^\.nf/ { dentro = 1; next } /^\.fi/ { exit } dentro && !/^\.R[SE]/' "$1" | sed 's/\\-/-/g'
}
rientrato() { # The block indented by four after the line that matches $2.
  tr -d '\r' < "$1" | sed '1s/^\xef\xbb\xbf//' | awk -v dopo="$2" '
    index($0, dopo) == 1 { dentro = 1; next }
    !dentro { next }
    /^    / { for (; vuote > 0; vuote--) print ""; print substr($0, 5); visto = 1; next }
    /^$/ { if (visto) vuote++; next }
    { exit }'
}
# The README's own command, as it stands.
esempio README.md "printf '1\n10\n0\n' | make -s run"
printf '1\n10\n0\n' | make -s run > "$cartella/uscita-run" || sbaglio "make -s run failed"
cmp -s "$cartella/uscita-run" "$cartella/sessione" || sbaglio "make -s run does not print the README's session"
# The README's install from source, into a prefix of its own, and its check
# of a download. The installs with apt change the machine and are not run.
esempio README.md "cmake --install build"
cmake --install build --prefix "$cartella/prefisso" > /dev/null || sbaglio "cmake --install build failed"
for file in bin/travasio share/man/man1/travasio.1 share/man/it/man1/travasio.1; do
  [ -f "$cartella/prefisso/$file" ] || sbaglio "cmake --install build does not give $file"
done
esempio README.md "sha256sum -c --ignore-missing SHA256SUMS"
mkdir -p "$cartella/scaricati"
cp dist/SHA256SUMS "dist/travasio-${versione}-x86_64-linux.tar.gz" "$cartella/scaricati/"
(cd "$cartella/scaricati" && sha256sum -c --ignore-missing SHA256SUMS > /dev/null) ||
  sbaglio "sha256sum -c --ignore-missing SHA256SUMS fails on one download"
# The WebAssembly module: no import beyond ARCHITECTURE.md's list, and the
# README's session through node's own WASI as the README runs it, and through
# the project's host; wasmtime and wasmer are not here, and only stand there.
modulo=travasio-${versione}-wasm32-wasi.wasm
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
node --no-warnings tests/web/pagina.js "dist/travasio-${versione}.html" --breve > "$cartella/pagina" 2>&1 ||
  { cat "$cartella/pagina" >&2; sbaglio "dist/travasio-${versione}.html does not show what a terminal shows"; }
# The web folder's zip: one folder with the page, its manifest, service
# worker and icons, in order, with fixed modes and the changelog's time; the
# manifest parses, holds what a browser needs to install the page and names
# files that are there, as the worker's list does; the page is the single
# page but for a script that links the manifest and registers the worker,
# under a policy that allows its own files alone, and the single page does
# neither. Then the folder over http
# in Chromium and Firefox ESR, started again with the server stopped.
zip_web=dist/travasio-${versione}-web.zip
web=travasio-${versione}-web
echo "== $zip_web"
unzip -Z "$zip_web"
membri_web="$web/
$web/icona-192.png
$web/icona-512.png
$web/icona.svg
$web/index.html
$web/manifest.webmanifest
$web/sw.js"
[ "$(unzip -Z1 "$zip_web")" = "$membri_web" ] ||
  sbaglio "$zip_web holds other members, or in another order: $(unzip -Z1 "$zip_web" | tr '\n' ' ')"
[ "$(unzip -Z "$zip_web" | awk '/^[d-]/ { print $1 }' | sort -u | tr '\n' ' ')" = "-rw-r--r-- drwxr-xr-x " ] ||
  sbaglio "$zip_web: its members' modes are not 644 and, for the folder, 755"
mkdir -p "$cartella/web"
unzip -q "$zip_web" -d "$cartella/web"
python3 - "$zip_web" "$cartella/web/$web" "$(dpkg-parsechangelog -l changelog -STimestamp)" \
  "dist/travasio-${versione}.html" << 'PY' ||
import json, os, re, struct, sys, time, zipfile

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
lista = re.search(r"^const FILE = (\[.*\]);$", servizio, re.M)
if not lista:
    sbagli.append("sw.js lists no files")
else:
    for nome in json.loads(lista.group(1)):
        if not os.path.isfile(c(nome)):
            sbagli.append(f"sw.js keeps {nome}, which is not there")
    if sorted(json.loads(lista.group(1)) + ["sw.js"]) != sorted(os.listdir(cartella)):
        sbagli.append("sw.js does not keep every file of the folder")
if 'addEventListener("fetch"' not in servizio:
    sbagli.append("sw.js has no fetch handler")
pagina = open(c("index.html"), encoding="utf-8").read()
if 'manifesto.href = "manifest.webmanifest";' not in pagina:
    sbagli.append("index.html does not link the manifest")
if 'navigator.serviceWorker.register("sw.js")' not in pagina:
    sbagli.append("index.html does not register sw.js")
politica = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', pagina)
politica = politica.group(1) if politica else ""
if not politica.startswith("default-src 'none';") or re.search(r"https?:|\*|'unsafe-inline'", politica):
    sbagli.append(f"index.html's content security policy is {politica!r}")
for direttiva in ("manifest-src 'self'", "worker-src 'self'"):
    if direttiva not in politica.split("; "):
        sbagli.append(f"index.html's policy does not say {direttiva}")
# The same page as the single one, but for its policy, its links and the
# script that registers the worker.
def nuda(testo):
    testo = re.sub(r'<meta http-equiv="Content-Security-Policy" content="[^"]*">', "", testo)
    testo = re.sub(r'<link rel="icon"[^>]*>\n(<link rel="apple-touch-icon"[^>]*>\n<meta name="theme-color"[^>]*>\n)?', "", testo)
    return re.sub(r'<script>[^<]*serviceWorker[^<]*</script>\n(?=</body>)', "", testo)
if nuda(pagina) != nuda(open(singola, encoding="utf-8").read()):
    sbagli.append(f"index.html is not the page {os.path.basename(singola)} but for what makes it installable")
for s in sbagli:
    print(f"package-test: {archivio}: {s}", file=sys.stderr)
sys.exit(1 if sbagli else 0)
PY
  sbaglio "$zip_web: its folder is not what a site serves for an offline start and an install"
if grep -qE 'rel="manifest"|serviceWorker' "dist/travasio-${versione}.html"; then
  sbaglio "dist/travasio-${versione}.html links a manifest or a service worker: the single page is for the disk"
fi
node --no-warnings tests/web/cartella.js "$cartella/web/$web" --programma build/travasio > "$cartella/cartella" 2>&1 ||
  { cat "$cartella/cartella" >&2; sbaglio "$zip_web: the folder does not start offline in both browsers, or is not installable"; }
# The manual pages: the session, and the script, whose prompts run on.
for pagina in man/travasio.1 man/it/travasio.1; do
  blocco "$pagina" > "$cartella/blocco"
  diff <(cat "$cartella/sessione-digitata"; echo) "$cartella/blocco" ||
    sbaglio "$pagina does not show the session the program gives"
  esempio "$pagina" "printf '1\\en10\\en0\\en' | travasio"
  grep -qF 'Scelta: Numero decimale da convertire:' "$pagina" || sbaglio "$pagina does not say how the prompts run on"
done
printf '1\n10\n0\n' | "$cartella/deb/usr/bin/travasio" > "$cartella/uscita-script"
grep -qF 'Scelta: Numero decimale da convertire:' "$cartella/uscita-script" &&
  [ "$(tail -c 8 "$cartella/uscita-script")" = 'Scelta: ' ] ||
  sbaglio "the script's output is not as the manual pages say"
# The tarballs' README and LEGGIMI, in the unpacked x86_64 folder, with a home
# of its own; each example stands in both and is run once.
leggimi=packaging/README
cartella_tar=$cartella/tar-x86_64/travasio-${versione}-x86_64-linux
for comando in "printf '1\n10\n0\n' | ./travasio" "MANPATH=~/.local/share/man: man travasio" \
  "    man travasio" "cp travasio /usr/local/bin/" "cp -r man /usr/local/share/"; do
  esempio packaging/LEGGIMI "$comando"
done
esempio "$leggimi" "printf '1\n10\n0\n' | ./travasio"
(cd "$cartella_tar" && printf '1\n10\n0\n' | ./travasio) > "$cartella/uscita-leggimi"
cmp -s "$cartella/uscita-leggimi" "$cartella/sessione" || sbaglio "$leggimi: the script does not print the session"
for comando in "mkdir -p ~/.local/bin ~/.local/share" "cp travasio ~/.local/bin/" "cp -r man ~/.local/share/"; do
  esempio "$leggimi" "$comando"
  esempio packaging/LEGGIMI "$comando"
  (cd "$cartella_tar" && HOME=$cartella/casa bash -c "$comando") || sbaglio "$leggimi: $comando failed"
done
# Until the next login the new folder is not on PATH: the program starts by
# its folder, as both texts show.
for testo in "$leggimi" packaging/LEGGIMI; do
  esempio "$testo" "    ~/.local/bin/travasio"
done
(cd / && printf '1\n10\n0\n' | HOME=$cartella/casa bash -c "~/.local/bin/travasio") > "$cartella/uscita-casa"
cmp -s "$cartella/uscita-casa" "$cartella/sessione" || sbaglio "$leggimi: ~/.local/bin/travasio does not give the session"
# Once ~/.local/bin is on PATH, man finds the pages beside it with no MANPATH.
[ "$(cd / && env -u MANPATH PATH="$cartella/casa/.local/bin:$PATH" man -w travasio 2> /dev/null)" = \
  "$cartella/casa/.local/share/man/man1/travasio.1" ] ||
  sbaglio "$leggimi: man does not find the pages in ~/.local/share/man once ~/.local/bin is on PATH"
[ -x "$cartella/casa/.local/bin/travasio" ] && [ -f "$cartella/casa/.local/share/man/it/man1/travasio.1" ] ||
  sbaglio "$leggimi: the install for oneself puts nothing in place"
MANPATH=$cartella/casa/.local/share/man LC_ALL=C.UTF-8 man travasio 2> /dev/null | grep -q '^DESCRIPTION' ||
  sbaglio "$leggimi: man travasio does not find the page installed"
esempio "$leggimi" "MANPATH=~/.local/share/man: man travasio"
(cd "$cartella_tar" && HOME=$cartella/casa LC_ALL=C.UTF-8 bash -c "MANPATH=~/.local/share/man: man travasio" 2> /dev/null |
  grep -q '^DESCRIPTION') || sbaglio "$leggimi: MANPATH=~/.local/share/man: man travasio fails"
# man -l from the unpacked folder, each page as each text says.
while IFS='|' read -r testo pagina titolo; do
  esempio "$testo" "man -l $pagina"
  (cd "$cartella_tar" && LC_ALL=C.UTF-8 man -l "$pagina" 2> /dev/null | grep -q "^$titolo") ||
    sbaglio "$testo: man -l $pagina does not show the page with $titolo"
done << 'PAGINE'
packaging/README|man/man1/travasio.1|DESCRIPTION
packaging/README|man/it/man1/travasio.1|DESCRIZIONE
packaging/LEGGIMI|man/it/man1/travasio.1|DESCRIZIONE
packaging/LEGGIMI|man/man1/travasio.1|DESCRIPTION
PAGINE
# The install for every user writes in /usr/local: it is not run here.
esempio "$leggimi" "cp travasio /usr/local/bin/"
# The installed package's README, read out of the .deb: the paths it names,
# its script and man.
leggimi=$cartella/deb/usr/share/doc/travasio/README
for percorso in /usr/bin/travasio /usr/share/man/man1/travasio.1.gz /usr/share/man/it/man1/travasio.1.gz \
  /usr/share/doc/travasio/; do
  esempio "$leggimi" "$percorso"
  [ -e "$cartella/deb$percorso" ] || sbaglio "$leggimi: the package has no $percorso"
done
for comando in /usr/bin/travasio /usr/share/man/man1/travasio.1.gz /usr/share/man/it/man1/travasio.1.gz \
  /usr/share/doc/travasio/ "printf '1\n10\n0\n' | travasio" "    man travasio"; do
  esempio "$cartella/deb/usr/share/doc/travasio/LEGGIMI" "$comando"
done
esempio "$leggimi" "printf '1\n10\n0\n' | travasio"
PATH=$cartella/deb/usr/bin:$PATH bash -c "printf '1\n10\n0\n' | travasio" > "$cartella/uscita-pacchetto"
cmp -s "$cartella/uscita-pacchetto" "$cartella/sessione" || sbaglio "$leggimi: the script does not print the session"
esempio "$leggimi" "man travasio"
for testo in packaging/README.pacchetto packaging/LEGGIMI.pacchetto; do
  esempio "$testo" "    rpm -q --changelog travasio"
done
MANPATH=$cartella/deb/usr/share/man LC_ALL=C.UTF-8 man travasio 2> /dev/null | grep -q '^DESCRIPTION' ||
  sbaglio "$leggimi: man travasio does not find the page the package installs"
# The texts' further claims, tried on the .deb's program. The results alone:
# each text's list of requests written and filtered as it stands there, and
# the lines it prints. The manual pages are read with their escapes undone.
programma=$cartella/deb/usr/bin/travasio
risultati="** Il numero binario e': 101 **
** Il numero binario e': 1010 **
** Il numero decimale e': 10 **"
solo_risultati() { # TEXT FOLDER PROGRAM FILE [NAME]
  local testo=$1 dove=$2 file=$4 nome=${5:-$1} riga
  local scrivi="printf '1\\n5\\n1\\n10\\n2\\n1010\\n0\\n' > $file" filtra="$3 < $file | grep 'Il numero'"
  esempio "$testo" "$scrivi" "$nome"
  esempio "$testo" "$filtra" "$nome"
  while IFS= read -r riga; do
    esempio "$testo" "$riga" "$nome"
  done <<< "$risultati"
  (cd "$dove" && PATH=$cartella/deb/usr/bin:$PATH bash -c "$scrivi && $filtra") > "$cartella/uscita-risultati"
  [ "$(cat "$cartella/uscita-risultati")" = "$risultati" ] || sbaglio "$nome: $filtra does not print the results it shows"
}
mkdir -p "$cartella/liste"
for pagina in man/travasio.1 man/it/travasio.1; do
  resa=$cartella/liste/$(echo "$pagina" | tr / -)
  sed -e 's/\\e/\\/g' -e 's/\\-/-/g' "$pagina" > "$resa"
  file=requests
  [ "$pagina" = man/it/travasio.1 ] && file=richieste
  solo_risultati "$resa" "$cartella/liste" travasio $file "$pagina"
  esempio "$resa" "man -L it travasio" "$pagina"
  esempio "$resa" "travasio --help" "$pagina"
done
solo_risultati packaging/README "$cartella_tar" ./travasio requests
solo_risultati packaging/LEGGIMI "$cartella_tar" ./travasio richieste
solo_risultati "$leggimi" "$cartella/liste" travasio requests
solo_risultati "$cartella/deb/usr/share/doc/travasio/LEGGIMI" "$cartella/liste" travasio richieste
for testo in README.md packaging/README packaging/LEGGIMI "$leggimi" "$cartella/deb/usr/share/doc/travasio/LEGGIMI"; do
  esempio "$testo" "man -L it travasio"
done
MANPATH=$cartella/deb/usr/share/man LC_ALL=C man -L it travasio 2> /dev/null | grep -q '^DESCRIZIONE' ||
  sbaglio "man -L it travasio does not show the Italian page under the C locale"
printf '1\n10\n0\n' | "$programma" --help > "$cartella/uscita-help"
cmp -s "$cartella/uscita-help" "$cartella/sessione" || sbaglio "travasio --help does not start the dialogue"
# A file saved with a UTF-8 byte order mark gives the session as it stands.
printf '\xef\xbb\xbf1\n10\n0\n' | "$programma" > "$cartella/uscita-bom"
cmp -s "$cartella/uscita-bom" "$cartella/sessione" || sbaglio "input that starts with a UTF-8 BOM does not give the session"
# 141 as the shell shows it: in PIPESTATUS, or in $? under pipefail.
seq 100000 | sed 's/.*/1/' > "$cartella/richieste-molte"
stati=$(bash -c '"$0" < "$1" | head -2 > /dev/null; echo "$? ${PIPESTATUS[0]}"' "$programma" "$cartella/richieste-molte")
[ "$stati" = "0 141" ] || sbaglio "travasio < requests | head -2: \$? and PIPESTATUS are $stati, not 0 141"
stato=0
bash -c 'set -o pipefail; "$0" < "$1" | head -2 > /dev/null' "$programma" "$cartella/richieste-molte" || stato=$?
[ "$stato" = 141 ] || sbaglio "travasio < requests | head -2 under set -o pipefail gives $stato, not 141"
# Only while travasio still had output to write: a short session from a file
# is written whole before head reads it. Where SIGPIPE is ignored, the failed
# write is told, with status 2.
printf '1\n10\n0\n' > "$cartella/richieste-poche"
stati=$(bash -c '"$0" < "$1" | head -1 > /dev/null; echo "${PIPESTATUS[0]}"' "$programma" "$cartella/richieste-poche")
[ "$stati" = 0 ] || sbaglio "a short session piped into head -1 ends with $stati, not 0"
stati=$(bash -c 'trap "" PIPE; "$0" < "$1" 2> "$2" | head -2 > /dev/null; echo "${PIPESTATUS[0]}"' \
  "$programma" "$cartella/richieste-molte" "$cartella/errore-sigpipe")
[ "$stati" = 2 ] && grep -q '^travasio: errore di scrittura' "$cartella/errore-sigpipe" ||
  sbaglio "with SIGPIPE ignored, travasio < requests | head -2 ends with $stati and says $(cat "$cartella/errore-sigpipe")"
# A terminal gone while its hangup is ignored: the read fails, status 2.
stati=$(python3 - "$programma" << 'PTY'
import os, pty, select, sys
pid, fd = pty.fork()
if pid == 0:
    os.execvp("bash", ["bash", "-c", "trap '' HUP; exec \"$0\" 2>&1", sys.argv[1]])
letti = b""
while b"Scelta: " not in letti and select.select([fd], [], [], 10)[0]:
    letti += os.read(fd, 4096)
os.close(fd)
print(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))
PTY
)
[ "$stati" = 2 ] || sbaglio "a terminal gone while SIGHUP is ignored ends travasio with $stati, not 2"
# The texts' words on numbers as people write them, the sign and a refused
# binary number: the input, then the results, the wrong choices and the
# binary errors it gets, and the status.
conta() { grep -c "$1" "$cartella/uscita-caso" || true; }
while IFS='|' read -r ingresso attesi; do
  stato=0
  printf "$ingresso" | "$programma" > "$cartella/uscita-caso" || stato=$?
  visti="$(conta 'Il numero') $(conta 'Scelta errata\.') $(conta 'Errore') $stato"
  [ "$visti" = "$attesi" ] || sbaglio "input $ingresso: results, wrong choices, errors and status are $visti, not $attesi"
done << 'CASI'
1\n1 000\n|1 0 0 0
1\n1.000.000\n0\n|1 1 0 0
1\n3,5\n0\n|1 1 0 0
1\n+5\n-0\n|1 0 0 0
2\n+101\n0\n0\n|1 0 1 0
2\nciao a tutti\n101\n0\n|1 0 3 0
2\n0000000000000000000000000000001\n1\n0\n|1 0 1 0
4294967297\n0\n|0 1 0 0
1\n|0 0 0 1
1\n2000000000 abc 5\n7\n0\n|1 0 0 0
2\n2222222222222222222222222222222\n0\n0\n|1 0 1 0
CASI
# The longer word's message wins: 31 times 2 is told it is too long.
printf '2\n2222222222222222222222222222222\n0\n0\n' | "$programma" > "$cartella/uscita-caso"
grep -qF "piu' lunghi di 30 bit" "$cartella/uscita-caso" ||
  sbaglio "a word of 31 characters, none of them 0 or 1, does not get the message of 30 bits"
# The Windows texts, under wine's cmd. Two of their examples cannot run
# here: wine's cmd hands a parenthesised group of echos piped in to the
# console, not to the program, and wine has no PowerShell; they are only
# checked to stand in the texts.
printf '1\r\n10\r\n0\r\n' > "$radice/richieste.txt"
printf '@echo off\r\ntravasio.exe < richieste.txt\r\necho %%ERRORLEVEL%%\r\n' > "$radice/stato.bat"
for testo in README.txt LEGGIMI.txt; do
  intro="The user types 1, 10 and 0:"
  [ $testo = LEGGIMI.txt ] && intro="L'utente digita 1, 10 e 0:"
  diff "$cartella/sessione-digitata" <(rientrato "$radice/$testo" "$intro" | head -c -1) ||
    sbaglio "$testo does not show the session the program gives"
  for comando in "(echo 1& echo 10& echo 0) | travasio.exe" '"1","10","0" | .\travasio.exe' \
    "travasio.exe < richieste.txt" "type richieste.txt | travasio.exe" "echo %ERRORLEVEL%" '$LASTEXITCODE'; do
    esempio "$radice/$testo" "$comando"
  done
  grep -qF 'Scelta: Numero decimale da convertire:' <(tr -d '\r' < "$radice/$testo" | tr '\n' ' ' | tr -s ' ') ||
    sbaglio "$testo does not say how the prompts run on"
done
for comando in "travasio.exe < richieste.txt" "type richieste.txt | travasio.exe"; do
  (cd "$radice" && WINEDEBUG=-all wine cmd /c "$comando") > "$cartella/uscita-cmd" ||
    sbaglio "wine cmd /c $comando failed"
  cmp -s "$cartella/uscita-cmd" "$cartella/sessione-crlf" || sbaglio "$comando does not print the session in cmd"
done
# The session ends with a prompt and no line end: the status follows it.
(cd "$radice" && WINEDEBUG=-all wine cmd /c stato.bat) > "$cartella/uscita-stato"
cmp -s "$cartella/uscita-stato" <(cat "$cartella/sessione-crlf"; printf '0\r\n') ||
  sbaglio "echo %ERRORLEVEL% after the session does not show 0 in cmd"
# The results alone under cmd. Wine's findstr is a stub that prints nothing,
# so the program runs under wine's cmd and grep -F, given the same string,
# stands for findstr; the results file is the lines that it keeps.
for testo in README.txt LEGGIMI.txt; do
  esempio "$radice/$testo" "travasio.exe < richieste.txt | findstr /C:\"Il numero\" > risultati.txt"
  intro="With the richieste.txt above, risultati.txt holds the one line"
  [ $testo = LEGGIMI.txt ] && intro="Con il file richieste.txt di prima, risultati.txt contiene la sola riga"
  [ "$(rientrato "$radice/$testo" "$intro")" = "** Il numero binario e': 1010 **" ] ||
    sbaglio "$testo does not show the one result line after: $intro"
  esempio "$radice/$testo" "Set-Content richieste.txt 1,10,0"
  esempio "$radice/$testo" "Out-File -Encoding ascii"
  esempio "$radice/$testo" "travasio.exe --help"
done
(cd "$radice" && WINEDEBUG=-all wine cmd /c "travasio.exe < richieste.txt") > "$cartella/uscita-risultati-cmd" || true
grep -F 'Il numero' "$cartella/uscita-risultati-cmd" > "$cartella/risultati.txt" || true
[ "$(cat "$cartella/risultati.txt")" = "** Il numero binario e': 1010 **"$'\r' ] ||
  sbaglio "travasio.exe < richieste.txt does not give the one result line the Windows texts show"
(cd "$radice" && WINEDEBUG=-all wine cmd /c "travasio.exe --help < richieste.txt") > "$cartella/uscita-help-exe"
cmp -s "$cartella/uscita-help-exe" "$cartella/sessione-crlf" || sbaglio "travasio.exe --help does not start the dialogue"
# Notepad's "UTF-8 con BOM": the mark is skipped, and the session is whole.
esempio "$radice/LEGGIMI.txt" '«UTF-8 con BOM»'
esempio "$radice/README.txt" '"UTF-8 with BOM"'
printf '\xef\xbb\xbf1\r\n10\r\n0\r\n' > "$radice/richieste-bom.txt"
(cd "$radice" && WINEDEBUG=-all wine cmd /c "travasio.exe < richieste-bom.txt") > "$cartella/uscita-bom-exe"
cmp -s "$cartella/uscita-bom-exe" "$cartella/sessione-crlf" ||
  sbaglio "travasio.exe < richieste.txt saved with a BOM does not give the session in cmd"
# The UTF-16 of PowerShell 5.1's > and Out-File, with its byte order mark:
# every line gets "Scelta errata.", and the NUL after the last line end once
# more; nothing is converted, the status is 0.
# Here and below cmd ends with the program's status: echo shows it.
python3 -c 'import sys; sys.stdout.buffer.write(b"\xff\xfe" + "1\r\n10\r\n0\r\n".encode("utf-16-le"))' \
  > "$radice/richieste-utf16.txt"
printf '@echo off\r\ntravasio.exe < richieste-utf16.txt\r\necho %%ERRORLEVEL%%\r\n' > "$radice/utf16.bat"
(cd "$radice" && WINEDEBUG=-all wine cmd /c utf16.bat) > "$cartella/uscita-utf16-cmd" || true
tr -d '\r' < "$cartella/uscita-utf16-cmd" > "$cartella/uscita-utf16"
if grep -q 'Il numero' "$cartella/uscita-utf16" || [ "$(grep -c 'Scelta errata\.' "$cartella/uscita-utf16")" != 4 ] ||
  [ "$(tail -n 1 "$cartella/uscita-utf16")" != 0 ]; then
  sbaglio "a UTF-16 richieste.txt of 3 lines does not get Scelta errata. 4 times, nothing converted, status 0"
fi
# A Ctrl-Z in a file ends the input there: here inside a conversion.
printf '1\r\n\x1a10\r\n0\r\n' > "$radice/richieste-ctrlz.txt"
printf '@echo off\r\ntravasio.exe < richieste-ctrlz.txt\r\necho %%ERRORLEVEL%%\r\n' > "$radice/ctrlz.bat"
(cd "$radice" && WINEDEBUG=-all wine cmd /c ctrlz.bat) > "$cartella/uscita-ctrlz-cmd" || true
tr -d '\r' < "$cartella/uscita-ctrlz-cmd" > "$cartella/uscita-ctrlz"
if grep -q 'Il numero' "$cartella/uscita-ctrlz" || [ "$(tail -n 1 "$cartella/uscita-ctrlz")" != 1 ]; then
  sbaglio "a Ctrl-Z in richieste.txt does not end the input there"
fi

if [ "$sbagli" -gt 0 ]; then
  echo "package-test: $sbagli check(s) failed" >&2
  exit 1
fi
echo "package-test: all checks passed"
